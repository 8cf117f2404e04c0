#pragma once

#include "model/layout.h"

// The writing pass gets the layout's values as they would read back from their printed forms, so that a
// score keeps its spacing from one build to the next. Halves are rounded away from zero.

namespace kwt {

/// `value` with `decimals` digits after the point.
float roundedToDecimals(float value, int decimals);

/// `value` with `digits` significant digits.
float roundedToDigits(float value, int digits);

/// Rounds every value of `layout` as its printed form holds it: five decimals for the constants, six
/// digits for the scale of a system and four for its other values. The page values keep every digit.
void roundAsWritten(Layout& layout);

}  // namespace kwt
