#pragma once

#include "midi/recorded_stream.h"

namespace kwt {

/// The track of tempo, meter and key, which belong to no voice. Its clock runs with the bars.
class Conductor {
 public:
  void setTempo(int quartersPerMinute);

  /// A meter whose denominator is a note value: 4 for quarters.
  void setMeter(int numerator, int denominator);

  /// A key of `sharps`, negative for flats, now or later in the bar.
  void setKey(int sharps) { append(MidiKey{sharps}, clock_); }
  void setKeyAt(int sharps, int ticks) { append(MidiKey{sharps}, ticks); }

  /// Writes a silent event up to now, so that a macro can begin or end here.
  void carryTime();

  void advance(int ticks) { clock_ += ticks; }

  /// Moves on over a stretch that is played again from earlier events.
  void skip(int ticks) {
    clock_ += ticks;
    lastEvent_ = clock_;
  }

  int clock() const { return clock_; }
  RecordedStream& stream() { return stream_; }
  const RecordedStream& stream() const { return stream_; }

  bool operator==(const Conductor& other) const = default;

 private:
  void append(MidiMessage message, int ticks);

  RecordedStream stream_;
  int clock_ = 0;
  int lastEvent_ = 0;
};

}  // namespace kwt
