#pragma once

#include <string>

#include "model/ensemble.h"
#include "tex/document.h"

namespace kwt {

/// The digit by which MusiXTeX knows the clef: the octave treble is the treble, the French violin clef 9.
char clefNumber(Clef clef);

/// The small clef that announces a change: "\kwtclef66".
std::string smallClef(Clef clef);

/// How far the ink of a small clef reaches left of its note's head, in heads: the widest of them, as
/// "\kwtclef" sets it a little apart from the head.
inline constexpr float kSmallClefReach = 2.5F;
/// Where its ink ends nearest to the head.
inline constexpr float kSmallClefNear = 0.7F;

/// How far a small clef reaches above and below the staff's middle line, in steps.
struct SmallClefInk {
  float top = 0;
  float bottom = 0;  // negative below the middle line
};

SmallClefInk smallClefInk(Clef clef);

/// "\setclef2{60}" for an instrument in use, with the clefs that its staves have now.
std::string setClef(const Ensemble& ensemble, int instrument);

/// "\settrebleclefsymbol2\treblelowoct%", or the line that undoes it.
std::string setTrebleSymbol(int instrument, bool withOctaveMark);

/// Records the new clef of a staff and writes the lines that tell TeX.
void writeClefChange(TexDocument& document, Ensemble& ensemble, int staff, Clef clef);

}  // namespace kwt
