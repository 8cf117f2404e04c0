/*
 * Checks what a whole run shows and leaves behind, whichever way it ends. Most tests compile a
 * short text on a host in memory and compare the console, the log and the written files. One wraps
 * that host to see how much of the console had appeared at the moments of reading and saving. The
 * last two pin the limits on the size of a score with one text at the limit and one just past it.
 */
#include "run/run.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "harness.h"
#include "support/text.h"

namespace kwt {
namespace {

constexpr std::string_view kBanner = "This is KWT, Version 1.00 , 26 dec 26";

/// `count` lines of text, each `width` characters wide.
std::string linesOf(int count, int width) {
  std::string text;
  for (int i = 0; i < count; ++i) append(text, std::string(width, 'x'), '\n');
  return text;
}

// A score of "x" fails at its header, so these lines must be out before the header is read. The
// console puts a blank before each line and the log does not.
TEST(Run, BannerAndInputFileOpenTheConsoleAndTheLog) {
  const Outcome outcome = compileText("x");
  const std::string opening = "Opening " + blankFilled("song.kwt", 47);
  EXPECT_THAT(outcome.console(), testing::StartsWith(concat(' ', kBanner, "\n ", opening, '\n')));
  EXPECT_THAT(outcome.log(), testing::StartsWith(concat(kBanner, '\n', opening, '\n')));
}

/// A host in memory that notes what the console showed when the score was read and when the files were
/// put in place.
struct WatchingHost final : Host {
  MemoryHost inner;
  std::string shownAtRead;
  std::string shownAtSave;

  bool exists(const std::string& path) override { return inner.exists(path); }
  // The console is noted before the call is passed on, so the copy holds just what was shown up to
  // that point. A second read would overwrite the first copy.
  std::optional<std::string> readFile(const std::string& path) override {
    shownAtRead = inner.console;
    return inner.readFile(path);
  }
  std::optional<std::string> replaceFiles(std::span<const OutputFile> files) override {
    shownAtSave = inner.console;
    return inner.replaceFiles(files);
  }
  std::string environmentVariable(const std::string& name) override {
    return inner.environmentVariable(name);
  }
  std::string readConsoleLine() override { return inner.readConsoleLine(); }
  void writeConsole(std::string_view text) override { inner.writeConsole(text); }
};

TEST(Run, ConsoleShowsEachLineAsTheRunGoesOn) {
  WatchingHost host;
  host.inner.files["song.kwt"] = scoreText("c4 d e f /\n");
  ASSERT_EQ(run(std::vector<std::string>{"-o", "song"}, host), 0) << host.inner.console;
  // Output held back until the end of the run would leave this copy empty or short.
  EXPECT_EQ(host.shownAtRead, concat(' ', kBanner, "\n Opening ", blankFilled("song.kwt", 47), '\n'));
  EXPECT_THAT(host.shownAtSave, HasSubstr(" Final bars/system:\n       1\n"));
  // Everything has been shown by the time the files are saved, and a successful save adds no
  // further line.
  EXPECT_EQ(host.shownAtSave, host.inner.console);
}

TEST(Run, HeaderThatIsNoNumberStopsTheRunWithTheLogWritten) {
  for (const auto& [text, message] : {std::pair{"x", " Found \"x\" instead of number\n"},
                                      {"1 1 4 4\n", " Input ends inside the setup data\n"}}) {
    const Outcome outcome = compileText(text);
    EXPECT_EQ(outcome.status, 1) << text;
    EXPECT_THAT(outcome.console(), testing::EndsWith(message));
    EXPECT_THAT(outcome.log(), HasSubstr(kBanner));
    // A failed run writes this file too, with the number set right in six columns.
    EXPECT_EQ(outcome.file("kwtaerr.dat"), "     0\n");
  }
}

// The score "x" stops the run at its header, before there is any music to write, so the results of
// an earlier run must survive unchanged.
TEST(Run, FailedRunLeavesEarlierOutputsWhole) {
  MemoryHost host;
  host.files["song.kwt"] = "x";
  host.files["./song.tex"] = "earlier";
  host.files["song.mid"] = "earlier";
  const Outcome outcome = runOn(host);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.tex(), "earlier");
  EXPECT_EQ(outcome.file("song.mid"), "earlier");
}

TEST(Run, FileThatCannotBeWrittenIsNamed) {
  MemoryHost host;
  host.files["song.kwt"] = "x";
  // The score would fail anyway, so the status proves little here; the message naming the file
  // does. The other file must still be written.
  host.unwritable = {"song.kwn"};
  const Outcome outcome = runOn(host);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.console(), HasSubstr(" Cannot write file song.kwn\n"));
  EXPECT_EQ(outcome.file("kwtaerr.dat"), "     0\n");
}

TEST(Run, SpareSlashAfterTheLastBlockIsDroppedInANormalRunOnly) {
  const std::string removing = R"( Removing last line of "<blank><blank>/")";
  const Outcome plain = compile("c44 d e f /");
  const Outcome spare = compile("c44 d e f /\n  /");
  ASSERT_EQ(spare.status, 0) << spare.console();
  EXPECT_THAT(spare.console(), HasSubstr(removing + '\n'));
  EXPECT_THAT(spare.log(), HasSubstr(" nlbuf:            6\n" + removing + '\n'));
  EXPECT_EQ(spare.barsTex(), plain.barsTex());

  // The line is dropped when it is exactly two blanks and a slash and the line before it already
  // ends its block. With one blank it does not match, and after "c44 d e f" the slash is the one
  // that closes the block.
  EXPECT_THAT(compile("c44 d e f /\n /").console(), Not(HasSubstr("Removing")));
  EXPECT_THAT(compile("c44 d e f\n  /").console(), Not(HasSubstr("Removing")));
  EXPECT_THAT(compileText(scoreText("c44 d e f /\n  /"), {"-o", "song"}).console(),
              Not(HasSubstr("Removing")));
}

TEST(Run, StavesThatTheInstrumentsDoNotAddUpToStopTheRunBeforeTheWritingPass) {
  // The header announces 3 staves and, with -2, two instruments whose staff counts follow as 1 and
  // 1. They add up to 2, not 3. The layout pass gets through, the run stops before the writing
  // pass, and the closing message goes to the console but not to the log.
  const Outcome outcome =
      compileText("3 -2 1 1 4 4 4 4 0 0 1 1 20 0\nA\nB\nbbt\n./\nIt90 c44 d e f /\nc4 d e f /\nc4 d e f /\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.console(), testing::EndsWith("  Bar 1\n Done with first pass\n\n Screwup!\n"));
  EXPECT_THAT(outcome.log(), testing::EndsWith("  Bar 1\n Done with first pass\n\n"));
}

TEST(Run, ScoreHoldsAtMost9599LinesThatAreNotComments) {
  const std::string tooMany = " Too many lines in input file\n";
  // The comment makes 9600 lines in the file, but 9599 count, which is still allowed. One more
  // line that counts is refused below.
  EXPECT_THAT(compileText("% a comment\n" + linesOf(9599, 1)).console(), Not(HasSubstr(tooMany)));

  const Outcome outcome = compileText(linesOf(9600, 1));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.console(), testing::EndsWith(tooMany));
  // The log line is the console line without its leading blank.
  EXPECT_THAT(outcome.log(), testing::EndsWith(tooMany.substr(1)));
}

TEST(Run, ScoreHoldsAtMost131072Characters) {
  const std::string tooMany = " Too many characters in file, stopping\n";
  // The text adds up to 1023 × 128 + 127 = 131071 characters, and the empty line takes one more,
  // which reaches the limit exactly. Line ends and the three trailing blanks are not counted;
  // either would push the score over it.
  EXPECT_THAT(compileText(linesOf(1023, 128) + std::string(127, 'x') + "   \n\n").console(),
              Not(HasSubstr(tooMany)));

  // Here 1024 × 128 = 131072 characters fill the limit, and the empty line after them goes past
  // it. Unlike the message about lines, this one stays out of the log.
  const Outcome outcome = compileText(linesOf(1024, 128) + "\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.console(), testing::EndsWith(tooMany));
  EXPECT_THAT(outcome.log(), Not(HasSubstr("Too many")));
}

}  // namespace
}  // namespace kwt
