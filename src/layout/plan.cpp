#include "layout/plan.h"

namespace kwt {

Layout planLayout(const MeasuredScore& measured, std::span<const int>, Console&) {
  const float skips = measured.bars.at(0).skips;
  return {1, 6, {{1, 10, 10}}, {{0, 1, measured.score.settings.page.width / (skips + 1), skips}}};
}

}  // namespace kwt
