#pragma once

#include <vector>

#include "notation/midi_command.h"

namespace kwt {

/// How an instrument sounds. Each "I" command may change it.
struct InstrumentSound {
  int program = 6;  // General MIDI, from 0
  int velocity = 127;
  int balance = 64;       // pan position
  int transposition = 0;  // steps

  bool operator==(const InstrumentSound& other) const = default;
};

/// The settings that "I" commands give, as far as they are followed.
struct MidiSettings {
  explicit MidiSettings(int instrumentCount) : instruments(instrumentCount) {}

  /// Takes over what the item sets; the items that make events leave it alone.
  void apply(const MidiItem& item);

  std::vector<InstrumentSound> instruments;  // as in the header
  int gap = 10;                              // ticks
  bool dump = false;

  bool operator==(const MidiSettings& other) const = default;
};

}  // namespace kwt
