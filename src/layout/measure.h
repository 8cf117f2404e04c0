#pragma once

#include <vector>

#include "input/source.h"
#include "layout/bar_width.h"
#include "notation/score.h"

namespace kwt {

struct MeasuredScore {
  Score score;
  std::vector<BarWidth> bars;  // of the whole piece, a pickup and each multibar rest counting as one
};

/// Scans the input and measures every bar. Progress is shown if `verbose`, up to an "Ao".
MeasuredScore scanAndMeasure(Source& source, Console& console, bool verbose);

}  // namespace kwt
