#include "notes/rest_placement.h"

#include <algorithm>
#include <array>

#include "support/numeric.h"

namespace kwt {
namespace {

// By rest sign, from the sixty-fourth to the breve: the steps from the sign's reference point to its bottom
// when it goes over the other voice, and to its top when it goes under.
constexpr std::array<int, 8> kClearanceAbove = {0, 0, 0, 2, 1, 4, 5, 4};
constexpr std::array<int, 8> kClearanceBelow = {9, 7, 5, 5, 7, 5, 6, 6};
constexpr int kQuarterRestSign = 4;
constexpr int kFarAway = 50;

Level heightOf(const Note& note) {
  return note.level - note.placed.middleLine + kMiddleLineHeight;
}

/// The nearest sounding note of the rest's own voice: the next one before any blank rest, else the previous.
std::optional<Level> ownNeighbour(const NoteSite& site) {
  const std::span<Note> notes = site.barVoice().notes;
  for (int k = site.index + 1; k < countOf(notes) && !(notes[k].isRest && notes[k].blank); ++k) {
    if (!notes[k].isRest) return heightOf(notes[k]);
  }
  for (int k = site.index - 1; k >= 0; --k) {
    if (!notes[k].isRest) return heightOf(notes[k]);
  }
  return std::nullopt;
}

const BarVoice* otherVoiceOf(const NoteSite& site) {
  for (const BarVoice& voice : site.bar.voices) {
    if (voice.voice != &site.voice() && voice.voice->staff == site.voice().staff) return &voice;
  }
  return nullptr;
}

/// Whether an odd height stays odd for the sign: heights below -50 never count.
bool isOdd(int height) {
  return (height + kFarAway) % 2 == 1;
}

}  // namespace

void placeRestClearOfOtherVoice(const NoteSite& site, int printedDuration) {
  Note& rest = site.note();
  if (!site.style().restsAvoidVoice || !rest.isRest || rest.blank || !site.voice().sharesStaff ||
      rest.restOffset || printedDuration < 1) {
    return;
  }
  const std::optional<Level> own = ownNeighbour(site);
  const BarVoice* other = otherVoiceOf(site);
  if (!own || !other) return;
  const int side = site.voice().isSecond ? 1 : -1;
  int otherHeight = -kFarAway * side;
  for (const Note& note : other->notes) {
    if (!nearlyEqual(note.placed.time, rest.placed.time)) continue;
    if (note.isRest && note.duration == rest.duration) return;
    if (!note.isRest) otherHeight = note.level - rest.placed.middleLine + kMiddleLineHeight;
    break;
  }
  const int sign = std::clamp(floorLog2(printedDuration), 0, 7);
  int height = 0;
  if (side > 0) {
    const int reference = kClearanceAbove[sign];
    const int mid = *own - reference - (sign == kQuarterRestSign && *own >= 9 ? 1 : 0);
    height = std::max(otherHeight - reference + 3, mid);
    if (isOdd(height) && height + reference <= 2 * kMiddleLineHeight + 1) --height;
  } else {
    const int reference = kClearanceBelow[sign];
    const int mid = *own - reference + (sign == kQuarterRestSign && *own <= 0 ? 2 : 0);
    height = std::min(otherHeight - reference - 3, mid);
    if (isOdd(height) && height + reference >= 0) --height;
  }
  rest.restOffset = height;
}

}  // namespace kwt
