/*
 * Links staves and instruments by index and derives separators from those links.
 */
#include "model/ensemble.h"

#include "support/numeric.h"

namespace kwt {

void Ensemble::addInstrument(int id, std::span<const Clef> clefs) {
  // Read before the push, so it is the new instrument's index.
  const int index = countOf(instruments);
  instruments.push_back({id, staffCount(), countOf(clefs)});
  for (const Clef clef : clefs) staves.push_back({index, clef});
}

char Ensemble::separatorAfter(int staff) const {
  const Instrument& instrument = instruments[staves[staff].instrument];
  // With firstStaff 0 and staffCount 2, staff 0 gives '|' and staff 1 '&'.
  return staff + 1 == instrument.firstStaff + instrument.staffCount ? '&' : '|';
}

std::string Ensemble::separatorsUpTo(int staff) const {
  std::string separators;
  for (int below = 0; below < staff; ++below) separators += separatorAfter(below);
  return separators;
}

}  // namespace kwt
