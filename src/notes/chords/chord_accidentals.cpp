#include "notes/chords/chord_accidentals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "support/errors.h"
#include "support/numeric.h"

// Each accidental is modelled by the outline of its right edge and of its left edge. They are placed one
// after another against the outline of what stands already, which each placed accidental extends to the
// left. Heights are in steps, widths in heads, positive to the right; 0 is where an unmoved accidental
// stands.

namespace kwt {
namespace {

struct Corner {
  float x = 0;  // the edge from this corner up to the next
  float y = 0;
};

struct Profile {
  std::span<const Corner> right;
  std::span<const Corner> left;
};

constexpr std::array<Corner, 3> kFlatRight = {{{-0.05F, -1.4F}, {-0.75F, 0.96F}, {0, 3.15F}}};
constexpr std::array<Corner, 2> kFlatLeft = {{{-1.0F, -1.4F}, {0, 3.15F}}};
constexpr std::array<Corner, 4> kSharpRight = {
    {{-0.38F, -2.9F}, {-0.2F, -1.04F}, {-0.38F, 1.64F}, {0, 2.9F}}};
constexpr std::array<Corner, 4> kSharpLeft = {{{-1.02F, -2.9F}, {-1.2F, -1.64F}, {-1.02F, 1.04F}, {0, 2.9F}}};
constexpr std::array<Corner, 3> kNaturalRight = {{{-0.34F, -3.0F}, {-0.8F, 1.48F}, {0, 3.0F}}};
constexpr std::array<Corner, 3> kNaturalLeft = {{{-0.6F, -3.0F}, {-1.04F, -1.48F}, {0, 3.0F}}};
constexpr std::array<Corner, 2> kDoubleFlatLeft = {{{-1.65F, -1.4F}, {0, 3.15F}}};
constexpr std::array<Corner, 2> kDoubleSharpRight = {{{-0.15F, -1.2F}, {0, 1.2F}}};
constexpr std::array<Corner, 2> kDoubleSharpLeft = {{{-1.2F, -1.2F}, {0, 1.2F}}};

Profile profileOf(AccidentalKind kind) {
  switch (kind) {
    case AccidentalKind::flat:
      return {kFlatRight, kFlatLeft};
    case AccidentalKind::sharp:
      return {kSharpRight, kSharpLeft};
    case AccidentalKind::natural:
      return {kNaturalRight, kNaturalLeft};
    case AccidentalKind::doubleFlat:
      return {kFlatRight, kDoubleFlatLeft};
    case AccidentalKind::doubleSharp:
      return {kDoubleSharpRight, kDoubleSharpLeft};
  }
  return {kNaturalRight, kNaturalLeft};
}

/// What formed a stretch of the outline: the column of heads, a head left of the stem, or an accidental
/// (its index in the list).
constexpr int kHeadColumn = -1;
constexpr int kLeftHead = -2;

struct Vertex {
  float x = 0;  // the left boundary from this vertex up to the next
  float y = 0;
  int formedBy = kHeadColumn;
};

using Outline = std::vector<Vertex>;

/// A head left of the stem takes a head's width and a step above and below it.
constexpr float kLeftHeadWidth = 1.2F;

/// A move smaller than this is no move.
constexpr float kLeastMove = 0.0001F;

/// The leftmost place that can be written, in heads, and the same in twentieths. Shifts are worked out
/// from there, as they are stored.
constexpr float kFarthestMove = 5.35F;
constexpr int kUnmovedTwentieths = 107;

/// The cost of an order in which some accidental is pushed by one that is not the next above it.
constexpr float kRejected = 1000.0F;

/// The most accidentals whose orders are all tried.
constexpr int kMostOrdered = 7;

Outline startingOutline(std::span<const Level> leftHeads) {
  constexpr float kFar = 1000.0F;
  Outline outline = {{0, -kFar, kHeadColumn}, {0, kFar, kHeadColumn}};
  for (const Level level : leftHeads) {
    const float bottom = static_cast<float>(level) - 1.0F;
    std::size_t i = 0;
    while (i + 2 < outline.size() && !(outline[i + 1].y > bottom)) ++i;
    const Vertex notch[] = {{-kLeftHeadWidth, bottom, kLeftHead}, {0, static_cast<float>(level) + 1.0F}};
    outline.insert(outline.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::begin(notch), std::end(notch));
  }
  return outline;
}

struct Fit {
  float shift = 0;  // never to the right
  int pushedBy = kHeadColumn;
};

/// The least move to the left that puts the accidental's right edge clear of everything already placed at
/// the same heights.
Fit fitAgainst(const Outline& outline, const Profile& profile, Level level) {
  Fit fit;
  const float base = static_cast<float>(level);
  for (std::size_t s = 0; s + 1 < profile.right.size(); ++s) {
    const float bottom = base + profile.right[s].y;
    const float top = base + profile.right[s + 1].y;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
      if (top > outline[i].y && outline[i + 1].y > bottom && outline[i].x - profile.right[s].x < fit.shift) {
        fit.shift = outline[i].x - profile.right[s].x;
        fit.pushedBy = outline[i].formedBy;
      }
      if (outline[i + 1].y > top) break;
    }
  }
  return fit;
}

/// Puts the left edge of a placed accidental into the outline.
void extendOutline(Outline& outline, const Profile& profile, Level level, float shift, int index) {
  const float base = static_cast<float>(level);
  const float top = base + profile.left.back().y;
  const float bottom = base + profile.left.front().y;
  int below = countOf(outline) - 1;
  while (below > 0 && !(outline[below].y < top)) --below;
  int start = below;
  while (start > 0 && !(outline[start].y < bottom)) --start;
  Outline extended(outline.begin(), outline.begin() + start + 1);
  for (std::size_t s = 0; s + 1 < profile.left.size(); ++s) {
    extended.push_back({profile.left[s].x + shift, base + profile.left[s].y, index});
  }
  extended.push_back({outline[below].x, top, outline[below].formedBy});
  extended.insert(extended.end(), outline.begin() + below + 1, outline.end());
  outline = std::move(extended);
}

struct Trial {
  float cost = 0;
  float leftmost = 1000.0F;
};

/// Places the accidentals in one order. A trial only rates it; the final placement also records the shifts.
Trial place(std::vector<ChordAccidental>& accidentals, std::span<const int> order, Outline outline,
            bool final, bool writing, Transcript& warnings) {
  Trial trial;
  for (std::size_t n = 0; n < order.size(); ++n) {
    ChordAccidental& accidental = accidentals[order[n]];
    const Profile profile = profileOf(accidental.kind);
    Fit fit = fitAgainst(outline, profile, accidental.level);
    const bool moves = std::abs(fit.shift) > kLeastMove;
    if (!final && moves && fit.pushedBy >= 0 && accidentals[fit.pushedBy].rank + 1 != accidental.rank) {
      return {kRejected};
    }
    trial.cost += fit.shift * fit.shift;
    // The user's relative part moves the accidental for good: the next ones keep clear of where it stands.
    float shift = fit.shift;
    if (final && moves) {
      if (accidental.relative) shift += static_cast<float>(*accidental.userShift) * 0.05F;
      if (!writing) {
        trial.leftmost = std::min(trial.leftmost, shift);
      } else if (shift < -kFarthestMove) {
        warnings.report(" ").report("WARNING: auto-generated accidental shift too big for KWT, ignoring");
      } else {
        accidental.shift = nearest((shift + kFarthestMove) * 20.0F) - kUnmovedTwentieths;
      }
    }
    if (n + 1 < order.size()) extendOutline(outline, profile, accidental.level, shift, order[n]);
  }
  return trial;
}

/// Some chords of three accidentals have a fixed order: the top, the bottom, then the middle, unless the
/// middle one is next to either.
std::optional<std::vector<int>> fixedOrder(const std::vector<ChordAccidental>& accidentals) {
  constexpr int kThree = 3;
  if (countOf(accidentals) != kThree) return std::nullopt;
  std::vector<int> order(kThree);
  for (int i = 0; i < kThree; ++i) order[accidentals[i].rank - 1] = i;
  std::swap(order[1], order[2]);
  const auto [lowest, highest] = std::minmax_element(
      accidentals.begin(), accidentals.end(),
      [](const ChordAccidental& a, const ChordAccidental& b) { return a.level < b.level; });
  const Level middle = accidentals[order[2]].level;
  if (middle == highest->level - 1 || middle == lowest->level + 1) return std::nullopt;
  return order;
}

/// Of all orders in which each accidental is pushed only by the one next above it, the one that moves them
/// least; the first of equals.
std::vector<int> bestOrder(std::vector<ChordAccidental>& accidentals, const Outline& outline,
                           Transcript& warnings) {
  if (countOf(accidentals) > kMostOrdered) throw FatalError("Should not BEEEEEE here!");
  std::vector<int> positions(accidentals.size());
  std::iota(positions.begin(), positions.end(), 0);
  std::vector<int> best = positions;
  float bestCost = 100000.0F;
  do {
    const float cost = place(accidentals, positions, outline, false, false, warnings).cost;
    if (cost < bestCost) {
      bestCost = cost;
      best = positions;
    }
  } while (std::next_permutation(positions.begin(), positions.end()));
  return best;
}

/// The user's shifts: if all are absolute, nothing is placed; if some are relative, the absolute ones are
/// dropped and those accidentals placed.
std::optional<int> applyUserShifts(AccidentalPlacement& placement) {
  std::vector<ChordAccidental>& accidentals = placement.accidentals;
  const bool anyGiven = std::any_of(accidentals.begin(), accidentals.end(),
                                    [](const ChordAccidental& a) { return a.userShift.has_value(); });
  const bool anyRelative = std::any_of(accidentals.begin(), accidentals.end(),
                                       [](const ChordAccidental& a) { return a.userShift && a.relative; });
  if (anyGiven && !anyRelative && !placement.inInputOrder) {
    int extent = 0;
    for (ChordAccidental& accidental : accidentals) {
      accidental.shift = accidental.userShift;
      if (accidental.userShift) extent = std::max(extent, -*accidental.userShift);
    }
    return extent;
  }
  for (ChordAccidental& accidental : accidentals) {
    if (anyRelative && !accidental.relative) accidental.userShift.reset();
    accidental.relative = accidental.relative && accidental.userShift.has_value();
    accidental.shift = accidental.userShift;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> arrangeAccidentals(AccidentalPlacement& placement, Transcript& warnings) {
  std::vector<ChordAccidental>& accidentals = placement.accidentals;
  if (accidentals.empty()) return std::nullopt;
  const Outline outline = startingOutline(placement.leftHeads);
  if (const std::optional<int> extent = applyUserShifts(placement)) return extent;

  std::vector<int> order(accidentals.size());
  std::iota(order.begin(), order.end(), 0);
  if (!placement.inInputOrder) {
    const std::optional<std::vector<int>> fixed = fixedOrder(accidentals);
    order = fixed ? *fixed : bestOrder(accidentals, outline, warnings);
  }
  const Trial final = place(accidentals, order, outline, true, placement.writing, warnings);
  if (placement.writing) return std::nullopt;
  return nearest(-20.0F * final.leftmost);
}

}  // namespace kwt
