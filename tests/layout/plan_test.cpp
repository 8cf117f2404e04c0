#include "layout/plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "layout/spacing_law.h"
#include "support/memory_host.h"

namespace kwt {
namespace {

using testing::ElementsAre;

/// Eight eighths: 16 skips in one category, the closest notes an eighth apart.
BarWidth eightEighths() {
  return {.skips = 16, .categories = {{8, 1, 8}}, .shortestStep = 8};
}

/// A piece of treble staves at size 20 on the standard page, its bars already measured.
struct Piece {
  explicit Piece(int barCount, int pages = 1, int systems = 1, int staves = 1) {
    Score& score = measured.score;
    score.header.clefs.assign(staves, Clef::treble);
    score.settings.pageCount = pages;
    score.settings.systemCount = systems;
    score.settings.musicSize = 20;
    measured.bars.assign(barCount, eightEighths());
  }

  Settings& settings() { return measured.score.settings; }

  void breakLine(int bar, int system, std::optional<int> page = std::nullopt) {
    settings().lineBreaks.push_back({.bar = bar, .system = system, .staffCount = 1, .page = page});
  }

  Layout plan(std::vector<int> barsPerSystem = {}) {
    MemoryHost host;
    Console console(host);
    Layout layout = planLayout(measured, barsPerSystem, console);
    console.flush();
    messages = host.console;
    return layout;
  }

  /// The console text of the error that stops the plan; the message of an input error.
  std::string failure() const {
    MemoryHost host;
    Console console(host);
    try {
      planLayout(measured, {}, console);
    } catch (const InputError& error) {
      return error.message;
    } catch (const FatalError& error) {
      console.add(error.lines);
    }
    console.flush();
    return host.console;
  }

  std::vector<int> barCounts() {
    std::vector<int> counts;
    for (const SystemLayout& system : plan().systems) counts.push_back(system.barCount);
    return counts;
  }

  MeasuredScore measured;
  std::string messages;
};

TEST(PlanTest, SystemThatFitsKeepsThePlainLaw) {
  // 524 points, less the clef, the first meter, the final bar line and four bar lines: 485.5 points for 68
  // skips, so an eighth gets 14.3 points, well above the 7.8 of the minimum space.
  const Layout layout = Piece(4).plan();
  ASSERT_EQ(layout.systems.size(), 1);
  const SystemLayout& system = layout.systems[0];
  EXPECT_EQ(system.firstBar, 0);
  EXPECT_EQ(system.barCount, 4);
  EXPECT_EQ(system.exponent, 0);
  EXPECT_EQ(system.exponentScale, 1);
  EXPECT_EQ(system.noteSkips, 64);
  EXPECT_EQ(system.fixedWidth, 1.845F);
  EXPECT_EQ(system.pointsPerSkip, 7.13971F);
  EXPECT_EQ(system.indent, 0);
  EXPECT_EQ(layout.barSkip, 1);
  EXPECT_EQ(layout.headWidth, 6);
}

TEST(PlanTest, NoteSkipsLeaveOutTheBarLineSpaceOfEachBarAsItWasRead) {
  // "Aa3" after the second bar: the first two bars were measured with bar-line spaces of 1.
  Piece piece(4);
  piece.settings().barSkip = 3;
  for (int bar = 2; bar < 4; ++bar) piece.measured.bars[bar].barSkip = 3;
  EXPECT_EQ(piece.plan().systems[0].noteSkips, 64);
}

TEST(PlanTest, PageOfOneSystemSpreadsItsHeight) {
  // 148 staff spaces of text height, 4 of them for the staff: glue 0.75 takes 144.
  const Layout layout = Piece(4).plan();
  ASSERT_EQ(layout.pages.size(), 1);
  EXPECT_EQ(layout.pages[0].systemCount, 1);
  EXPECT_FLOAT_EQ(layout.pages[0].topGlue, 96);
  EXPECT_NEAR(layout.pages[0].staffDistance, 212.346, 0.001);
}

TEST(PlanTest, TitleLinesTakeRoomOnTheFirstPage) {
  Piece piece(4);
  piece.settings().titleLines = kTitleLine;
  // 4.2 staff spaces of title and 0.8 of glue weight, without a composer line: x = 139.8 / 1.55.
  EXPECT_NEAR(piece.plan().pages[0].topGlue, 0.5 * 139.8 / 1.55, 0.001);
}

TEST(PlanTest, FiguresAndHeadingTakeRoom) {
  Piece figured(4);
  figured.settings().hasFigures = true;
  const Layout layout = figured.plan();
  EXPECT_TRUE(layout.hasFigures);
  EXPECT_NEAR(layout.pages[0].topGlue, 0.5 * (144 - 5.7) / 0.75, 0.001);

  Piece headed(4);
  headed.settings().hasHeading = true;
  EXPECT_NEAR(headed.plan().pages[0].topGlue, 0.5 * (144 - 5) / 0.75, 0.001);
}

TEST(PlanTest, CrowdedSystemGetsTheMostExponent) {
  Piece piece(40);
  piece.measured.bars.assign(40, {.skips = 22.6274F, .categories = {{4, 1, 16}}, .shortestStep = 4});
  const SystemLayout system = piece.plan().systems[0];
  EXPECT_EQ(system.exponent, 0.9F);
  EXPECT_EQ(system.exponentScale, 1.366F);  // the square root of 2, to the power 0.9
  EXPECT_EQ(system.noteSkips, 905.1F);      // every step is as long as the longest, so keeps its space
}

TEST(PlanTest, ExponentGivesTheShortestStepTheMinimumSpace) {
  // A quarter, two eighths, four sixteenths and a quarter in each of seven bars.
  Piece piece(7);
  piece.measured.bars.assign(
      7, {.skips = 15.3137F, .categories = {{16, 1, 2}, {8, 1, 2}, {4, 1, 4}}, .shortestStep = 4});
  const SystemLayout system = piece.plan().systems[0];
  EXPECT_GT(system.exponent, 0);
  EXPECT_LT(system.exponent, 0.9F);
  const SpacingLaw law{system.exponent, system.exponentScale};
  EXPECT_NEAR(system.pointsPerSkip * law.skips(4), 7.8, 0.01);
}

TEST(PlanTest, MinimumSpaceHoldsFromTheSystemOfItsBar) {
  Piece piece(9, 1, 3);
  piece.measured.bars[4].extras.minimumSpace = 3;
  const Layout layout = piece.plan();
  ASSERT_EQ(layout.systems.size(), 3);
  EXPECT_EQ(layout.systems[0].exponent, 0);
  EXPECT_GT(layout.systems[1].exponent, 0);
  EXPECT_GT(layout.systems[2].exponent, 0);
}

TEST(PlanTest, PageCountZeroChoosesSystemsAndPages) {
  Piece piece(20, 0, 4, 2);
  const Layout layout = piece.plan();
  EXPECT_EQ(layout.systems.size(), 5);
  ASSERT_EQ(layout.pages.size(), 1);
  EXPECT_EQ(layout.pages[0].systemCount, 5);
  EXPECT_THAT(piece.barCounts(), ElementsAre(4, 4, 4, 4, 4));
}

TEST(PlanTest, FirstPagesTakeOneSystemFewer) {
  const Layout layout = Piece(10, 3, 10).plan();
  ASSERT_EQ(layout.pages.size(), 3);
  EXPECT_EQ(layout.pages[0].systemCount, 3);
  EXPECT_EQ(layout.pages[1].systemCount, 3);
  EXPECT_EQ(layout.pages[2].systemCount, 4);
}

TEST(PlanTest, ForcedLineBreakEndsTheSystemBeforeIt) {
  Piece piece(9, 1, 3);
  piece.breakLine(5, 2);
  EXPECT_THAT(piece.barCounts(), ElementsAre(2, 3, 4));
}

TEST(PlanTest, EveryLaterSystemKeepsABar) {
  // Two narrow bars and a wide one: the first system would take both narrow bars, and leave the last
  // system none.
  Piece piece(3, 1, 3);
  piece.measured.bars[2].skips = 30;
  EXPECT_THAT(piece.barCounts(), ElementsAre(1, 1, 1));
}

TEST(PlanTest, GivenBarsReplaceTheChoice) {
  Piece piece(9, 1, 3);
  const Layout layout = piece.plan({2, 3, 4});
  EXPECT_EQ(layout.systems[1].firstBar, 2);
  EXPECT_EQ(layout.systems[2].firstBar, 5);
  EXPECT_EQ(layout.systems[2].barCount, 4);
}

TEST(PlanTest, KeyChangeTakesRoomForTheWiderOfTheTwoKeys) {
  Piece plain(8, 1, 2);
  plain.settings().key = 2;
  Piece changed = plain;
  changed.settings().keyChanges = {{.barsBefore = 2, .key = -3}, {.barsBefore = 6, .key = 0}};
  const Layout before = plain.plan();
  const Layout after = changed.plan();
  // Two sharps to three flats cancels two and writes three: five accidentals, in units of the size.
  EXPECT_NEAR(after.systems[0].fixedWidth - before.systems[0].fixedWidth, 5 * 0.28, 0.001);
  // The second system starts in three flats, and cancels them for the key of no accidentals.
  EXPECT_NEAR(after.systems[1].fixedWidth - before.systems[1].fixedWidth, (3 - 2) * 0.28 + 3 * 0.28, 0.001);
}

TEST(PlanTest, StaffFactorsOfTheFirstAndLaterPages) {
  Piece piece(6, 3, 6, 2);
  const float plain = piece.plan().pages[1].staffDistance;
  piece.settings().firstPageStaffFactor = 1.2F;
  piece.settings().staffFactor = 0.9F;
  const Layout layout = piece.plan();
  EXPECT_FLOAT_EQ(layout.pages[0].staffDistance, 1.2F * plain);
  EXPECT_FLOAT_EQ(layout.pages[1].staffDistance, 0.9F * plain);
  EXPECT_FLOAT_EQ(layout.pages[2].staffDistance, 0.9F * plain);
}

TEST(PlanTest, FailedExponentFallsBackToThePlainLaw) {
  // Bars wider than their categories account for: the bent law cannot give the shortest step its minimum
  // space, and the search for the exponent leaves 0 to 1.
  Piece piece(8);
  piece.measured.bars.assign(8, {.skips = 10, .categories = {{4, 1, 2}, {16, 1, 1}}, .shortestStep = 4});
  const SystemLayout system = piece.plan().systems[0];
  EXPECT_EQ(piece.messages, " Error in findeonk.  Please send source to Dr. Kip\n");
  EXPECT_EQ(system.exponent, 0);
  EXPECT_EQ(system.exponentScale, 1);
}

struct FailureCase {
  std::string name;
  Piece piece;
  std::string expected;
};

Piece withBreaks(Piece piece, const std::vector<LineBreak>& breaks) {
  piece.settings().lineBreaks = breaks;
  return piece;
}

Piece withPageHeight(Piece piece, float width, float height) {
  piece.settings().page = {width, height};
  return piece;
}

TEST(PlanTest, PiecesThatCannotBeLaidOut) {
  const std::vector<FailureCase> cases = {
      {"bars per system 0", Piece(4, 0, 0), " When npages=0, must set nsyst=bars/syst, not 0\n"},
      {"no bar", Piece(0, 0, 2), "\n There are no bars in the input.\n"},
      {"more systems than bars", Piece(2, 1, 3),
       "\n nsyst,ibarcnt:           3           2\n There are more systems than bars.\n"},
      {"line break past the last system", withBreaks(Piece(8, 0, 4), {{.bar = 4, .system = 2}}),
       "Forced line break at line num > nsyst!"},
      {"system without a bar before a break", withBreaks(Piece(8, 1, 4), {{.bar = 1, .system = 2}}),
       "Forced line break leaves a system without a bar!"},
      {"system without a bar after a break", withBreaks(Piece(8, 1, 4), {{.bar = 7, .system = 2}}),
       "Forced line break leaves a system without a bar!"},
      {"first page", withBreaks(Piece(8, 2, 4), {{.bar = 2, .system = 1, .page = 0}}),
       "Forced page break numbers must increase!"},
      {"page without a system", withBreaks(Piece(8, 3, 4), {{.bar = 2, .system = 1, .page = 2}}),
       "Forced page break leaves a page without a system!"},
      {"too low a page", withPageHeight(Piece(4), 524, 10), "\n Page 1 has no room for its systems.\n"},
      {"too narrow a line", withPageHeight(Piece(4), 30, 740), "\n System 1 has no room for its notes.\n"},
  };
  for (const FailureCase& failure : cases) {
    EXPECT_EQ(failure.piece.failure(), failure.expected) << failure.name;
  }
}

}  // namespace
}  // namespace kwt
