#pragma once

#include <span>
#include <vector>

#include "model/block.h"

namespace kwt {

/// Notes of one voice under one beam, or under the bracket of a tuplet. Both ends belong to it.
struct BeamGroup {
  int first = 0;
  int last = 0;
  Stem stem = Stem::up;
};

/// One voice in one bar. Note indices in a bar count from the start of `notes`.
struct BarVoice {
  const Voice* voice = nullptr;
  std::span<Note> notes;
  std::vector<BeamGroup> beams;  // by first note
};

/// The start of one note or rest.
struct Event {
  int voice = 0;  // index in the bar's voices
  int note = 0;
  float time = 0;      // from the start of the bar
  float duration = 0;  // its own share, inside a tuplet too
};

/// A run of evenly spaced events: one notes block in TeX. Both ends belong to it.
struct Segment {
  int firstEvent = 0;
  int lastEvent = 0;
  float start = 0;    // from the start of the bar
  float step = 0;     // time from one event to the next
  float squeeze = 1;  // the share of the shortest sounding note that one step takes

  bool operator==(const Segment& other) const = default;
};

struct BarLayout {
  const Block* block = nullptr;
  int index = 0;  // in the block
  int start = 0;  // time from the start of the block
  int length = 0;
  std::vector<BarVoice> voices;  // as in the block
  std::vector<Event> events;     // in time order; at one time, in the order of the voices
  std::vector<Segment> segments;

  bool isPickup() const { return block->startsWithPickup && index == 0; }
  Note& noteOf(const Event& event) const { return voices[event.voice].notes[event.note]; }
};

}  // namespace kwt
