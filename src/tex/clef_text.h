#pragma once

#include <string>

#include "model/ensemble.h"
#include "tex/document.h"

namespace kwt {

/// The digit by which MusiXTeX knows the clef: the octave treble is the treble, the French violin clef 9.
char clefNumber(Clef clef);

/// The small clef that announces a change: "\kwtclef66".
std::string smallClef(Clef clef);

/// "\setclef2{60}" for an instrument in use, with the clefs that its staves have now.
std::string setClef(const Ensemble& ensemble, int instrument);

/// "\settrebleclefsymbol2\treblelowoct%", or the line that undoes it.
std::string setTrebleSymbol(int instrument, bool withOctaveMark);

/// Records the new clef of a staff and writes the lines that tell TeX.
void writeClefChange(TexDocument& document, Ensemble& ensemble, int staff, Clef clef);

}  // namespace kwt
