#pragma once

#include <vector>

#include "layout/spacing_law.h"
#include "markings/figures.h"
#include "tex/document.h"

namespace kwt {

/// What is fixed for the bars of one system when it starts.
struct SystemMetrics {
  bool isFirst = false;
  float headWidth = 0;  // points
  float barSkip = 0;    // skips after a bar line
  float pointsPerSkip = 0;
  SpacingLaw law;
  float indent = 0;         // share of the line width
  float slopeScale = 0;     // a beam of this slope rises one step per skip
  float staffDistance = 0;  // staff spaces, on this page
  int barNumberHeight = 0;  // steps above the top staff, raised over a slur if need be

  bool operator==(const SystemMetrics& other) const = default;
};

/// The width of a head in skips of the system.
inline float headSkips(const SystemMetrics& system) {
  return system.pointsPerSkip > 0 ? system.headWidth / system.pointsPerSkip : 0;
}

/// Room that a note needs before it. What TeX has to add for it is known once the system is complete.
struct ExtraSpace {
  Placeholder placeholder{};  // stands for the number in "\ast{…}"
  float points = 0;
  float skips = 0;  // the elastic space that it replaces, with the sign of `points`

  bool operator==(const ExtraSpace& other) const = default;
};

/// What the bars of one system add up to.
struct SystemTotals {
  float fixedPoints = 0;    // widths that do not stretch, beyond those that the layout knew
  float replacedSkips = 0;  // elastic space that they stand in for
  std::vector<ExtraSpace> extraSpaces;
  FigureDrops figureDrops;

  bool operator==(const SystemTotals& other) const = default;
};

}  // namespace kwt
