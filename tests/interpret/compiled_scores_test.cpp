// Whole small scores: what the meaning of their symbols puts into the TeX file.

#include "harness.h"

namespace kwt {
namespace {

TEST(InterpretedScores, LevelsFollowTranspositionsAndTheOctaveTrebleClef) {
  // "K+1+0" moves each note up one step, so c is written as d. "C8" moves them up an octave, which
  // also turns the stems from up (\qu) to down (\ql).
  expectMusic({
      {"K+1+0 c4 d e f /", "\\pnotes{2.83}\\qu d\\qu e\\qu f\\qu g\\en"},
      {"C8 c4 d e f /", "\\pnotes{2.83}\\ql{'c}\\ql d\\ql e\\ql f\\en"},
  });
  // Only a written octave shows the transposition: without one the note is the nearest to middle C.
  expectMusic({{"c44 d e f /", "\\pnotes{2.83}\\ql{'c}\\ql d\\ql e\\ql f\\en"},
               {"c4 d e f /", "\\pnotes{2.83}\\qu c\\qu d\\qu e\\qu f\\en"}},
              {.clefs = "8"});
}

TEST(InterpretedScores, OctaveSignsStayWithinThePlayableRange) {
  // Five octave signs are still allowed in either direction and six are not. The error names
  // column 8, where the "f" stands, and not the sign that went too far.
  expectMusic({{"c4 d e f+++++ /", "\\ql{'''''f}"}, {"c4 d e f----- /", "\\qu{`````f}"}});
  expectFailures({
      {"c4 d e f++++++ /", "line 5, bar 1, column 8: Octave signs take this pitch out of the playable range"},
      {"c4 d e f------ /", "line 5, bar 1, column 8: Octave signs take this pitch out of the playable range"},
  });
}

TEST(InterpretedScores, AnOptimisedRunThatFindsNothingBetterWritesWhatANormalRunWrites) {
  const std::string text = scoreText("c44 d e f /\ng4 a b c /", {.clefs = "8"});
  const Outcome normal = compileText(text);
  const Outcome optimised = compileText(text, {"-o", "song"});
  ASSERT_EQ(optimised.status, 0) << optimised.console();
  // The whole text must match, so anything that trying other layouts left behind, such as a second
  // octave shift from the "8" clef, would show as a difference.
  EXPECT_EQ(optimised.tex(), normal.tex());
}

TEST(InterpretedScores, ALyricKeepsTheRestOfItsLine) {
  expectMusic({{"c4 \"la~la\" d e f /", "\\qu c\\kwtlyr{la\\lk la}\\qu d\\qu e\\qu f\\en"}});
  const Outcome outcome = compile("c4 \"la\" d \"li\" e f /");
  // Both searches give the same place only if there is no second such line, however many lyrics
  // the score has.
  EXPECT_EQ(outcome.tex().find("\\input musixlyr %"), outcome.tex().rfind("\\input musixlyr %"));
}

TEST(InterpretedScores, LiteralsWithTwoOrThreeBackslashesGoToThePreambleOrTheBodyAtOnce) {
  // Without the C++ escapes, the first literal starts with two backslashes and goes before
  // \startmuflex. The second starts with three and goes after it, ahead of the first bar.
  const Outcome outcome = compile("\\\\def\\x{1}\\ \\\\\\kwtmark\\ c4 d e f /");
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  const std::string tex = outcome.tex();
  // A missing text gives npos, the largest value, so each comparison also fails if its left side
  // is not found.
  EXPECT_LT(tex.find("\\def\\x{1}%\n"), tex.find("\\startmuflex"));
  EXPECT_LT(tex.find("\\startmuflex"), tex.find("\\kwtmark%\n"));
  EXPECT_LT(tex.find("\\kwtmark%\n"), tex.find("% Bar count 1"));
}

TEST(InterpretedScores, AMovementWithNewInstrumentsSetsUpTheirStavesBeforeItsBars) {
  const Outcome outcome =
      compile("c4 d e f /\nc4 d e f /\nL2Mn212bt\nc4 d e f /\nc4 d e f /", {.clefs = "tt", .systems = 2});
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  // Numbers run together in these commands: \setstaffs11 is one staff for instrument 1, \setclef16
  // its bass clef, and \setclef20 the treble clef of instrument 2. The score began with two treble
  // staves, so the first clef shows that the new list is used.
  EXPECT_THAT(outcome.barsTex(), HasSubstr("\\setstaffs11\\setclef16\\setsize1\\normalvalue"
                                           "\\setstaffs21\\setclef20\\setsize2\\normalvalue"
                                           "\\setname1{ }\\setname2{ }% Bar count 2"));
}

TEST(InterpretedScores, AMovementThatShowsABlankNameGivesTeXOneBlank) {
  const Outcome outcome = compile("c0 /\nL2Mr+\nc0 /", {.systems = 2});
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.barsTex(), HasSubstr("\\setname1{ }"));
  // The check above would still pass if an empty name were written somewhere else, so this one
  // rules it out for all the bars.
  EXPECT_THAT(outcome.barsTex(), Not(HasSubstr("\\setname1{}")));
}

}  // namespace
}  // namespace kwt
