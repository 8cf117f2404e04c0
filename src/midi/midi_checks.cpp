/*
 * Finds the first MIDI command, works out the meter of a pickup, and checks a score before its
 * MIDI output is written. checkScoreForMidi throws InputError for too many staves or too wide a
 * meter, and FatalError when the staff counts do not fit. It tests the pickup's meter as
 * pickupMeterOf gives it, because doubling the beats can widen it.
 */
#include "midi/midi_checks.h"

#include <cmath>

#include "midi/channel_map.h"
#include "support/numeric.h"

namespace kwt {
namespace {

constexpr int kMostMeterBeats = 255;  // a meter event holds its numerator in one byte
constexpr int kMostPickupHalvings = 5;

void refuseWideMeter(int beats, const SourcePosition& where) {
  if (beats < 0 || beats > kMostMeterBeats) {
    throw InputError(where, "A MIDI meter can have at most 255 beats!");
  }
}

/// The staves that the instruments take, in order, must come to the staves of the header.
void checkStaffCounts(const Header& header) {
  int staves = 0;
  for (const Header::Instrument& instrument : header.instruments) {
    staves += instrument.staffCount;
    // It is enough that the first few instruments reach the staff count exactly; those after them
    // are not looked at. An empty list ends in the error.
    if (staves == countOf(header.clefs)) return;
  }
  throw FatalError("Screwup!");
}

}  // namespace

const Symbol* firstMidiCommand(const Score& score) {
  const Symbol* first = nullptr;
  forEachSymbol(score, [&](const Symbol& symbol) {
    if (!first && std::holds_alternative<MidiCommand>(symbol.value)) first = &symbol;
  });
  return first;
}

std::optional<Meter> pickupMeterOf(float beats, int denominator) {
  for (int halvings = 0; halvings <= kMostPickupHalvings; ++halvings) {
    // For 1.5 beats over 4 the first test fails, the beats double to 3, and the result is 3 over
    // 8.
    if (std::abs(beats - static_cast<float>(truncated(beats))) < kTolerance) {
      return Meter{nearest(beats), denominator << halvings};
    }
    beats *= 2;
  }
  return std::nullopt;
}

void checkScoreForMidi(const Score& score, const SourcePosition& firstCommand) {
  const Header& header = score.header;
  if (countOf(header.clefs) > kMostNoteChannels) {
    throw InputError(firstCommand, "Sorry but MIDI does not work with more than 15 voices!");
  }
  // The header has no place of its own to show.
  refuseWideMeter(header.meter.numerator, {});
  if (header.pickupBeats > kTolerance) {
    const std::optional<Meter> pickup = pickupMeterOf(header.pickupBeats, header.meter.denominator);
    if (pickup) refuseWideMeter(pickup->numerator, {});
  }
  forEachSymbol(score, [&](const Symbol& symbol) {
    if (const auto* meter = std::get_if<MeterCommand>(&symbol.value)) {
      refuseWideMeter(meter->meter.numerator, symbol.position);
    }
  });
  checkStaffCounts(header);
}

}  // namespace kwt
