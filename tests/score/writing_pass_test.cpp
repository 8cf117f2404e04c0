#include "harness.h"

// Whole small scores, for the texts that stand between the bars.

namespace kwt {
namespace {

TEST(WritingPass, CountsTheBarsInComments) {
  std::string tenBars;
  for (int bar = 0; bar < 10; ++bar) tenBars += "c4 d e f /\n";
  const Outcome outcome = compile(tenBars);
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.music(), HasSubstr("% Bar count 1\n"));
  EXPECT_THAT(outcome.music(), HasSubstr("% Bar count 9\n"));
  EXPECT_THAT(outcome.music(), HasSubstr("% Bar count 10\n"));
}

TEST(WritingPass, APickupIsBarZero) {
  Staves staves;
  staves.pickup = "1";
  const Outcome outcome = compile("c4 d4 e f g /", staves);
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.tex(),
              HasSubstr("\\startmuflex\\startpiece\\addspace\\afterruleskip%\n\\advance\\barno by -1\n"));
  EXPECT_THAT(outcome.music(), HasSubstr("% Bar count 0\n"));
  EXPECT_THAT(outcome.music(), HasSubstr("% Bar count 1\n"));
}

TEST(WritingPass, DrawsTheBarSignsOfTheFirstNote) {
  expectMusic({
      {"c4 d e f Rl g a b c /", "% Bar count 2\n\\setleftrepeat\n\\xbar\n"},
      {"c4 d e f Rr g a b c /", "% Bar count 2\n\\setrightrepeat\n\\xbar\n"},
      {"c4 d e f Rlr g a b c /", "% Bar count 2\n\\setleftrightrepeat\n\\xbar\n"},
      {"c4 d e f Rd g a b c /", "% Bar count 2\n\\setdoublebar\n\\xbar\n"},
      {"c4 d e f RD g a b c /", "% Bar count 2\n\\setdoubleBAR\n\\xbar\n"},
      {"c4 d e f Rz g a b c /", "% Bar count 2\n\\setzalaligne\n\\xbar\n"},
  });
}

TEST(WritingPass, DrawsTheSignThatEndedTheBlockBefore) {
  expectMusic({
      {"c4 d e f Rd /\ng4 a b c /", "% Bar count 2\n\\setdoublebar\n\\xbar\n"},
      {"c4 d e f Rb /\ng4 a b c /", "% Bar count 2\n\\xbar\n"},
  });
}

TEST(WritingPass, ClosesThePieceWithTheLastBlocksSign) {
  expectMusic({
      {"c4 d e f /", "\\Endpiece\\"},
      {"c4 d e f Rr /", "\\setrightrepeat\\endpiece\\"},
      {"c4 d e f Rd /", "\\setdoublebar\\endpiece\\"},
      {"c4 d e f Rz /", "\\setzalaligne\\Endpiece\\"},
  });
  const Outcome outcome = compile("c4 d e f RD /");
  EXPECT_THAT(outcome.music(), HasSubstr("\\Endpiece\\"));
  EXPECT_THAT(outcome.console(), HasSubstr("\n R? , ? not \"d\",\"r\",or\"b\",\"z\"; rptfq2:D\n"));
  EXPECT_THAT(outcome.tex(), testing::EndsWith("\\bye\n"));
}

TEST(WritingPass, WritesVoltasEndFirst) {
  expectMusic({
      {"c4 d e f V1 g a b c /", "\\Setvolta1\\xbar\n"},
      {"c4 d e f V1.2 g a b c /", "\\Setvolta{1.2}\\xbar\n"},
  });
  const Outcome outcome = compile("V1 c4 d e f Vx V2 g a b c /");
  EXPECT_THAT(outcome.music(), HasSubstr("\\endvolta\n\\Setvolta2"));
}

TEST(WritingPass, ChangesKeyAndMeterInsideASystem) {
  expectMusic({
      {"c4 d e f K+0-3 g a b c /",
       "\\xbar\\addspace{-\\afterruleskip}\\generalsignature{-3}\\zchangecontext\\addspace{-."
       "5\\afterruleskip}\n"},
      {"c4 d e f /\nm3434 g4 a b /", "\\generalmeter{\\meterfrac{3}{4}}\\newtimes0\\pnotes"},
      {"c4 d e f /\nm3434 K+0+2 g4 a b /",
       "\\generalmeter{\\meterfrac{3}{4}}\\generalsignature{2}\\xchangecontext\\pnotes"},
  });
}

TEST(WritingPass, WritesAClefChangeOnTheBarLine) {
  expectMusic({{"c4 d e f Cb g a b c /", "\\znotes\\kwtclef66\\en\\setclef16\\kwtnewclefs\n"}});
}

TEST(WritingPass, BreaksLinesAndPages) {
  Staves twoSystems;
  twoSystems.systems = 2;
  expectMusic({{"c4 d e f /\ng4 a b c /", "% Bar count 2\n\\alaligne\n"}}, twoSystems);

  Staves twoPages = twoSystems;
  twoPages.pages = 2;
  const Outcome outcome = compile("c4 d e f /\ng4 a b c /", twoPages);
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.music(), HasSubstr("% Bar count 2\n\\stoppiece"));
  EXPECT_THAT(outcome.music(), HasSubstr("\\interstaff{"));
  EXPECT_THAT(outcome.music(), HasSubstr("\\titles{"));
}

TEST(WritingPass, WritesTheTitleBlockBeforeTheFirstBar) {
  const Outcome outcome = compile("Tt\nSonata\nc4 d e f /");
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.tex(), HasSubstr("\\zcharnote{16}{\\titles{"));
  EXPECT_THAT(outcome.tex(), HasSubstr("{Sonata}{"));
}

TEST(WritingPass, ShowsAMultibarRest) {
  const Outcome outcome = compile("c4 d e f /\nrm4 /\ng4 a b c /");
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.console(), HasSubstr("\n Multibar rest, bars   2-   5\n"));
  EXPECT_THAT(outcome.music(), HasSubstr("% Bar count 6\n"));
}

}  // namespace
}  // namespace kwt
