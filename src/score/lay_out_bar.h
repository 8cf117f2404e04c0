#pragma once

#include "layout/spacing_law.h"
#include "model/bar_layout.h"
#include "score/automatic_beams.h"
#include "support/console.h"

namespace kwt {

/// Lays out one bar of a block: its events and segments, the place of every note, and the beam groups: the
/// forced ones, one for each tuplet that has none, and the automatic ones by `beats`. The result goes into
/// `bar`, whose storage is reused.
void layOutBar(Block& block, int index, BeatGrouping beats, const SpacingLaw& law, Console& console,
               BarLayout& bar);

/// The middle line of the clef in force on a staff at a time from the start of its block.
Level middleLineAt(const Staff& staff, float timeInBlock);

}  // namespace kwt
