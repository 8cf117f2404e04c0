#pragma once

#include "model/bar_layout.h"
#include "notes/beams/beam_state.h"

namespace kwt {

/// The beam's constants, in steps.
inline constexpr float kLongestMeanStem = 8.2F;
inline constexpr float kShortestStem = 3.9F;
inline constexpr float kExtraBeamHeight = 1.1F;

/// The beams of a note in a group: 1 an eighth, 2 a sixteenth; 0 a quarter, -1 a half, -2 a whole note.
inline int beamLevels(const Note& note) {
  return note.placed.multiplicity.value_or(0);
}

/// Fits the line of a beam group: the median slope of its notes, lifted so that every stem keeps its least
/// length, refitted by least squares when the stems grow too long, kept near the middle line, and moved
/// clear of a clef change inside the group (`headSkips`, the width of a head in skips, places the clef).
/// Tuplets are counted and their numbers placed. `refit` is off inside a tuplet that a jumped beam resumes.
BeamFit fitBeam(const BarVoice& voice, const BeamGroup& group, float slopeScale, float headSkips, bool refit);

/// A slope clamped to what TeX can draw.
int clampedSlope(int slope);

}  // namespace kwt
