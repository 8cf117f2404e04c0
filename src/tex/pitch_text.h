#pragma once

#include <string>

#include "model/pitch.h"

namespace kwt {

/// Turns levels into the pitch letters of MusiXTeX. An octave mark stays in force for the letters after it,
/// so make each text once, in the order of the output, and never two in one expression.
class PitchText {
 public:
  /// Starts afresh, as TeX does for each voice of a notes block.
  void reset(Level middleLine);

  /// "c", or "{'c}" when the octave changes. Bass staves take capitals.
  std::string of(Level level, Level middleLine);

  /// The same for use right after a macro name, where a bare letter needs a blank before it.
  std::string afterMacro(Level level, Level middleLine);

  /// `of` and `afterMacro`, appended to `text`.
  void appendOf(std::string& text, Level level, Level middleLine);
  void appendAfterMacro(std::string& text, Level level, Level middleLine);

  /// The octave in force; 0 runs from the a below middle C.
  int octave() const { return octave_; }

  bool operator==(const PitchText& other) const = default;

 private:
  /// Puts the octave of `level` in force, and returns by how many octaves it moved.
  int moveOctaveTo(Level level);

  int octave_ = 0;
};

/// The letter alone, without octave marks.
char pitchLetter(Level level, Level middleLine);

}  // namespace kwt
