#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/block.h"
#include "model/duration.h"
#include "model/ensemble.h"

// The commands that the writing pass carries out. Those that only steer the layout end up in Settings.

namespace kwt {

/// "m3434".
struct MeterCommand {
  Meter meter;
  Meter printed;
};

/// "Cb".
struct ClefCommand {
  Clef clef = Clef::treble;
};

/// "Rl", "Rdl", "RD".
struct BarSignCommand {
  bool leftRepeat = false;
  EndSign sign = EndSign::none;  // the letter other than "l"
};

}  // namespace kwt
