#pragma once

#include <string>

#include "model/note.h"
#include "tex/pen.h"

namespace kwt {

/// The accidental of a head at `level`, moved `shift` twentieths of a head to the right.
inline std::string accidentalText(const Accidental& /*accidental*/, int /*shift*/, bool /*big*/,
                                  Level /*level*/, Level /*middleLine*/, PitchText& /*pitch*/) {
  return {};
}

/// Moves the dots of the next head.
inline void writeDotShift(DotShift /*shift*/, bool /*doubleDotted*/, OutputLine& /*line*/) {}

}  // namespace kwt
