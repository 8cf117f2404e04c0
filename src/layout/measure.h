#pragma once

#include <vector>

#include "input/source.h"
#include "notation/rhythm.h"
#include "notation/score.h"

namespace kwt {

/// The width of one bar, in a form that can be added up under any spacing exponent.
struct BarWidth {
  BarExtras extras;
  float skips = 0;
};

struct MeasuredScore {
  Score score;
  std::vector<BarWidth> bars;
};

/// Scans the input and measures every bar. Progress is shown if `verbose`, up to an "Ao".
MeasuredScore scanAndMeasure(Source& source, Console& console, bool verbose);

}  // namespace kwt
