#include "midi/midi_pitch.h"

#include <array>
#include <string_view>

#include "support/numeric.h"

namespace kwt {
namespace {

/// The letters in the order in which a key signature takes them, each as its level modulo 7 (b is 0).
constexpr std::string_view kSharpOrder = "4152630";
constexpr std::string_view kFlatOrder = "0362514";

constexpr int kSemitonesPerOctave = 12;
constexpr int kPitchOfLevelZero = 11;

/// For each letter, by its level modulo 7, its place in the order: looked up for every note that sounds.
using LetterPlaces = std::array<int, kStepsPerOctave>;

constexpr LetterPlaces placesIn(std::string_view order) {
  LetterPlaces places{};
  for (int place = 0; place < kStepsPerOctave; ++place) places.at(order[place] - '0') = place;
  return places;
}

constexpr LetterPlaces kSharpPlaces = placesIn(kSharpOrder);
constexpr LetterPlaces kFlatPlaces = placesIn(kFlatOrder);

/// Whether the first `count` letters of the order hold the letter of the level.
bool isAmongFirst(const LetterPlaces& places, int count, Level level) {
  return places[floorModulo(level, kStepsPerOctave)] < count;
}

}  // namespace

int plainPitch(Level level) {
  return truncated(static_cast<float>(level) * kSemitonesPerOctave / kStepsPerOctave + kPitchOfLevelZero);
}

int keyShift(Level level, int sharps) {
  if (sharps > 0 && isAmongFirst(kSharpPlaces, sharps, level)) return 1;
  if (sharps < 0 && isAmongFirst(kFlatPlaces, -sharps, level)) return -1;
  return 0;
}

int semitonesOf(AccidentalKind kind) {
  switch (kind) {
    case AccidentalKind::flat:
      return -1;
    case AccidentalKind::sharp:
      return 1;
    case AccidentalKind::natural:
      return 0;
    case AccidentalKind::doubleFlat:
      return -2;
    case AccidentalKind::doubleSharp:
      return 2;
  }
  return 0;
}

}  // namespace kwt
