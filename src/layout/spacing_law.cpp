#include "layout/spacing_law.h"

#include "support/numeric.h"

namespace kwt {

float squeezeFactor(std::span<const Event> events, int first, float span) {
  // Longer than any note, so that a span through which nothing sounds counts as barely squeezed.
  constexpr float kLongerThanAnyNote = 1000;
  const float start = events[first].time;
  float shortest = kLongerThanAnyNote;
  for (const Event& event : events) {
    if (event.time > start + kTolerance) break;
    if (event.time + event.duration > start + span - kTolerance && event.duration < shortest)
      shortest = event.duration;
  }
  return span / shortest;
}

}  // namespace kwt
