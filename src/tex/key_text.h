#pragma once

#include <string>

#include "model/ensemble.h"

namespace kwt {

/// "\generalsignature{-3}%": the key of every staff, sharps positive.
std::string signatureText(int key);

/// The key of one instrument that differs from the others: "\setsign2{-2}%", "\setsign{12}1%".
std::string setSignLine(const InstrumentKey& key);

}  // namespace kwt
