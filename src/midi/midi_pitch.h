#pragma once

#include "model/pitch.h"

namespace kwt {

/// The key number of a level with no sharp or flat: middle C, level 29, is 60.
int plainPitch(Level level);

/// The semitones by which a key of `sharps` (negative for flats) moves the letter of a level: 1, -1 or 0.
int keyShift(Level level, int sharps);

/// Semitones that an accidental moves a note.
int semitonesOf(AccidentalKind kind);

}  // namespace kwt
