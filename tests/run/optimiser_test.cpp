/*
 * Checks the optimiser from its arithmetic up to whole runs. The rating helpers are called
 * directly with small lists whose results can be worked out by hand. The other tests compile a
 * score with the optimiser switched on, by "-o" or from inside the score, and read its course from
 * the console, the log and the .tex file. Several of them count repeated lines, since the
 * optimiser runs the passes again for each rating.
 */
#include "run/optimiser.h"

#include "harness.h"
#include "support/transcript.h"

namespace kwt {
namespace {

// With n = 3 values, the sum S is 5 and the sum of squares Q is 9. The deviation over the mean is
// the root of n Q / S² - 1, here the root of 27 / 25 - 1 = 0.08, or about 0.28.
TEST(OptimiserRating, TheSpreadIsTheDeviationOverTheMean) {
  const Spread spread = spreadOf(std::vector<float>{2, 2, 1});
  EXPECT_FLOAT_EQ(spread.mean, 5.0F / 3);
  EXPECT_FLOAT_EQ(spread.deviation, std::sqrt(3.0F * 9 / 25 - 1));
}

TEST(OptimiserRating, EvenSystemsHaveNoSpreadAndNoneIsTheRootOfANegativeNumber) {
  EXPECT_EQ(spreadOf(std::vector<float>{3, 3, 3}).deviation, 0);
  // With two zeros S is 0, and the formula would divide 0 by 0. The result has to be a plain 0,
  // since a NaN would fail this comparison and the one below.
  EXPECT_EQ(spreadOf(std::vector<float>{0, 0}).deviation, 0);
  // Rounding can take n Q / S² just below 1.
  EXPECT_GE(spreadOf(std::vector<float>{0.1F, 0.1F, 0.1F}).deviation, 0);
}

TEST(OptimiserRating, SortsByExchangesSoEqualSystemsMayChangePlaces) {
  // Exchanging the first entry with the smallest turns 0, 1, 2 into 2, 1, 0, which leaves the
  // equal systems 0 and 1 in reversed order. A stable sort would give 2, 0, 1, so replacing the
  // method changes the order in which equal systems come.
  EXPECT_THAT(systemsBySpacing(std::vector<float>{2, 2, 1}), ElementsAre(2, 1, 0));
  EXPECT_THAT(systemsBySpacing(std::vector<float>{1, 3, 2}), ElementsAre(0, 2, 1));
}

/// Twelve bars of quarters and eighths, which the layout shares among three systems unevenly.
std::string unevenPiece() {
  std::string music;
  // Bars 0, 3, 6 and 9 hold eight eighths and the others four quarters. Each bar is a block of its
  // own, so tests can insert a command in front of a chosen bar.
  for (int bar = 0; bar < 12; ++bar) music += bar % 3 == 0 ? "c8 d e f g a b c /\n" : "c4 d e f /\n";
  return music;
}

// A single system has no neighbour to exchange bars with, so one rating is all there is: one
// iteration, one call, and the same bar count before and after.
TEST(Optimiser, ReportsOneSystemWithoutATrial) {
  const Outcome outcome = compileText(scoreText("c4 d e f /\n"), {"-o", "song"});
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.console(), HasSubstr(freeFormat("isysu=", 1) + "\n"));
  EXPECT_THAT(outcome.console(), HasSubstr(freeFormat("Optimum located, numit:", 1, ",  ncalls:", 1) + "\n"));
  EXPECT_THAT(outcome.console(), HasSubstr(" Percentage improvement:"));
  EXPECT_THAT(outcome.console(), Not(HasSubstr("Improved with")));
  EXPECT_THAT(outcome.log(), HasSubstr("Initial bars/system:\n       1\nFinal bars/system:\n       1\n"));
}

TEST(Optimiser, WithoutAnImprovementWritesWhatANormalRunWrites) {
  const std::string text = scoreText("c4 d e f /\ng4 a b c /\n");
  EXPECT_EQ(compileText(text, {"-o", "song"}).tex(), compileText(text).tex());
}

TEST(Optimiser, MovesABarWhenThatEvensTheSystems) {
  // Whole notes and then sixteenths: the layout fills the systems by width, which spaces them unevenly.
  std::string music;
  for (int bar = 0; bar < 6; ++bar) music += "c0 /\n";
  for (int bar = 0; bar < 6; ++bar) music += "c16 d e f g a b c d c b a g f e d /\n";
  const Outcome outcome = compileText(scoreText(music, {.systems = 3}), {"-o", "song"});
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  // The line has to reach both the console and the log, so both are searched for the same text.
  EXPECT_THAT(outcome.console(), HasSubstr("\n Improved with iup,idown,devnorm:"));
  EXPECT_THAT(outcome.log(), HasSubstr("\n Improved with iup,idown,devnorm:"));
  EXPECT_THAT(outcome.console(), HasSubstr(" Final error:"));
  EXPECT_FALSE(outcome.tex().empty());
}

TEST(Optimiser, KeepsAForcedLineBreakOnItsBar) {
  std::string music = unevenPiece();
  // The inner search finds the first bar's "c8" and the outer one starts just after it. The next
  // "c8" opens bar index 3, so the break stands before the fourth bar.
  music.insert(music.find("c8", music.find("c8") + 1), "L2 ");  // the fourth bar starts the second system
  const Outcome outcome = compileText(scoreText(music, {.systems = 3}), {"-o", "song"});
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.barsTex(), HasSubstr("% Bar count 4\n\\alaligne\n"));
  // With the option on the command line, the progress lines of a normal run stay off the console.
  EXPECT_THAT(outcome.console(), Not(HasSubstr("Starting second KWT pass")));
  EXPECT_THAT(outcome.console(), Not(HasSubstr("  Bar")));
}

// Here the option stands in the score itself, so the console opens with the first pass line of a
// normal run before the optimiser reports.
TEST(Optimiser, AnOptionInTheScoreRunsItWithoutAFirstIterationLine) {
  const Outcome outcome = compile("Ao c4 d e f /");
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.console(), HasSubstr(" Starting first KWT pass\n"));
  EXPECT_THAT(outcome.console(), HasSubstr(" Optimum located, numit:"));
  EXPECT_THAT(outcome.console(), Not(HasSubstr("Starting an iteration")));
}

/// How often `text` stands in `whole`.
int occurrences(const std::string& whole, const std::string& text) {
  int count = 0;
  // The search goes on behind each match, so overlapping matches count once: "aa" stands once in
  // "aaa". `text` must not be empty, as the search would then stay in place for ever.
  for (auto at = whole.find(text); at != std::string::npos; at = whole.find(text, at + text.size())) ++count;
  return count;
}

TEST(Optimiser, EveryRunOfEachPassSaysWhatItSays) {
  // Each rating runs the layout pass and then the writing pass, and so does the final run; both passes
  // read the MIDI command, each with its own line before the lines of the command's items.
  const std::string items = " #11946 In getmidi,durg:t\n #11946 In getmidi,durg: \n";
  const std::string layoutPass = " #11087 Calling getmidi from g1etnote\n" + items;
  const std::string writingPass = " #14928 Calling getmidi from getnote\n" + items;
  std::string music;
  for (int bar = 0; bar < 6; ++bar) music += "c0 /\n";
  for (int bar = 0; bar < 6; ++bar) music += "c16 d e f g a b c d c b a g f e d /\n";
  const Outcome outcome = compileText(scoreText("It90\n" + music, {.systems = 3}), {"-o", "song"});
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  const std::string& console = outcome.console();

  const std::size_t report = console.find(" Optimum located");
  // Without this stop, a missing report would leave the number below to be parsed from some
  // unrelated part of the console.
  ASSERT_NE(report, std::string::npos);
  // The 7 is the length of "ncalls:", and stoi skips the blanks that pad the number.
  const int ratings = std::stoi(console.substr(console.find("ncalls:", report) + 7));
  EXPECT_GT(occurrences(console, "Starting an iteration"), 1);
  EXPECT_EQ(occurrences(console, layoutPass), ratings + 1) << console;
  // The count is the same for the two texts joined as for the first alone, so every layout pass is
  // followed directly by its writing pass with nothing printed in between.
  EXPECT_EQ(occurrences(console, layoutPass + writingPass), ratings + 1);

  // An accepted layout is rated again at the start of the next iteration, and the final run comes last.
  EXPECT_THAT(console, HasSubstr("\n Starting an iteration\n" + layoutPass));
  EXPECT_THAT(console, testing::EndsWith("\n" + layoutPass + writingPass));
  EXPECT_EQ(occurrences(outcome.log(), "nlbuf: "), occurrences(console, "Starting an iteration"));
}

// The include file holds nothing but a comment and still rules the optimiser out. The refusal
// comes after the second echo, so the file has been opened twice by then, and `isysu=` has been
// shown.
TEST(Optimiser, EchoesTheGlobalIncludeFileAgainBeforeRefusingIt) {
  MemoryHost host;
  host.environment["KWTMODDIR"] = "mods/";
  host.files["mods/kwt.mod"] = "% a comment\n";
  host.files["song.kwt"] = scoreText(unevenPiece(), {.systems = 3});
  const Outcome outcome = runOn(std::move(host), {"-o", "song"});
  EXPECT_EQ(outcome.status, 1);
  const std::string echo = " Opening global include file mods/kwt.mod\n";
  EXPECT_EQ(occurrences(outcome.console(), echo), 2) << outcome.console();
  EXPECT_THAT(outcome.console(), HasSubstr(" isysu="));
  EXPECT_THAT(outcome.console(), testing::EndsWith(" Sorry, cannot optimize if there is a kwt.mod file\n"));
  EXPECT_LT(outcome.console().rfind(echo), outcome.console().rfind(" Sorry"));
}

// The score is rated more than once, but the text of a named include is put into the score a
// single time. Its opening and closing lines must therefore not multiply with the ratings.
TEST(Optimiser, SaysANamedIncludeOnceAsItIsInsertedOnce) {
  MemoryHost host;
  host.files["defs.kwt"] = "% a comment\n";
  host.files["song.kwt"] = scoreText("ARdefs.kwt\n" + unevenPiece(), {.systems = 3});
  const Outcome outcome = runOn(std::move(host), {"-o", "song"});
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_EQ(occurrences(outcome.console(), " Opening normal include file defs.kwt"), 1);
  EXPECT_EQ(occurrences(outcome.log(), "Closing defs.kwt"), 1);
  EXPECT_THAT(outcome.console(), HasSubstr(" Optimum located"));
}

TEST(Optimiser, RefusesAPieceWithoutAPageCount) {
  Staves staves;
  // With 0 pages the next header number means bars per system, so this asks for two bars in each
  // system and leaves the optimiser without a fixed number of systems.
  staves.pages = 0;
  staves.systems = 2;
  const Outcome outcome = compileText(scoreText(unevenPiece(), staves), {"-o", "song"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.console(), HasSubstr("Sorry, must have npages>0 for optimization."));
}

}  // namespace
}  // namespace kwt
