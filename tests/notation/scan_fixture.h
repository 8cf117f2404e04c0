#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "harness.h"
#include "input/source.h"
#include "notation/scanner.h"
#include "support/numeric.h"

// Runs the scanner alone over a score, and keeps what it handed on.

namespace kwt {

struct Scanned {
  Score score;
  std::vector<BlockRhythm> rhythms;

  /// The symbols of one kind in a block, in input order.
  template <class Kind>
  std::vector<Kind> all(int block = 0) const {
    std::vector<Kind> found;
    for (const Symbol& symbol : score.blocks.at(block).symbols) {
      if (const auto* value = std::get_if<Kind>(&symbol.value)) found.push_back(*value);
    }
    return found;
  }

  template <class Kind>
  Kind first(int block = 0) const {
    const std::vector<Kind> found = all<Kind>(block);
    EXPECT_FALSE(found.empty());
    return found.empty() ? Kind{} : found.front();
  }

  /// The durations of a voice's notes in a block.
  std::vector<int> durations(int voice = 0, int block = 0) const {
    std::vector<int> found;
    for (const TimedNote& note : rhythms.at(block).voices.at(voice).notes) found.push_back(note.duration);
    return found;
  }
};

inline Scanned scanText(std::string_view text, std::string* console = nullptr) {
  MemoryHost host;
  Console lines(host);
  Source source("song.kwt", std::string(text), host, lines);
  Scanned scanned;
  scanned.score = scanScore(source, lines, [&](const ScannedBlock&, const BlockRhythm& rhythm) {
    scanned.rhythms.push_back(rhythm);
  });
  lines.flush();
  if (console != nullptr) *console = host.console;
  return scanned;
}

inline Scanned scan(std::string_view music, const Staves& staves = {}) {
  return scanText(scoreText(music, staves));
}

}  // namespace kwt
