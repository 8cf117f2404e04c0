#pragma once

#include "layout/spacing_law.h"
#include "model/bar_layout.h"
#include "model/duration.h"
#include "support/console.h"

namespace kwt {

/// Lays out one bar of a block: its events and segments, the place of every note, and the beam groups, the
/// automatic ones by the beats of `meter`. The result goes into `bar`, whose storage is reused.
void layOutBar(Block& block, int index, Meter meter, const SpacingLaw& law, Console& console, BarLayout& bar);

}  // namespace kwt
