#pragma once

#include <string>
#include <string_view>

#include "model/pitch.h"

// The small texts from which macro calls are put together.

namespace kwt {

/// An integer as a macro argument: one digit bare, anything else in braces.
std::string argument(int value);

/// An offset with one decimal and no leading zero: ".4", "-.5", "10.0". It is rounded as a float in tenths,
/// so 9.95 goes up.
std::string tenths(float value);

/// "u" or "l", as the names of note and beam macros have it.
constexpr char stemLetter(Stem stem) {
  return stem == Stem::up ? 'u' : 'l';
}

/// "fl", "sh", "na", "dfl" or "dsh".
std::string_view accidentalName(AccidentalKind kind);

}  // namespace kwt
