// What the writing pass takes from the header, and from the settings that the layout pass fixed.

#include "interpret/interpreter.h"
#include "support/numeric.h"

namespace kwt {

ScoreState initialState(const Score& score) {
  const Header& header = score.header;
  ScoreState state;
  std::span<const Clef> clefs = header.clefs;
  for (int id = 0; id < countOf(header.instruments); ++id) {
    const int staffCount = header.instruments[id].staffCount;
    state.ensemble.addInstrument(id, clefs.first(staffCount));
    clefs = clefs.subspan(staffCount);
  }
  // The octave mark is drawn on the treble clef of an instrument that has one staff.
  for (const Ensemble::Instrument& instrument : state.ensemble.instruments) {
    Ensemble::Staff& staff = state.ensemble.staves[instrument.firstStaff];
    if (instrument.staffCount == 1 && staff.clef == Clef::octaveTreble) staff.octaveSymbol = true;
  }
  // The key after a transposition at the top of the piece.
  state.key.signature = score.settings.key;
  state.key.previous = score.settings.key;
  state.meter = {header.meter, header.printedMeter};
  if (const std::optional<OpeningMeter>& opening = score.settings.openingMeter) {
    state.meter = {opening->meter, opening->printed};
  }
  return state;
}

}  // namespace kwt
