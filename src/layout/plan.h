#pragma once

#include <span>

#include "layout/measure.h"
#include "layout/systems.h"
#include "model/layout.h"

namespace kwt {

/// Shares the bars among systems and the systems among pages, and finds the spacing of each system.
/// `barsPerSystem`, unless it is empty, replaces the choice of bars.
Layout planLayout(const MeasuredScore& measured, std::span<const int> barsPerSystem, Console& console);

/// Plans layouts of one score as `planLayout` does, for a search that plans many: each system is laid out
/// once for its number, first bar and number of bars.
class LayoutPlanner {
 public:
  explicit LayoutPlanner(const MeasuredScore& measured) : measured_(measured) {}

  Layout plan(std::span<const int> barsPerSystem, Console& console);

 private:
  const MeasuredScore& measured_;
  KnownSystems known_;
};

}  // namespace kwt
