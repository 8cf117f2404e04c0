#pragma once

#include <string>

#include "model/note.h"
#include "tex/pen.h"

namespace kwt {

/// The accidental of a head at `level`, moved `shift` twentieths of a head to the right: "\sh c",
/// "\bigcfl{'e}", "\loffset{.50}{\na c}". `big` asks for the large form, for which the space check found
/// room.
std::string accidentalText(const Accidental& accidental, int shift, bool big, Level level, Level middleLine,
                           PitchText& pitch);

/// Moves the dots of the next head.
void writeDotShift(DotShift shift, bool doubleDotted, OutputLine& line);

}  // namespace kwt
