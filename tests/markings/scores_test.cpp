#include "harness.h"

// Markings, chords and grace notes as whole scores bring them about.

namespace kwt {
namespace {

TEST(MarkingsInScores, ComeOutAsWritten) {
  expectMusic({
      {"c4 ( d e f ) g a b c /", "\\qu c\\islurd0d\\qu d\\qu e\\tslur0f\\qu f"},
      {"c44 s d s e g /", "\\islurd0c\\qu c\\tslur0d\\qu d"},
      {"d4 Dp e f g /", "\\kwtdyn{-6}{.4}\\p\\qu d"},
      {"g45 Dp e4 f g /", "\\kwtdyn{-4}{-.5}\\p\\ql{'g}"},
      {"r4 Df d4 e f /", "\\kwtdyn{-5}0\\f\\qp"},
      {"c4 d e f D\"dolce\" /", "\\txtdyn{-5}0{\\medtype\\it dolce}\\qu f"},
      {"c4 D< d D< e D> f D> /",
       "\\hpcstrt1{-6}0\\qu c\\hpcend1{-6}0\\qu d\\hpdstrt1{-4}0\\qu e\\hpdend1{-4}0"},
      {"Ap d4 D< e f b- D< /", "\\Icresc1{-7}{1.2}\\qu d\\qu e\\qu f\\Tcresc1{-7}{1.2}\\qu b"},
      {"Ap c4 (HH d e ) f /", "\\qu d\\psforts6\\tslur0e"},
      {"c4 (u d e )HH f /", "\\qu d\\midslur6\\tslur0e"},
      {"c4 oC oG om d e f /", "\\ccoda{'g}\\ssegno g\\mordent g\\qu{`c}"},
      {"c4 zb d ze e zf g /", "\\rq c\\qu b\\rq e\\qu d"},
      {"c4 zes d e f /", "\\bigsh e\\zq e\\qu c"},
      {"G2c d e4 d c2 /",
       "\\settiny\\off{-12.0pt}\\ibu0c5\\zqb0c\\off{6.0pt}\\tbu0\\zqb0d\\off{6.0pt}\\resetsize\\qu e"},
      {"c4 GAd e f g /", "\\qu c\\gaft{1.5}{\\zcu d}\\qu e"},
  });
}

TEST(MarkingsInScores, AMovedRestCountsAsADownStemAndAnUnmovedOneAsAnUpStem) {
  expectMusic({
      {"c44 s r4+4 s c44 s r4 s /", "\\islurd0c\\qu c\\ts0c{-.8}\\raise4\\internote\\qp\\islurd0c\\qu c"},
      {"r4+4 o. r4 o. r4-4 o. r4 /", "\\upz{'f}\\raise4\\internote\\qp\\lpz b\\qp\\upz{`e}"},
  });
}

TEST(MarkingsInScores, AFontHairpinTakesNoNumberThatAnOpenOneHolds) {
  // The treble staff's second voice is voice 3 in the first block and opens a crescendo there; in the second
  // block voice 3 is the bass staff's second voice, whose crescendo takes the next free number.
  expectMusic({{"c44 d e f /\nc45 d e f //\ne44 f g a D< /\n"
                "c44 d e f //\ne44 D< f g D< a /\nc45 d e f //\ne44 f g a D< /",
                "\\nextvoice\\hpcstrt4{-3}0\\qu{''E}\\qu F\\hpcend4{-3}0\\qu G"},
               {"c44 d e f /\nc45 d e f //\ne44 f g a D< /\n"
                "c44 d e f //\ne44 D< f g D< a /\nc45 d e f //\ne44 f g a D< /",
                "\\qu g\\hpcend3{-3}0\\qu{'a}"}},
              {.clefs = "bt"});
}

TEST(MarkingsInScores, FollowABeamAcrossAClefChangeUnderEachNotesClef) {
  // The beam opens at E3 and falls to the right. The dots under the chords stand where each stem meets it:
  // F2, six steps under the E3 where the line opens (an ordinary stem from C4 would put the dot at A2, on the
  // beam); then, under the treble clef, A3 and E3, just under the line as it falls.
  constexpr std::string_view kDots = "c84 o. zg+ Ct e o. ze+ c- o. zc+ //\nr4b r8b /\nr4b r8b /";
  // An up beam that opens at E4 on the treble staff: the accents after the change to the bass clef stand at
  // B3 and E4, over the beam and the bass staff, not twelve steps higher where the treble clef's levels
  // would put them.
  constexpr std::string_view kAccents = "a83 o> Cb e o> c o> /";
  expectMusic({{kDots, "\\ibl1{'E}{-1}\\zq{'G}\\lpz{``F}\\qb1{''C}"},
               {kDots, "\\kwtclef02\\zq{'e}\\lpz{`a}\\qb1e\\zq{'c}\\lpz{``e}\\tbl1\\qb1{'c}"}},
              {.clefs = "bt", .instruments = 1, .meter = "3 8 3 8"});
  // Two beams reach further from the line: the dot under the first chord stands at F1, past their outer edge
  // 7.1 steps under the G2 where the line opens.
  expectMusic({{"c14 o. zg+ a- o. za+ Ct e o. ze+ c- o. zc+ d o. zd+ b- o. zb+ //\nr4b r8b /\nr4b r8b /",
                "\\ibbl1G0\\zq{''G}\\lpz{```F}\\qb1{'''C}"}},
              {.clefs = "bt", .instruments = 1, .meter = "3 8 3 8"});
  expectMusic({{kAccents, "\\ibu1e1\\usf{'e}\\qb1{`a}"},
               {kAccents, "\\kwtclef66\\usf{''B}\\qb1{`E}\\usf{'E}\\tbu1\\qb1{`C}"}},
              {.meter = "3 8 3 8"});
}

TEST(MarkingsInScores, AFermataUnderABeamedChordClearsTheBeam) {
  // The beam is level at D4, the stems' end under D5. The fermata under the lowest head, C5, stands at A3,
  // clear of it, where under an ordinary stem from C5 it would stand at D4, on the beam. The fermata under
  // the upper head, G5, keeps to that head's stem, at F4.
  expectMusic({{"c85 ofd zg5 ofd d85 ze5 c45 za5 c45 e45 /",
                "\\ibl1{'d}0\\fermatadown{`f}\\zq{'g}\\fermatadown{`a}\\qb1{'c}"}});
}

TEST(MarkingsInScores, KeepWhatWouldOverflowOrBeLost) {
  expectMusic({
      // A note with grace notes on both sides keeps both groups, each as it would stand alone.
      {"Gb c4 GAd e f g /", "\\shlft8{\\zcu b}\\qu c\\gaft{1.5}{\\zcu d}\\qu e"},
      {"GX17c d4 e f g /", "\\shlft{110}{\\zcu c}"},
      {"c4 oT100 d e f /", "\\Trille{'g}{100.0}"},
      {"c4 om+0+.03 d e f /", "\\roffset{.0}{\\mordent{'g}}"},
      {"c44 GAc7 d44 e f /", "\\gaft{1.5}{\\zcu{'''c}}\\advance\\transpose21"},
      {"c4 GAd Gse f4 g a /", "\\gaft{1.5}{\\zcu d}\\shlft8{\\islurd0e\\zcu e}\\tslur0f"},
      {"c4 D\"dolce\" D< d e f D< /", "{\\medtype\\it dolce}\\hpcstrt1{-6}0"},
      {"r4 ofd r o. r+2 o> r-10 of /", "\\fermatadown f\\qp\\lpz{'b}\\qp\\usf e"},
      {"c4d o) o> d8 e4 f /", "\\usf{'e}\\qum"},
      {"Ap r4 s r s c c /", "\\islurd0g\\qp\\tslur0g"},
      {"Ap c0 D< /", "\\Icresc1{-6}{1.2}"},
      {"c0 x546 7 d0 /", "\\Figu0{7}\\wh c"},
  });
  // A dotted breve, in a bar that holds it.
  expectMusic({{"c9d ze /", "\\zbreve e"}}, {.meter = "6 2 6 2"});
  expectMusic({{"G2c ds e4 d c2 /", "\\zqb0c\\off{10.1pt}\\tbu0"}}, Staves{.size = 24});
}

TEST(MarkingsInScores, WarnOfAFigureThatFloatsPastItsBlock) {
  const Outcome outcome = compile("c0 d0 x546 /");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.console(),
              HasSubstr("WARNING: Figure \"6\" floats past the end of its block; it is lost"));
  EXPECT_THAT(outcome.barsTex(), Not(HasSubstr("\\Figu")));
}

TEST(MarkingsInScores, StopWhereASlurCannotBeWritten) {
  expectFailures({{"c4 ( ) d4 e f /", "Bad place in doslur"}});
}

}  // namespace
}  // namespace kwt
