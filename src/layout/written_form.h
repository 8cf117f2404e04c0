#pragma once

#include "model/layout.h"

// The writing pass gets the layout's values as they would read back from their printed forms, so that a
// score keeps its spacing from one build to the next. Halves are rounded away from zero.

namespace kwt {

/// `value` with `decimals` digits after the point.
float roundedToDecimals(float value, int decimals);

/// `value` with `digits` significant digits.
float roundedToDigits(float value, int digits);

/// Rounds the constants of `layout` as their printed form holds them: five decimals. The page values keep
/// every digit.
void roundConstantsAsWritten(Layout& layout);

/// Rounds the values of a system as their printed form holds them: six digits for its scale and four for
/// the others.
void roundAsWritten(SystemLayout& system);

}  // namespace kwt
