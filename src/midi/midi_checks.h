#pragma once

#include <optional>

#include "model/duration.h"
#include "notation/score.h"

// What a score must keep to for its MIDI file, checked before anything is written.

namespace kwt {

/// Every symbol of the score, in the order of the input.
template <class Visit>
void forEachSymbol(const Score& score, Visit visit) {
  for (const ScannedBlock& block : score.blocks) {
    for (const Symbol& symbol : block.symbols) visit(symbol);
  }
  for (const Symbol& symbol : score.tail) visit(symbol);
}

/// The "I" command that turns MIDI output on, if there is one.
const Symbol* firstMidiCommand(const Score& score);

/// The meter that announces a pickup of `beats`: halved up to five times until the beats are whole.
std::optional<Meter> pickupMeterOf(float beats, int denominator);

/// Refuses, at the first "I", more staves than MIDI has channels for, and any meter too wide for a meter
/// event. Staves that the instruments do not add up to stop the run.
void checkScoreForMidi(const Score& score, const SourcePosition& firstCommand);

}  // namespace kwt
