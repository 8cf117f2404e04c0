#pragma once

#include "model/pitch.h"

namespace kwt {

/// The key number of a level with no sharp or flat: middle C, level 29, is 60.
int plainPitch(Level level);

/// The key number of a level in a key of `sharps` (negative for flats).
int pitchInKey(Level level, int sharps);

/// Semitones that an accidental moves a note.
int semitonesOf(AccidentalKind kind);

}  // namespace kwt
