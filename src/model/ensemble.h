#pragma once

#include <span>
#include <string>
#include <vector>

#include "model/clef.h"

namespace kwt {

/// The instruments and staves now on the page, from the bottom. A new movement can change them.
struct Ensemble {
  struct Instrument {
    int id = 0;  // index in the header's instruments
    int firstStaff = 0;
    int staffCount = 0;

    bool operator==(const Instrument& other) const = default;
  };

  struct Staff {
    int instrument = 0;         // index in `instruments`
    Clef clef = Clef::treble;   // as TeX knows it so far
    bool octaveSymbol = false;  // the instrument's treble clef is drawn with an 8, which a change must undo

    bool operator==(const Staff& other) const = default;
  };

  std::vector<Instrument> instruments;
  std::vector<Staff> staves;

  void addInstrument(int id, std::span<const Clef> clefs);

  /// What TeX wants between this staff and the next: "|" inside an instrument, "&" after it.
  char separatorAfter(int staff) const;

  /// The separators that lead from the bottom staff to this one.
  std::string separatorsUpTo(int staff) const;

  int staffCount() const { return static_cast<int>(staves.size()); }

  bool operator==(const Ensemble& other) const = default;
};

/// "Ki": the key signature that one instrument shows.
struct InstrumentKey {
  int instrument = 0;  // index in the header's instruments
  int key = 0;

  bool operator==(const InstrumentKey& other) const = default;
};

}  // namespace kwt
