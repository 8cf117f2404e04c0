#pragma once

#include <span>

#include "layout/measure.h"
#include "model/layout.h"

namespace kwt {

/// Shares the bars among systems and the systems among pages, and finds the spacing of each system.
/// `barsPerSystem`, unless it is empty, replaces the choice of bars.
Layout planLayout(const MeasuredScore& measured, std::span<const int> barsPerSystem, Console& console);

}  // namespace kwt
