#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/pitch.h"
#include "support/transcript.h"

namespace kwt {

/// One accidental of a chord, as the placement sees it.
struct ChordAccidental {
  AccidentalKind kind = AccidentalKind::natural;
  Level level = 0;
  int rank = 0;                  // 1 for the highest accidental of the chord
  std::optional<int> userShift;  // twentieths of a head, to the right
  bool relative = false;         // the user's shift is added to the place found
  std::optional<int> shift;      // the result: twentieths of a head
};

/// What the placement is asked to do.
struct AccidentalPlacement {
  std::vector<ChordAccidental> accidentals;  // in the order of the input, the main note's first
  std::vector<Level> leftHeads;              // heads that stand left of the stem, in the accidentals' way
  bool inInputOrder = false;                 // "Ao"
  bool writing = false;                      // else only the extent is wanted
};

/// Moves the accidentals of a chord to the left until none overlaps another or a head left of the stem.
/// Returns how far they reach to the left, in twentieths of a head, where that is known: always when only
/// measuring, and when the user placed all of them. A shift too large to write is refused with a warning.
/// Eight accidentals or more that must be ordered stop the run.
std::optional<int> arrangeAccidentals(AccidentalPlacement& placement, Transcript& warnings);

}  // namespace kwt
