#include "support/console.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "harness.h"

namespace kwt {
namespace {

TEST(Console, FreeFormatJoinsTextsAndSetsOffNumbers) {
  // Each number fills twelve columns, so 3 follows eleven blanks and -12 follows nine. A text gets
  // a blank before it at the start of the line or after a number, while neighbouring texts join
  // directly.
  EXPECT_EQ(freeFormat("line ", 3, " but", " on"), " line            3  but on");
  EXPECT_EQ(freeFormat(-12, 7), "         -12           7");
  EXPECT_EQ(freeFormat(), "");
}

TEST(Console, ReportHasABlankBeforeItOnTheConsoleOnly) {
  MemoryHost host;
  Console console(host);
  // The empty call in the middle yields a bare newline on both sides, without the leading blank;
  // trailing blanks of a text survive.
  console.report("Opening song.kwt  ").printAndLog().say("nlbuf: ", 12);
  console.flush();
  EXPECT_EQ(host.console, " Opening song.kwt  \n\n nlbuf:           12\n");
  EXPECT_EQ(console.logText(), "Opening song.kwt  \n\n");
}

TEST(Console, QuestionShowsWhatWasSaidAndTheEndOfInputIsAnEmptyAnswer) {
  MemoryHost host;
  host.answers = {"song"};
  Console console(host);
  console.say("Name?");
  EXPECT_EQ(console.ask(), "song");
  EXPECT_EQ(host.console, " Name?\n");
  EXPECT_EQ(console.ask(), "");
}

/// A host that keeps each piece of console text apart, as it was handed over.
struct PieceHost final : Host {
  std::vector<std::string> pieces;

  bool exists(const std::string&) override { return false; }
  std::optional<std::string> readFile(const std::string&) override { return std::nullopt; }
  std::optional<std::string> replaceFiles(std::span<const OutputFile>) override { return std::nullopt; }
  std::string environmentVariable(const std::string&) override { return {}; }
  std::string readConsoleLine() override { return {}; }
  // The view is copied into a string of its own, so a piece stays valid after the caller's buffer
  // is reused.
  void writeConsole(std::string_view text) override { pieces.emplace_back(text); }
};

TEST(Console, EachLineAndProgressItemGoesOutWhenItIsSaid) {
  PieceHost host;
  Console console(host);
  console.report("Opening song.kwt");
  EXPECT_THAT(host.pieces, ElementsAre(" Opening song.kwt\n"));
  console.startProgress();
  console.showBar(1);
  console.showBar(2);
  console.log("only in the log");
  console.add(Transcript().say("Done").log("Done"));
  EXPECT_THAT(host.pieces, ElementsAre(" Opening song.kwt\n", "\n", "  Bar 1", "  Bar 2", " Done\n"));
  // Everything has gone out already, so flushing must not add a sixth piece.
  console.flush();
  EXPECT_EQ(host.pieces.size(), 5U);
}

TEST(Console, RecordingKeepsWhatWasSaidOnBothToSayItAgain) {
  MemoryHost host;
  Console console(host);
  console.report("before");
  console.startRecording();
  console.say("#1 on the console").log("in the log");
  // Recording does not hold text back: the line appears once when said and again when the
  // transcript is added. "before" and "after" fall outside the recorded stretch and are not
  // repeated.
  const Transcript recorded = console.takeRecording();
  console.report("after").add(recorded);
  EXPECT_EQ(host.console, " before\n #1 on the console\n after\n #1 on the console\n");
  EXPECT_EQ(console.logText(), "before\nin the log\nafter\nin the log\n");
}

TEST(Console, ProgressWrapsBeforeColumn80) {
  MemoryHost host;
  Console console(host);
  console.startProgress();
  for (int bar = 1; bar <= 12; ++bar) console.showBar(bar);
  console.flush();
  // Bar 11 ends in column 79 and stays; bar 12 would end in column 87.
  EXPECT_EQ(host.console,
            "\n  Bar 1  Bar 2  Bar 3  Bar 4  Bar 5  Bar 6  Bar 7  Bar 8  Bar 9  Bar 10  Bar 11\n  Bar 12");
  EXPECT_EQ(console.logText(), host.console);
}

}  // namespace
}  // namespace kwt
