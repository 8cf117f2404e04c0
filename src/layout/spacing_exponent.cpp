/*
 * Finds how far the spacing law must bend for a crowded system. `solveExponent` divides the room
 * left by its slope, both taken at the current exponent, and moves the exponent by the result
 * until that is tiny.
 */
#include "layout/spacing_exponent.h"

#include <cmath>

#include "support/numeric.h"

namespace kwt {
namespace {

constexpr int kMostIterations = 100;
constexpr float kConvergence = 0.1F * kTolerance;

/// How much room is left when the shortest step gets just the minimum space; 0 at the exponent sought.
float roomLeft(const CrowdedSystem& system, const SpacingLaw& law) {
  // When the shortest step gets one minimum space, the line holds `minimumSpaces` times its skips;
  // the fixed skips and those of the notes must fit into that.
  return system.minimumSpaces * law.skips(system.shortestStep) - system.fixedSkips -
         bentSkips(system.categories, law);
}

/// Twice the derivative of `roomLeft` by the exponent.
float slopeOfRoomLeft(const CrowdedSystem& system, float exponent) {
  // The skips of a duration d are sqrt(d / 2 · (longest / d)^exponent), whose derivative has a
  // factor 1/2 that is left out here. The fixed skips do not depend on the exponent and drop out.
  const float longest = system.longestStep;
  const float shortest = system.shortestStep;
  float categories = 0;
  for (const SpaceCategory& category : system.categories) {
    const float step = category.step / category.squeeze;
    categories += category.squeeze * static_cast<float>(category.count) * std::log(longest / step) *
                  std::sqrt(step / 2 * std::pow(longest / step, exponent));
  }
  return std::log(longest / shortest) * std::sqrt(shortest / 2 * std::pow(longest / shortest, exponent)) *
             system.minimumSpaces -
         categories;
}

}  // namespace

float bentSkips(std::span<const SpaceCategory> categories, const SpacingLaw& law) {
  float skips = 0;
  // A step of 8 with squeeze 0.5 takes half the skips of a 16.
  for (const SpaceCategory& category : categories)
    skips +=
        static_cast<float>(category.count) * category.squeeze * law.skips(category.step / category.squeeze);
  return skips;
}

std::optional<SpacingLaw> solveExponent(const CrowdedSystem& system, float start) {
  float exponent = start;
  for (int iteration = 1;; ++iteration) {
    const SpacingLaw law = SpacingLaw::bent(exponent, system.longestStep);
    const float slope = slopeOfRoomLeft(system, exponent);
    // A slope near 0 would blow up the division below.
    if (std::abs(slope) < kTolerance || std::abs(exponent - 0.5F) > 0.5F || iteration > kMostIterations)
      return std::nullopt;
    const float correction = -roomLeft(system, law) / slope;
    if (std::abs(correction) < kConvergence) return law;
    exponent += correction;
  }
}

}  // namespace kwt
