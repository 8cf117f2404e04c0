#pragma once

#include <optional>
#include <string>

#include "model/duration.h"

namespace kwt {

/// The "\generalmeter" line of a printed meter: a fraction, a single number, or one of the signs that a
/// numerator of 0 selects by the denominator. A denominator of 0 prints nothing, and so do signs past the
/// known ones.
std::optional<std::string> meterLine(Meter printed);

}  // namespace kwt
