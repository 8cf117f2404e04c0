#include "score/system_rater.h"

#include <string>
#include <vector>

#include "harness.h"
#include "layout/plan.h"
#include "score/writing_pass.h"

// The optimiser rates thousands of layouts of one score; the rater must give for each what a whole writing
// pass gives, and say what it says.

namespace kwt {
namespace {

/// One staff over two pages, with slurs, ties and hairpins across bar lines, and changes of key, meter and
/// clef: what the pass carries from one system into the next.
std::string carriedState() {
  return scoreText(
      "c44 ( d e f | g2 t g4 ) a | b4 D< c d e D< | f0 /\n"
      "K+0+2 g4 a b c | d2 t d4 c | ( b a g f | e0 ) /\n"
      "c4 Dp d e f D< | g a b c | d e f g D< | a0 /\n"
      "m3/4/3/4 g4 a b | ( c d e | f ) g a | b2d /\n"
      "Cb c44 d e | f g a | Ct b c d | e2d /\n"
      "( c4 d e | f g a | b c d ) | c2d /\n",
      {.pages = 2, .systems = 8});
}

/// Moves of one bar between two systems, as the optimiser makes them, from a fixed seed; some are made and
/// taken back, so that layouts come again.
std::vector<std::vector<int>> trialBars(std::vector<int> bars, int trials) {
  std::vector<std::vector<int>> all;
  unsigned seed = 12345;
  const auto next = [&seed](int below) {
    seed = seed * 1103515245U + 12345U;
    return static_cast<int>((seed >> 16U) % static_cast<unsigned>(below));
  };
  const int systems = static_cast<int>(bars.size());
  while (static_cast<int>(all.size()) < trials) {
    const int giver = next(systems);
    const int taker = next(systems);
    if (giver == taker || bars[giver] < 2) continue;
    --bars[giver];
    ++bars[taker];
    all.push_back(bars);
    if (next(3) == 0) {
      ++bars[giver];
      --bars[taker];
    }
  }
  return all;
}

void expectSameAsWholePasses(const std::string& text, int trials) {
  const MeasuredText piece(text);
  const MeasuredScore& measured = piece.measured;
  MemoryHost knownHost;
  Console knownConsole(knownHost);
  MemoryHost plainHost;
  Console plainConsole(plainHost);
  LayoutPlanner planner(measured);
  SystemRater rater(measured.score, knownConsole);

  std::vector<int> first;
  for (const SystemLayout& system : planLayout(measured, {}, plainConsole).systems)
    first.push_back(system.barCount);
  for (const std::vector<int>& bars : trialBars(first, trials)) {
    const Layout layout = planner.plan(bars, knownConsole);
    const Layout plainLayout = planLayout(measured, bars, plainConsole);
    ASSERT_EQ(layout, plainLayout) << testing::PrintToString(bars);

    Transcript said;
    const std::vector<float> spacings = rater.rate(layout, said);
    plainConsole.startRecording();
    const std::vector<float> plainSpacings = rateSystems(measured.score, plainLayout, plainConsole);
    const Transcript plainSaid = plainConsole.takeRecording();
    ASSERT_EQ(spacings, plainSpacings) << testing::PrintToString(bars);
    ASSERT_EQ(said.logText(), plainSaid.logText()) << testing::PrintToString(bars);
  }
  EXPECT_EQ(knownHost.console, plainHost.console);
  EXPECT_GT(rater.systemsKnown(), rater.systemsWritten());
}

TEST(SystemRater, GivesWhatWholePassesGiveAndSaysWhatTheySay) {
  expectSameAsWholePasses(pianoScore(2, 8, 2), 60);
  expectSameAsWholePasses(carriedState(), 60);
}

TEST(SystemRater, WritesEachSystemOnceForAStateAndALayout) {
  MeasuredText piece(pianoScore(2, 8, 2));
  SystemRater rater(piece.measured.score, piece.console);
  LayoutPlanner planner(piece.measured);
  Transcript said;
  const std::vector<int> even(8, 4);
  rater.rate(planner.plan(even, piece.console), said);
  EXPECT_EQ(rater.systemsWritten(), 8);

  // The same layout again is known whole.
  rater.rate(planner.plan(even, piece.console), said);
  EXPECT_EQ(rater.systemsWritten(), 8);
  EXPECT_EQ(rater.systemsKnown(), 8);

  // A bar moved between the last two systems: the first six are known, the last two are not.
  rater.rate(planner.plan(std::vector<int>{4, 4, 4, 4, 4, 4, 5, 3}, piece.console), said);
  EXPECT_EQ(rater.systemsWritten(), 10);
  EXPECT_EQ(rater.systemsKnown(), 14);
}

}  // namespace
}  // namespace kwt
