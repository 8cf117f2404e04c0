#include "run/optimiser.h"

#include "harness.h"
#include "support/transcript.h"

namespace kwt {
namespace {

TEST(OptimiserRating, TheSpreadIsTheDeviationOverTheMean) {
  const Spread spread = spreadOf(std::vector<float>{2, 2, 1});
  EXPECT_FLOAT_EQ(spread.mean, 5.0F / 3);
  EXPECT_FLOAT_EQ(spread.deviation, std::sqrt(3.0F * 9 / 25 - 1));
}

TEST(OptimiserRating, EvenSystemsHaveNoSpreadAndNoneIsTheRootOfANegativeNumber) {
  EXPECT_EQ(spreadOf(std::vector<float>{3, 3, 3}).deviation, 0);
  EXPECT_EQ(spreadOf(std::vector<float>{0, 0}).deviation, 0);
  // Rounding can take n Q / S² just below 1.
  EXPECT_GE(spreadOf(std::vector<float>{0.1F, 0.1F, 0.1F}).deviation, 0);
}

TEST(OptimiserRating, SortsByExchangesSoEqualSystemsMayChangePlaces) {
  EXPECT_THAT(systemsBySpacing(std::vector<float>{2, 2, 1}), ElementsAre(2, 1, 0));
  EXPECT_THAT(systemsBySpacing(std::vector<float>{1, 3, 2}), ElementsAre(0, 2, 1));
}

/// Twelve bars of quarters and eighths, which the layout shares among three systems unevenly.
std::string unevenPiece() {
  std::string music;
  for (int bar = 0; bar < 12; ++bar) music += bar % 3 == 0 ? "c8 d e f g a b c /\n" : "c4 d e f /\n";
  return music;
}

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
  EXPECT_THAT(outcome.console(), HasSubstr("\n Improved with iup,idown,devnorm:"));
  EXPECT_THAT(outcome.log(), HasSubstr("\n Improved with iup,idown,devnorm:"));
  EXPECT_THAT(outcome.console(), HasSubstr(" Final error:"));
  EXPECT_FALSE(outcome.tex().empty());
}

TEST(Optimiser, KeepsAForcedLineBreakOnItsBar) {
  std::string music = unevenPiece();
  music.insert(music.find("c8", music.find("c8") + 1), "L2 ");  // the fourth bar starts the second system
  const Outcome outcome = compileText(scoreText(music, {.systems = 3}), {"-o", "song"});
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.barsTex(), HasSubstr("% Bar count 4\n\\alaligne\n"));
  EXPECT_THAT(outcome.console(), Not(HasSubstr("Starting second KWT pass")));
  EXPECT_THAT(outcome.console(), Not(HasSubstr("  Bar")));
}

TEST(Optimiser, AnOptionInTheScoreRunsItWithoutAFirstIterationLine) {
  const Outcome outcome = compile("Ao c4 d e f /");
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.console(), HasSubstr(" Starting first KWT pass\n"));
  EXPECT_THAT(outcome.console(), HasSubstr(" Optimum located, numit:"));
  EXPECT_THAT(outcome.console(), Not(HasSubstr("Starting an iteration")));
}

TEST(Optimiser, RefusesAPieceWithoutAPageCount) {
  Staves staves;
  staves.pages = 0;
  staves.systems = 2;
  const Outcome outcome = compileText(scoreText(unevenPiece(), staves), {"-o", "song"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.console(), HasSubstr("Sorry, must have npages>0 for optimization."));
}

}  // namespace
}  // namespace kwt
