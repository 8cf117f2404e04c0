#include "tex/pitch_text.h"

#include <cstdlib>

#include "support/numeric.h"
#include "support/text.h"

namespace kwt {
namespace {

constexpr Level kLowestPlainLetter = kMiddleC - 2;
constexpr int kOctaveOfCapitals = -2;

}  // namespace

char pitchLetter(Level level, Level middleLine) {
  const char first = middleLine == kBassMiddleLine ? 'A' : 'a';
  return static_cast<char>(first + floorModulo(level - kLowestPlainLetter, kStepsPerOctave));
}

void PitchText::reset(Level middleLine) {
  octave_ = middleLine == kBassMiddleLine ? kOctaveOfCapitals : 0;
}

std::string PitchText::of(Level level, Level middleLine) {
  const char letter = pitchLetter(level, middleLine);
  const int change = floorDivide(level - kLowestPlainLetter, kStepsPerOctave) - octave_;
  if (change == 0) return {letter};
  octave_ += change;
  return concat('{', std::string(std::abs(change), change > 0 ? '\'' : '`'), letter, '}');
}

std::string PitchText::afterMacro(Level level, Level middleLine) {
  std::string text = of(level, middleLine);
  if (text.size() == 1) return {' ', text.front()};
  return text;
}

}  // namespace kwt
