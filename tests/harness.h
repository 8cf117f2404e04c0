#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "layout/measure.h"
#include "support/console.h"
#include "support/memory_host.h"

// Runs small scores through the whole compiler, in memory.

namespace kwt {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// A header. As it stands: one treble staff in 4/4, one system on one page, size 20.
struct Staves {
  std::string clefs = "t";  // one for each staff, from the bottom
  int instruments = 0;      // 0: one for each staff
  std::string meter = "4 4 4 4";
  std::string pickup = "0";
  int key = 0;
  int pages = 1;
  int systems = 1;
  int size = 20;
  std::string indent = "0";
};

/// The text of a score. With one instrument the music starts on line 5.
std::string scoreText(std::string_view music, const Staves& staves = {});

/// What a run of the job "song" left behind.
struct Outcome {
  int status = 0;
  MemoryHost host;

  const std::string& console() const { return host.console; }

  /// Empty if the file was not written.
  std::string file(const std::string& path) const;
  std::string tex() const { return file("./song.tex"); }
  std::string log() const { return file("song.kwn"); }

  /// The TeX from the first bar on, with the "%" and line end taken out wherever a line ends in them.
  std::string barsTex() const;

  /// "line 5, bar 1, column 3: Illegal character" for the last marked-line display; empty if there was none.
  std::string error() const;
};

Outcome runOn(MemoryHost host, const std::vector<std::string>& arguments = {"song"});
Outcome compileText(std::string_view text, const std::vector<std::string>& arguments = {"song"});
Outcome compile(std::string_view music, const Staves& staves = {});

/// A row of a table: music, and a text that it must give.
struct Case {
  std::string_view music;
  std::string_view expected;
};

/// Each score compiles, and its `barsTex()` holds the text.
void expectMusic(std::initializer_list<Case> cases, const Staves& staves = {});

/// Each score fails with status 1, and its `error()`, or else its console, holds the text.
void expectFailures(std::initializer_list<Case> cases, const Staves& staves = {});

/// Sixteen bars for two staves in 3/4, with chords, accidentals, a grace, ornaments, slurs, beams and a rest
/// in a second voice, `times` times over, in `systems` systems on `pages` pages.
std::string pianoScore(int pages, int systems, int times = 1);

/// A score scanned and measured in memory, with the console that it spoke to.
struct MeasuredText {
  explicit MeasuredText(std::string_view text);

  MemoryHost host;
  Console console{host};
  MeasuredScore measured;
};

}  // namespace kwt
