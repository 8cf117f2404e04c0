#pragma once

#include <cstdint>
#include <vector>

#include "support/errors.h"

namespace kwt {

/// One item of the "I" command.
struct MidiItem {
  enum class Kind : std::uint8_t {
    tempo,           // "t96"
    pause,           // "p1.5"
    instruments,     // "ivlpi", "i41:1"
    velocities,      // "v100:80"
    balances,        // "b32:96"
    transpositions,  // "T+0-7"
    gap,             // "g10"
    dump,            // "d"
    record,          // "MR1"
    play,            // "MP1"
    endRecording,    // "M"
  };

  Kind kind = Kind::tempo;
  float number = 0;
  std::vector<int> values;  // one for each instrument
  SourcePosition position;
};

struct MidiCommand {
  std::vector<MidiItem> items;
};

}  // namespace kwt
