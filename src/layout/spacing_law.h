#pragma once

#include <cmath>
#include <optional>
#include <span>

#include "model/bar_layout.h"

// Both passes space notes by one law: the room of a time span grows with the square root of its duration.

namespace kwt {

/// The space of a duration under the plain law; a thirty-second note has one skip.
inline float naturalSkips(float duration) {
  return std::sqrt(duration / 2);
}

/// The square-root law as a crowded system bends it: an exponent near 1 gives all notes nearly the same
/// space.
struct SpacingLaw {
  float exponent = 0;
  float scale = 1;  // keeps the system's longest duration at its natural space

  /// The law bent by `exponent` so that `longest` keeps its natural space.
  static SpacingLaw bent(float exponent, float longest) {
    return {exponent, std::pow(naturalSkips(longest), exponent)};
  }

  float skips(float duration) const {
    const float natural = naturalSkips(duration);
    return (exponent == 0 ? natural : std::pow(natural, 1 - exponent)) * scale;
  }

  /// The space of a step that takes only the share `squeeze` of the shortest note sounding through it.
  float skips(float step, float squeeze) const { return squeeze * skips(step / squeeze); }

  bool operator==(const SpacingLaw& other) const = default;
};

/// The time that spacing gives note `index` of a voice's notes in a bar. Outside a tuplet that is its
/// duration. The notes of a tuplet share the duration that its last note holds, a doubled note counting
/// twice; a dotted tuplet note takes half of the next note's share. Empty when the tuplet does not end in
/// `notes`. `Notes` holds elements with `duration`, `doubled` and `dottedInTuplet`.
template <class Notes>
std::optional<float> spacingDuration(const Notes& notes, int index) {
  const auto duration = [&](int i) { return notes[i].duration; };
  if (duration(index) > 0 && (index == 0 || duration(index - 1) != 0))
    return static_cast<float>(duration(index));

  int doubledNotes = 0;
  int before = duration(index) > 0 ? index - 1 : index;  // the last note before the tuplet, or -1
  for (; before >= 0 && duration(before) == 0; --before) {
    if (before < index && notes[before].doubled) ++doubledNotes;
  }
  const int count = static_cast<int>(notes.size());
  for (int last = index; last < count; ++last) {
    if (notes[last].doubled) ++doubledNotes;
    if (duration(last) == 0) continue;

    const float share = static_cast<float>(duration(last)) / static_cast<float>(last - before + doubledNotes);
    if (notes[index].doubled) return 2 * share;
    if (notes[index].dottedInTuplet) return 1.5F * share;
    if (index > 0 && notes[index - 1].dottedInTuplet) return 0.5F * share;
    return share;
  }
  return std::nullopt;
}

/// How much of the shortest note still sounding at its end a span of `span` from event `first` takes:
/// 1 when the span is that very note, less while a longer note holds on through it. `events` are in time
/// order, each with its spacing duration.
float squeezeFactor(std::span<const Event> events, int first, float span);

/// The time from event `event` to the next; the last event's is its own duration. Asked for again and again
/// while a bar is cut into runs, so it is made inline.
inline float gapAfter(std::span<const Event> events, int event) {
  return event + 1 < static_cast<int>(events.size()) ? events[event + 1].time - events[event].time
                                                     : events[event].duration;
}

}  // namespace kwt
