/*
 * Splits a level into a letter and an octave counted from the a below middle C, and writes marks
 * only for the difference from `octave_`. Each text made moves `octave_`, so the next one depends
 * on it. `reset` and the calls after it need the same middle line.
 */
#include "tex/pitch_text.h"

#include <cstdlib>

#include "support/numeric.h"

namespace kwt {
namespace {

constexpr Level kLowestPlainLetter = kMiddleC - 2;
constexpr int kOctaveOfCapitals = -2;

/// "{'c}", "{``c}": the letter with a mark for each octave that it moves up or down.
void appendWithOctaveMarks(std::string& text, char letter, int change) {
  text += '{';
  text.append(std::abs(change), change > 0 ? '\'' : '`');
  text += letter;
  text += '}';
}

}  // namespace

// The floor functions keep letters right below that a: one step down gives remainder 6 and octave
// -1, so a treble voice just reset writes "{`g}".
char pitchLetter(Level level, Level middleLine) {
  const char first = middleLine == kBassMiddleLine ? 'A' : 'a';
  return static_cast<char>(first + floorModulo(level - kLowestPlainLetter, kStepsPerOctave));
}

// Middle C on a bass staff just reset moves the octave from -2 to 0 and becomes "{''C}".
void PitchText::reset(Level middleLine) {
  octave_ = middleLine == kBassMiddleLine ? kOctaveOfCapitals : 0;
}

std::string PitchText::of(Level level, Level middleLine) {
  std::string text;
  appendOf(text, level, middleLine);
  return text;
}

std::string PitchText::afterMacro(Level level, Level middleLine) {
  std::string text;
  appendAfterMacro(text, level, middleLine);
  return text;
}

void PitchText::appendOf(std::string& text, Level level, Level middleLine) {
  const char letter = pitchLetter(level, middleLine);
  const int change = moveOctaveTo(level);
  if (change == 0) {
    text += letter;
  } else {
    appendWithOctaveMarks(text, letter, change);
  }
}

void PitchText::appendAfterMacro(std::string& text, Level level, Level middleLine) {
  const char letter = pitchLetter(level, middleLine);
  const int change = moveOctaveTo(level);
  if (change == 0) {
    text += ' ';
    text += letter;
  } else {
    // The opening brace ends the macro name, so no blank is needed.
    appendWithOctaveMarks(text, letter, change);
  }
}

int PitchText::moveOctaveTo(Level level) {
  const int change = floorDivide(level - kLowestPlainLetter, kStepsPerOctave) - octave_;
  octave_ += change;
  return change;
}

}  // namespace kwt
