#pragma once

#include <string>

#include "model/ornament.h"

namespace kwt {

/// "\pbreath00", "\pcaesura2{-0.5}": the sign with its raise in steps and its shift in heads.
std::string breathText(const Breath& breath);

}  // namespace kwt
