#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/bar_layout.h"
#include "notation/rhythm.h"

namespace kwt {

/// Steps of one length and squeeze in a bar, with how many skips-wide places they fill. A bar keeps these
/// so that its width can be worked out again under any spacing exponent.
struct SpaceCategory {
  float step = 0;     // sixty-fourths
  float squeeze = 1;  // the share of the shortest note sounding through a step that the step takes
  int count = 0;
};

/// The width of one bar, in a form that can be added up under any spacing exponent.
struct BarWidth {
  BarExtras extras;
  float skips = 0;    // of its notes, under the plain law
  float barSkip = 1;  // after its bar line, as "Aa" stood when the bar was read
  std::vector<SpaceCategory> categories;
  std::optional<float> shortestStep;  // of the steps through which no longer note sounds

  float width() const { return skips + barSkip; }
};

/// How far the merge of a bar's voices has come in one voice's notes.
struct VoiceProgress {
  std::span<const TimedNote> notes;
  int taken = 0;
  std::optional<float> nextStart;  // empty once the voice has no more notes in the bar
};

/// The working room of measuring, which each bar fills afresh. Kept from one bar to the next, it spares
/// making its lists again for every bar of the piece.
struct MeasuringRoom {
  std::vector<VoiceProgress> voices;
  std::vector<Event> events;  // all notes of the bar in time order
};

/// Measures bar `bar` of a block, `length` sixty-fourths long: the notes of all voices merged in time
/// order, cut into runs of one step and one squeeze. Stops at more than 600 notes.
BarWidth measureBar(const BlockRhythm& rhythm, int bar, int length, MeasuringRoom& room);

}  // namespace kwt
