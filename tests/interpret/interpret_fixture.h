#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "interpret/interpreter.h"
#include "support/memory_host.h"

// Runs hand-made symbols through the interpreter, as the scanner would hand them over.

namespace kwt {

/// A header with one instrument for each staff, in 4/4, unless the test changes it.
inline Score scoreWith(std::string_view clefs, std::vector<int> staffCounts = {}) {
  Score score;
  if (staffCounts.empty()) staffCounts.assign(clefs.size(), 1);
  for (std::size_t i = 0; i < staffCounts.size(); ++i) {
    score.header.instruments.push_back({"Instrument " + std::to_string(i + 1), staffCounts[i]});
  }
  for (const char clef : clefs) score.header.clefs.push_back(*clefOf(clef));
  score.header.meter = score.header.printedMeter = {4, 4};
  score.header.barLength = kWhole;
  score.settings.instrumentSizes.resize(staffCounts.size());
  return score;
}

/// One writing pass over a score.
struct Pass {
  explicit Pass(const Score& piece)
      : score(piece),
        state(initialState(score)),
        midi(score, console, false),
        interpreter(score, layout, state, document, midi, console) {}

  /// Interprets one block of symbols; all in the bottom staff unless they say otherwise.
  Block& block(std::initializer_list<SymbolValue> values, std::vector<int> barLengths = {kWhole}) {
    ScannedBlock scanned{.barLengths = std::move(barLengths)};
    for (const SymbolValue& value : values) scanned.symbols.push_back({value, {}});
    return interpreter.interpret(scanned);
  }

  std::string tex() const { return document.text(); }

  const Score& score;
  Layout layout;
  ScoreState state;
  MemoryHost host;
  Console console{host};
  TexDocument document{true};
  MidiScore midi;
  Interpreter interpreter;
};

inline NoteSymbol note(char letter, int duration, std::optional<std::int16_t> octave = {},
                       std::int16_t octaveShift = 0) {
  return {.pitch = {letter, octave, octaveShift}, .duration = duration};
}

inline NoteSymbol rest(int duration) {
  NoteSymbol symbol{.duration = duration};
  symbol.options.isRest = true;
  return symbol;
}

/// The last note of a bar.
inline NoteSymbol barEnd(NoteSymbol symbol) {
  symbol.endsBar = true;
  return symbol;
}

inline SlurSymbol slur(char mark, std::optional<char> id = {}) {
  return {.mark = mark, .id = id};
}

inline VoiceEndSymbol voiceEnd() {
  return {};
}

inline VoiceEndSymbol secondVoiceFollows() {
  return {.secondVoiceFollows = true};
}

inline std::vector<Level> levelsOf(const Voice& voice) {
  std::vector<Level> levels;
  for (const Note& note : voice.notes) levels.push_back(note.level);
  return levels;
}

}  // namespace kwt
