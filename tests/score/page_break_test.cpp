#include "harness.h"
#include "score/score_writer.h"

namespace kwt {
namespace {

TEST(PageBreak, WritesExtraSpaceInTheCharactersItNeeds) {
  EXPECT_EQ(extraSpaceText(12.5F), "12.5");
  EXPECT_EQ(extraSpaceText(3), "3.0");
  EXPECT_EQ(extraSpaceText(-2.5F), "-2.5");
  EXPECT_EQ(extraSpaceText(-12), "-12.0");
}

TEST(PageBreak, TheBottomGlueIsHalfTheTopGlue) {
  EXPECT_EQ(bottomGlueText(10), "5.0");
  EXPECT_EQ(bottomGlueText(30), "15.0");
}

// A short system of two bars; a coda asked for before its line ends shares the line.
constexpr std::string_view kShortSystemAndCoda = "c4 d e f /\nL2S.6 g4 a b c /\ng4 a b c /\n";

TEST(PageBreak, ACodaInsideASystemCanHideItsBarNumber) {
  Staves staves;
  staves.systems = 2;
  const Outcome outcome = compile(concat(kShortSystemAndCoda, "LC.35n g4 a b c /"), staves);
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.barsTex(), HasSubstr("% Bar count 4\n\\endpiece}\\advance\\barno2\n\\nobarno\n"
                                           "\\hfill\\vbox{\\hsize=.35\\hsize\\contpiece\n"));
}

TEST(PageBreak, AMovementClosesAnOpenCodaBox) {
  Staves staves;
  staves.systems = 3;
  const Outcome outcome = compile(concat(kShortSystemAndCoda, "LC.5 g4 a b c /\nL3M+3 c4 d e f /"), staves);
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.barsTex(),
              HasSubstr("% Bar count 5\n\\Endpiece}}\\newmovement301\\let\\stoppiece\\holdstop"
                        "\\vskip3\\internote\\setname1{}\\generalmeter{\\meterfrac{4}{4}}"
                        "\\contpiece\n\\pnotes"));
}

int braceBalance(std::string_view text) {
  int balance = 0;
  for (const char c : text) balance += c == '{' ? 1 : c == '}' ? -1 : 0;
  return balance;
}

// The page ends with the short system, so the box closes there, once, and the next page goes on with a
// plain line break.
TEST(PageBreak, AShortSystemThatEndsAPageIsClosedThereOnce) {
  Staves staves;
  staves.systems = 4;
  staves.pages = 2;
  const Outcome outcome = compile("Av c4 d e f /\nL2S.6 g4 a b c /\nc4 d e f /\nc4 d e f /", staves);
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_EQ(braceBalance(outcome.tex()), 0);
  const std::string music = outcome.barsTex();
  EXPECT_THAT(music, HasSubstr("\\endpiece}}\\advance\\barno1\n\\vskip"));
  EXPECT_THAT(music, HasSubstr("\\eject\\interstaff{"));
  EXPECT_THAT(music, HasSubstr("}\\contpiece\n\\makeatletter\\fil@begin\\makeatother\n"));
  EXPECT_THAT(music, Not(HasSubstr("\\stoppiece}}")));
}

// A key or meter change at the next page's start ends the old page's last line inside the box; the box is
// closed after it, in either form of page, and the new page is set in the new key again, outside it.
TEST(PageBreak, AShortSystemThatEndsAPageIsClosedThereBeforeAKeyOrMeterChange) {
  Staves staves;
  staves.systems = 4;
  staves.pages = 2;
  for (const std::string_view fill : {"", "Av "}) {
    for (const std::string_view change : {"K+0+2 c4 d e f /\nc4 d e f /", "m3434 c4 d e /\nc4 d e /"}) {
      const std::string music = concat(fill, "c4 d e f /\nL2S.6 g4 a b c /\n", change);
      const Outcome outcome = compile(music, staves);
      ASSERT_EQ(outcome.status, 0) << music << '\n' << outcome.console();
      EXPECT_EQ(braceBalance(outcome.tex()), 0) << music;
      const std::string bars = outcome.barsTex();
      EXPECT_THAT(bars, HasSubstr("}}\\advance\\barno1\n")) << music;
      EXPECT_THAT(bars, Not(HasSubstr("\\stoppiece}}"))) << music;
      EXPECT_THAT(bars, Not(HasSubstr("\\endpiece}}"))) << music;
      if (change.starts_with('K')) {
        EXPECT_THAT(bars, HasSubstr("\\advance\\barno1\n\\generalsignature{2}"));
      }
    }
  }
}

// The piece ends while no box is open: a request that waited past a page start and a key change, and boxes
// that a movement change has closed. The last bar line closes no group.
TEST(PageBreak, ThePieceEndClosesOnlyAnOpenBox) {
  Staves staves;
  staves.systems = 3;
  staves.pages = 2;
  for (const std::string& music : {std::string("Av c4 d e f /\nL2S.6 g4 a b c /\nK+0+1 c4 d e f /"),
                                   concat(kShortSystemAndCoda, "L3M c4 d e f /"),
                                   concat(kShortSystemAndCoda, "LC.5 g4 a b c /\nL3M c4 d e f /")}) {
    const Outcome outcome = compile(music, staves);
    ASSERT_EQ(outcome.status, 0) << music << '\n' << outcome.console();
    EXPECT_EQ(braceBalance(outcome.tex()), 0) << music;
  }
}

}  // namespace
}  // namespace kwt
