/*
 * Builds scores as text, runs them through `run` on a host held in memory, and reads the outcome
 * back from that host's files and console. `compile` wraps music in a header with `scoreText`,
 * `compileText` stores it as song.kwt, and `runOn` does the run. The two table checkers compile
 * each row on a new host, so no row sees files of another.
 */
#include "harness.h"

#include <algorithm>
#include <sstream>

#include "input/source.h"
#include "run/run.h"
#include "support/numeric.h"
#include "support/text.h"

namespace kwt {

std::string scoreText(std::string_view music, const Staves& staves) {
  const int staffCount = countOf(staves.clefs);
  const int instruments = staves.instruments == 0 ? staffCount : staves.instruments;
  return concat(staffCount, ' ', instruments, ' ', staves.meter, ' ', staves.pickup, ' ', staves.key, ' ',
                staves.pages, ' ', staves.systems, ' ', staves.size, ' ', staves.indent, '\n',
                std::string(instruments, '\n'), staves.clefs, "\n./\n", music, '\n');
}

std::string Outcome::file(const std::string& path) const {
  const auto found = host.files.find(path);
  return found == host.files.end() ? "" : found->second;
}

std::string Outcome::barsTex() const {
  const std::string whole = tex();
  std::string joined;
  // Without a bar count comment `find` gives npos, the loop does not run and the result is empty.
  // "ab%\ncd" becomes "abcd": the inner step passes the "%", the loop's own step the line end.
  for (std::size_t i = whole.find("% Bar count"); i < whole.size(); ++i) {
    if (whole.compare(i, 2, "%\n") == 0) {
      ++i;
    } else {
      joined += whole[i];
    }
  }
  return joined;
}

std::string Outcome::error() const {
  constexpr std::string_view kHeading = " ERROR in line ";
  const std::size_t start = console().rfind(kHeading);
  if (start == std::string::npos) return {};

  std::istringstream display(console().substr(start + kHeading.size()));
  std::string line;
  std::string barWord;
  std::string bar;
  std::string message;
  std::string marker;
  // `line` keeps the comma that follows the number in the display, and `message` keeps its leading
  // blank, so neither is added below. The marker "   v" is 4 long and gives column 3, as the
  // display sets a blank before the line.
  display >> line >> barWord >> bar;
  std::getline(display, message);
  std::getline(display, marker);
  return concat("line ", line, " bar ", bar, ", column ", countOf(marker) - 1, ':', message);
}

Outcome runOn(MemoryHost host, const std::vector<std::string>& arguments) {
  const int status = run(arguments, host);
  return {status, std::move(host)};
}

Outcome compileText(std::string_view text, const std::vector<std::string>& arguments) {
  MemoryHost host;
  host.files["song.kwt"] = text;
  return runOn(std::move(host), arguments);
}

Outcome compile(std::string_view music, const Staves& staves) {
  return compileText(scoreText(music, staves));
}

void expectMusic(std::initializer_list<Case> cases, const Staves& staves) {
  for (const auto& [music, expected] : cases) {
    const Outcome outcome = compile(music, staves);
    EXPECT_EQ(outcome.status, 0) << music << '\n' << outcome.console();
    EXPECT_THAT(outcome.barsTex(), HasSubstr(std::string(expected))) << music;
  }
}

void expectFailures(std::initializer_list<Case> cases, const Staves& staves) {
  for (const auto& [music, expected] : cases) {
    const Outcome outcome = compile(music, staves);
    EXPECT_EQ(outcome.status, 1) << music;
    // A failure without a marked line leaves `error()` empty, so the console is searched as well.
    EXPECT_THAT(outcome.error() + outcome.console(), HasSubstr(std::string(expected))) << music;
  }
}

// A line of music holds four bars, the lower staff before the upper. The line that ends in "//" is
// followed by the other voice of its staff.
std::string pianoScore(int pages, int systems, int times) {
  constexpr std::string_view kMusic =
      "g23 zb a4 | b2d zd | c2d ze | b2d zd /\n"
      "d45 o. ( g84 a b c ) | d4 o. g- o. g o. | e4+ ( c8 d e f ) | g4 g- o. g o. /\n"
      "c24d | b2d | a4 b g | d24 c4 /\n"
      "c45 om ( d8 c b a ) | b4 ( c8 b a g ) | f4 ( g8 a b g ) | Gb a2d oT /\n"
      "b23d | a2d | c2d | b2d /\n"
      "d45 ( g84 a b c ) | d4 g- g | e4+ ( c8 d e f ) | g4 g- g /\n"
      "c24d | b2d | b4 c d | g2d- ? zb zd /\n"
      "r4 e44 f | g2 r4 | f2 d4 | rp //\n"
      "c45 ( d8 c b a ) | b4 ( c8 b a g ) | a4 om ( b8 a g f ) | g2d zb zd ? /\n";
  std::string text = concat("2 1 3 4 3 4 0 1 ", pages, ' ', systems, " 20 0.08\nPiano\nbt\n./\n");
  for (int time = 0; time < times; ++time) text += kMusic;
  return text;
}

// The lambda uses `host` and `console`, so both must stay declared before `measured`.
MeasuredText::MeasuredText(std::string_view text)
    : measured([&] {
        Source source("song.kwt", std::string(text), host, console);
        return scanAndMeasure(source, console, false);
      }()) {}

}  // namespace kwt
