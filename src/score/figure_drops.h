#pragma once

#include "markings/figures.h"
#include "tex/document.h"

namespace kwt {

// Figures must clear the lowest notes of their whole system, which is known only when the system is written,
// but TeX needs the depth when the system begins. So the body calls "\fixdrop" at each system start, and
// "\fixdrop" is defined ahead of the body with one case for each system, in order.

/// Opens the definition of "\fixdrop".
void startFigureDrops(TexDocument& document);

/// The case of a system, once it has been written; the last one closes the definition.
void addFigureDrops(const FigureDrops& drops, bool isLastSystem, TexDocument& document);

}  // namespace kwt
