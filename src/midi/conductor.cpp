/*
 * Turns tempo, meter and silent events into a stream of deltas: append stores the ticks since the
 * last event and then moves that mark, so events must come in order of time.
 */
#include "midi/conductor.h"

#include <cmath>

#include "support/numeric.h"

namespace kwt {
namespace {

constexpr double kMicrosecondsPerMinute = 60'000'000;

}  // namespace

void Conductor::setTempo(int quartersPerMinute) {
  // 96 quarters a minute give 625000.
  const int micros = static_cast<int>(std::floor(kMicrosecondsPerMinute / quartersPerMinute + 0.5));
  append(MidiTempo{micros}, clock_);
}

void Conductor::setMeter(int numerator, int denominator) {
  append(MidiMeter{numerator, denominator >= 1 ? floorLog2(denominator) : 0}, clock_);
}

void Conductor::carryTime() {
  if (lastEvent_ < clock_) append(MidiNoteOff{kTimeCarrierPitch}, clock_);
}

void Conductor::append(MidiMessage message, int ticks) {
  stream_.append({ticks - lastEvent_, message});
  lastEvent_ = ticks;
}

}  // namespace kwt
