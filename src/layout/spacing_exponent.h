#pragma once

#include <optional>
#include <span>

#include "layout/bar_width.h"
#include "layout/spacing_law.h"

namespace kwt {

/// The skips of `categories` under `law`.
float bentSkips(std::span<const SpaceCategory> categories, const SpacingLaw& law);

/// A crowded system, for which the exponent is sought that gives its shortest step the minimum space.
struct CrowdedSystem {
  std::span<const SpaceCategory> categories;
  float minimumSpaces = 0;  // how many minimum spaces its usable width holds
  float fixedSkips = 0;     // skips that do not bend: after bar lines, at key changes
  float shortestStep = 0;
  float longestStep = 0;
};

/// Solves by halved Newton steps from `start`. Empty when the steps stall or leave 0 to 1, or after 100.
std::optional<SpacingLaw> solveExponent(const CrowdedSystem& system, float start);

}  // namespace kwt
