#pragma once

#include <span>
#include <vector>

#include "layout/measure.h"
#include "model/layout.h"
#include "support/console.h"

namespace kwt {

/// How uneven the spacing of the systems is.
struct Spread {
  float mean = 0;
  float deviation = 0;  // the standard deviation divided by the mean
};

Spread spreadOf(std::span<const float> spacings);

/// The systems from the most crowded to the loosest.
std::vector<int> systemsBySpacing(std::span<const float> spacings);

/// Starting from `layout`, moves one bar at a time from a crowded system to a loose one for as long as that
/// makes the spacing more even. Reports its steps, and returns the best layout.
Layout optimiseLayout(const MeasuredScore& measured, const Layout& layout, Console& console);

}  // namespace kwt
