#include "notation/scan_fixture.h"

namespace kwt {
namespace {

/// A score of two staves whose header numbers, clef line and path are given.
std::string twoStaves(std::string_view numbers, std::string_view clefs = "tb", std::string_view path = "./") {
  return concat(numbers, "\nupper\nlower\n", clefs, '\n', path, "\nc0 /\nc0 /\n");
}

// In order: staves, instruments, meter, printed meter, pickup, key, pages, systems, music size and
// indent, each meter as two numbers.
constexpr std::string_view kNumbers = "2 2 4 4 4 4 0 0 1 1 20 0";

void expectRefused(std::initializer_list<Case> cases) {
  for (const auto& [text, expected] : cases) {
    const Outcome outcome = compileText(text);
    EXPECT_EQ(outcome.status, 1) << text;
    EXPECT_THAT(outcome.error() + outcome.console(), HasSubstr(std::string(expected))) << text;
  }
}

TEST(Header, IsReadWhateverTheLinesItsNumbersStandOn) {
  const std::string music = "upper\nlower\ntbtt\n./\nc8 c2d /\nc8 c2d /\nc8 c2d /\nc8 c2d /\n";
  // 3.6 staves are taken as 4, and a pickup of half a quarter is 8 of the 48 units in a 3/4 bar.
  // Two instruments share the four staves: the first gets three and the last one.
  const Scanned oneLine = scanText("3.6 2 3 4 3 4 .5 -2 1 2 16 .1\n" + music);
  const Scanned spread = scanText("4\n2 3\n4\n3 4\n.5\n-2 1 2 16\n.1\n" + music);
  for (const Header& header : {oneLine.score.header, spread.score.header}) {
    EXPECT_EQ(countOf(header.clefs), 4);
    ASSERT_EQ(countOf(header.instruments), 2);
    EXPECT_EQ(header.instruments[0].staffCount, 3);
    EXPECT_EQ(header.instruments[1].staffCount, 1);
    EXPECT_EQ(header.barLength, 48);
    EXPECT_EQ(header.pickupLength, 8);
    EXPECT_EQ(header.key, -2);
    EXPECT_EQ(header.musicSize, 16);
    EXPECT_FLOAT_EQ(header.indent, 0.1F);
    EXPECT_EQ(header.instruments[0].name, "upper");
  }
}

TEST(Header, GivesTheStavesOfEachInstrumentAfterANegativeCount) {
  // The -2 is followed by one staff count for each of two instruments, 1 and 2. The backslashes of
  // the path become slashes.
  const Scanned scanned =
      scanText("3 -2 1 2 4 4 4 4 0 0 1 1 20 0\nflute\npiano\ntbt\n.\\out\\\nc0 /\nc0 /\nc0 /\n");
  const Header& header = scanned.score.header;
  ASSERT_EQ(countOf(header.instruments), 2);
  EXPECT_EQ(header.instruments[0].staffCount, 1);
  EXPECT_EQ(header.instruments[1].staffCount, 2);
  EXPECT_EQ(header.outputPath, "./out/");
}

// Some values sit right at the limit: 25 staves, one above 24, and an indent of exactly 1.
TEST(Header, RefusesNumbersOutOfRange) {
  expectRefused({
      {twoStaves("25 1 4 4 4 4 0 0 1 1 20 0"), "  In setup data, number of voices cannot exceed 24"},
      {twoStaves("2 3 4 4 4 4 0 0 1 1 20 0"), "In setup data, cannot have more instruments than staves"},
      {twoStaves("2 2 4 4 0 8 0 0 1 1 20 0"), "In setup data, with mtrnmp=0, mtrdnp must be <8"},
      {twoStaves("2 2 4 4 4 4 0 0 1 1 20 1"), "In setup data, fracindent must be <1"},
      {twoStaves("2 2 4 4 4 4 0 0 2 1 20 0"), " Error in input file: npages > nsyst"},
      {twoStaves("2 2 4 4 4 4 0 0 1 1 18 0"), "Musicsize must be 16, 20, 24, or 29"},
  });
}

TEST(Header, ShowsTheMusicSizeMessageAfterABlankOnTheConsoleOnly) {
  const Outcome outcome = compileText(twoStaves("2 2 4 4 4 4 0 0 1 1 21 .5"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.console(), testing::EndsWith("\n Musicsize must be 16, 20, 24, or 29\n"));
  EXPECT_THAT(outcome.log(), testing::EndsWith("\nMusicsize must be 16, 20, 24, or 29\n"));
}

// Every row also has the invalid denominator 5, yet shows another message, so the conversion to a
// length has to stay behind these checks.
TEST(Header, ChecksEverythingBeforeTheMeterDenominatorBecomesALength) {
  expectRefused({
      {twoStaves("2 2 4 5 4 4 0 0 2 1 20 0"), " Error in input file: npages > nsyst"},
      {twoStaves("2 2 4 5 4 4 0 0 1 1 21 0"), "Musicsize must be 16, 20, 24, or 29"},
      {twoStaves("2 2 4 5 4 4 0 0 1 1 20 0", "tx"),
       "line 4, bar 0, column 2: There should be a clef symbol here"},
      {twoStaves("2 2 4 5 4 4 0 0 1 1 20 0", "tb", "./out"), "line 5, bar 0, column 5: Last character"},
  });
}

// A negative instrument count does not lift the rules: no staff count may be 0, and the sum has to
// be the number of staves, so -1 1 is refused for two.
TEST(Header, RefusesWhatWouldLeaveNoScoreToSet) {
  expectRefused({
      {twoStaves("0 1 4 4 4 4 0 0 1 1 20 0"), "In setup data, number of voices must be at least 1"},
      {twoStaves("2 0 4 4 4 4 0 0 1 1 20 0"), "In setup data, there must be at least one instrument"},
      {twoStaves("2 -2 0 2 4 4 4 4 0 0 1 1 20 0"), "In setup data, every instrument must have a staff"},
      {"2 -1 1 4 4 4 4 0 0 1 1 20 0\nboth\ntb\n./\nc0 /\nc0 /\n",
       "the staves of the instruments must add up to nv"},
      {twoStaves("2 2 0 4 4 4 0 0 1 1 20 0"), "In setup data, mtrnum must be >0"},
      {twoStaves("2 2 4 5 4 4 0 0 1 1 20 0"), "You entered an invalid note-length value:"},
      {twoStaves("2 2 4 4 4 4 -1 0 1 1 20 0"), "In setup data, mtrnum0 cannot be negative"},
      {twoStaves("2 2 4 4 4 4 0 0 -1 1 20 0"), "In setup data, npages and nsyst cannot be <0"},
      {twoStaves("2 2 4 4 4 4 0 -10 1 1 20 0"), "key signature cannot have more than 9 sharps or flats"},
      {"2 2 4 4 4 4 0 0 1 1 20 0\nupper\n", "Input ends inside the setup data"},
  });
}

TEST(Header, MarksAFaultyClefLineOrPath) {
  expectRefused({
      {twoStaves(kNumbers, "tx"), "line 4, bar 0, column 2: There should be a clef symbol here"},
      {twoStaves(kNumbers, "tbt"), "line 4, bar 0, column 3: There should be a blank here"},
      {twoStaves(kNumbers, "tb", "./out"),
       R"(line 5, bar 0, column 5: Last character of pathname is not "/",":", or "\")"},
  });
}

TEST(Header, CountsTheLinesOfItsTexBlock) {
  const std::string text = concat("---\n\\def\\x{1}\n---\n", twoStaves(kNumbers, "t9"));
  expectRefused({
      {text, "line 7, bar 0, column 2: There should be a clef symbol here"},
      {concat("---\n\\def\\x{1}\n", kNumbers, '\n'), R"(You did not terminate type 0 TeX input with "---")"},
  });
  const Scanned scanned = scanText(concat("---\n\\def\\x{1}\n---\n", twoStaves(kNumbers)));
  EXPECT_THAT(scanned.score.header.texLines, ElementsAre("\\def\\x{1}"));
}

}  // namespace
}  // namespace kwt
