#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/bar_layout.h"
#include "model/duration.h"
#include "support/console.h"

namespace kwt {

/// The beat groups within which notes are beamed, as the meter sets them. Each kind has its own masks.
struct BeatGrouping {
  enum class Kind : std::uint8_t { halfNotes, threeQuarters, threeEighths };

  Kind kind = Kind::halfNotes;
  int groups = 1;  // in a bar

  bool operator==(const BeatGrouping& other) const = default;
};

/// From the meter that times the bars: its numerator and the duration code of its denominator.
BeatGrouping beatGroupingOf(Meter meter);

/// The thirty-second-note slots of each beat group that forced beams take, bit 0 for the group's first slot.
using SlotMask = std::uint64_t;

/// A note, or a whole tuplet carried by its last note, as the beat search sees it.
struct BeamUnit {
  int note = 0;
  int start = 0;
  int duration = 0;
  bool beamable = false;
};

/// Adds a beam group of a voice from note `first` to note `last` of the bar, keeps the groups sorted by
/// first note, gives its notes their beam multiplicity and the group its stem.
void addBeamGroup(BarLayout& bar, int voice, int first, int last, BeamDirection direction);

/// Beams the notes of a voice shorter than a quarter by beats, outside the slots that forced beams take.
/// `repeats` holds the times, from the bar start, of the repeat signs inside the bar: no beam crosses them.
/// `units` is working room, filled afresh.
void addAutomaticBeams(BarLayout& bar, int voice, BeatGrouping grouping, std::span<const SlotMask> forced,
                       std::span<const int> repeats, std::vector<BeamUnit>& units, Console& console);

}  // namespace kwt
