#pragma once

#include <algorithm>
#include <array>

#include "model/block.h"
#include "tex/pen.h"

namespace kwt {

/// How far below the staff the two lines of figures stand in one system, in steps.
struct FigureDrops {
  std::array<int, 2> steps = {4, 4};

  void atLeast(int figureLine, int drop) { steps[figureLine] = std::max(steps[figureLine], drop); }

  bool operator==(const FigureDrops& other) const = default;
};

/// Writes a figure of line 0 or 1 whose time lies `noteSkipsBack` before the present place: its rows from
/// the top, with accidentals, slashed digits and continuation lines.
void writeFigure(const Figure& figure, int figureLine, float noteSkipsBack, OutputLine& line);

}  // namespace kwt
