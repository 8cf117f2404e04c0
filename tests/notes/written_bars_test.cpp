#include <string>
#include <tuple>

#include "harness.h"
#include "notation/header.h"

// Bars written from whole scores.

namespace kwt {
namespace {

TEST(WrittenBars, NotesRestsAndAccidentals) {
  expectMusic({
      {"c4 d e f /", "\\pnotes{2.83}\\qu c\\qu d\\qu e\\qu f\\en"},
      {"cs4 d ef f /", "\\pnotes{2.83}\\bigsh c\\qu c\\qu d\\bigfl e\\qu e\\qu f\\en"},
      {"c4d d8 e2 /", "\\pnotes{3.46}\\qup c\\en\\pnotes{2.00}\\cu d\\en\\pnotes{4.00}\\hu e\\en"},
      {"r4+2 c8 d e4 f4 /", "\\pnotes{2.83}\\raise2\\internote\\qp\\en"},
      {"c4T3 d e f /", "\\pnotes{2.83}\\trrrmu{-2}\\qu c\\qu d"},
      {"c4L1 dS2 eS1.25 f /",
       "\\stemlength{ 5.3}\\qu c\\stemlength{ 3.3}\\qu d\\stemlength{ 4.0}\\qu e\\stemlength{4.66}\\qu f"},
      // A sticky length passes over a tuplet's members to the notes after the group, up to its "L:".
      {"c4L2: d4x3 e f g4 aL: | c4 d e f /",
       "\\stemlength{ 6.0}\\qu g\\stemlength{ 6.0}\\qu{'a}\\en% Bar count "
       "2\n\\xbar\n\\pnotes{2.83}\\ql{'c}\\ql d"},
  });
}

TEST(WrittenBars, AsManyLinesOfMusicAsAScoreMayHaveAreAllWritten) {
  // Twenty-four lines: a staff for each, or two on each of twelve staves.
  std::string oneOnEach;
  std::string twoOnEach;
  for (int staff = 0; staff < kMostVoices; ++staff) oneOnEach += "cs0 /\n";
  for (int staff = 0; staff < kMostVoices / 2; ++staff) twoOnEach += "cs0 //\ncs0 /\n";
  for (const auto& [music, staves] :
       {std::tuple{oneOnEach, kMostVoices}, std::tuple{twoOnEach, kMostVoices / 2}}) {
    const Outcome outcome = compile(music, {.clefs = std::string(staves, 't')});
    ASSERT_EQ(outcome.status, 0) << outcome.console();
    const std::string bars = outcome.barsTex();
    int notes = 0;
    for (std::size_t at = bars.find("\\wh"); at != std::string::npos; at = bars.find("\\wh", at + 1)) ++notes;
    EXPECT_EQ(notes, kMostVoices) << bars;
  }
}

TEST(WrittenBars, BeamsOpenAndClose) {
  expectMusic({
      {"r4 c8 d e4 f4 /", "\\pnotes{2.00}\\ibu1d0\\qb1c\\tbu1\\qb1d\\en"},
      {"[ c8 d ] [ e f ] g4 a /", "\\ibu1d0\\qb1c\\tbu1\\qb1d\\ibu1f0\\qb1e\\tbu1\\qb1f\\en"},
  });
}

TEST(WrittenBars, WholeBarRestsStandInTheMiddle) {
  expectMusic({
      {"r0 /",
       "\\pnotes{5.66}\\en\\def\\value{0}\\def\\atnextbar{\\znotes\\CenterBar{\\pause}{-2}{\\value}\\en}"},
      {"rp /", "\\CenterBar{\\pausc}{-2}{\\value}\\en}"},
  });
}

TEST(WrittenBars, PlainRestAfterBarLongRestLastsTheBar) {
  // It takes the full-bar sign only after a full-bar rest; after another rest as long as the bar it is
  // that rest's value again.
  const Staves threeFour{.meter = "3 4 3 4"};
  for (const auto& [music, staves, sign, count] : {
           std::tuple{"r0 | r /", Staves{}, "\\CenterBar{\\pause}", 2},
           std::tuple{"r2d | r /", threeFour, "\\CenterBar{\\hpausep}", 2},
           std::tuple{"rp | r | r /", threeFour, "\\CenterBar{\\pausc}", 3},
       }) {
    const Outcome outcome = compile(music, staves);
    const std::string bars = outcome.barsTex();
    int found = 0;
    for (std::size_t at = bars.find(sign); at != std::string::npos; at = bars.find(sign, at + 1)) ++found;
    EXPECT_EQ(found, count) << music << "\n" << bars;
    EXPECT_EQ(outcome.status, 0) << music;
  }
}

TEST(WrittenBars, TheResumedPartOfAJumpedBeamEndsItsLevelsOnTheOpenBeam) {
  // The beam is voice 1's; the sixteenth's level ends there too, on the side the resumed part flips to.
  expectMusic({{"r4 [ c84 d ]j r2 /\nr2 [j c8 d1 ] r1 r4 /", "&\\tbbl1\\tbl1\\qb1d\\qs\\en"}},
              {.clefs = "tt"});
}

TEST(WrittenBars, BeamGroupsWithRestsKeepEveryNote) {
  expectMusic({
      {"[ r8 c d e ] f4 g4 /",
       "\\pnotes{2.00}\\ds\\ibu1d0\\qb1c\\qb1d\\tbu1\\qb1e\\en\\pnotes{2.83}\\qu f\\qu g\\en"},
      {"[ c8 d e r ] f4 g4 /", "\\pnotes{2.00}\\ibu1d0\\qb1c\\qb1d\\tbu1\\qb1e\\ds\\en\\pnotes{2.83}\\qu f"},
      {"[ r8 r ] c4 d2 /", "\\pnotes{2.00}\\ds\\ds\\en\\pnotes{2.83}\\qu c\\en"},
      {"[ c8 d ]-[ e ] f4 g4 a8 /", "\\pnotes{2.00}\\ibu1d0\\qb1c\\tbu1\\qb1d\\ibu1d0\\tbu1\\qb1e\\en"},
      {"r4x4 r c d e4 f2 /", "\\pnotes{1.41}\\xnum{2.12}a4\\qs\\qs\\ibbu1c1\\qb1c\\tbu1\\qb1d\\en"},
      {"c4 d e c4x3 r r /", "\\pnotes{1.63}\\xnum{1.72}{'e}3\\ovbkt{'a}{2.00}0\\cu{``c}\\ds\\ds\\en"},
      // A part that resumes at a rest opens again at its next note, on the beam's line there.
      {"[ c8 d ]-[ r g ] f4 g4 /", "\\pnotes{2.00}\\ibu1c1\\qb1c\\tbu1\\qb1d\\ds\\ibu1f1\\tbu1\\qb1g\\en"},
      {"[ c8 d ]-[ r e ] f4 g4 /", "\\pnotes{2.00}\\ibu1d0\\qb1c\\tbu1\\qb1d\\ds\\ibu1d0\\tbu1\\qb1e\\en"},
      {"[ c8 d ]-[ r r e r ] f4 /", "\\tbu1\\qb1d\\ds\\ds\\ibu1d0\\tbu1\\qb1e\\ds\\en"},
      // A part of one note, before rests or before the next pause: its beam ends where it opened.
      {"[ c8 d ]-[ e ]-[ f g a ] g4 /",
       "\\tbu1\\qb1d\\ibu1f0\\tbu1\\qb1e\\ibu1f0\\qb1f\\qb1g\\tbu1\\qb1{'a}\\en"},
      {"[ c8 d ]-[ r e ]-[ r f ] g4 /", "\\tbu1\\qb1d\\ds\\ibu1e0\\tbu1\\qb1e\\ds\\ibu1e0\\tbu1\\qb1f\\en"},
      {"[ c8 d ]-[ g r ] f4 g4 /", "\\pnotes{2.00}\\ibu1c1\\qb1c\\tbu1\\qb1d\\ibu1e1\\tbu1\\qb1g\\ds\\en"},
  });
}

TEST(WrittenBars, TupletsTremolosAndRestOffsets) {
  expectMusic({
      {"c4x3 d e f2 g4 /", "\\pnotes{1.63}\\xnum{1.63}{`g}3\\ibu1{'d}0\\qb1c\\qb1d\\tbu1\\qb1e\\en"},
      {"c8x1 d8 e4 f2 /", "\\pnotes{2.00}\\xnum{0.00}{`f}1\\ibu1{'d}0\\qb1c\\tbu1\\qb1d\\en"},
      {"c0x4 dF e /", "\\unbkt f{2.41}1\\qu{'c}\\en\\pnotes{4.00}\\qup d\\en\\pnotes{2.83}\\cu e\\en"},
      {"c4T4 d e f /", "\\trrrrmu{-2}\\qu c"},
      {"b42T c c c /", "\\trmu{-10}\\qu{`b}"},
      {"r4-21 r4+80 c2 /", "\\lower21\\internote\\qp\\raise80\\internote\\qp\\en"},
      // Down beams: the number of the first triplet, whose middle note is two steps from the middle line,
      // moves to the beam side; those of the others, three and four steps off, stay by the heads.
      {"c45x3 d e d4x3 e f e4x3 f g a4 /",
       "\\pnotes{1.63}\\xnum{1.52}a3\\ibl1{'c}1\\qb1c\\qb1d\\tbl1\\qb1e\\xnum{1.63}g3\\ibl1d1\\qb1d\\qb1e"
       "\\tbl1\\qb1f\\xnum{1.63}{'a}3\\ibl1{`e}1\\qb1e\\qb1f\\tbl1\\qb1g\\en"},
  });
}

TEST(WrittenBars, EveryTupletThatBeginsInsideABeamIsNumbered) {
  // One that a rest begins too; the next one takes its own number and place.
  expectMusic({{"[ c8 r8x3 e f g4x5 a b c d ] r4 /",
                "\\pnotes{1.15}\\xnum{1.15}a3\\qs\\nbbu1\\qb1e\\qb1f\\en\\pnotes{1.26}\\xnum{2.63}{''b}5"}},
              {.meter = "3 4 3 4"});
}

TEST(WrittenBars, KeyboardRestsClearTheOtherVoice) {
  // A rest in a beam group is placed by the value its beams print, here an eighth, as a plain eighth is.
  expectMusic({
      {"AK\nc44 c c c //\nr8 g a4 b b8 r /",
       "\\nextvoice\\lower2\\internote\\ds\\cu{`g}\\en\\pnotes{2.83}\\ql c\\ql c\\nextvoice\\qu a\\qu b\\en"
       "\\pnotes{2.00}\\ql c\\nextvoice\\cu b\\lower6\\internote\\ds\\en"},
      {"AK\nc44 c c c //\nr4x3 g a b4 b b /", "\\nextvoice\\xnum{1.63}{`c}3\\lower2\\internote\\ds\\ibu2"},
  });
}

TEST(WrittenBars, KeyChangesInsideBarsWriteTheirOwnKeys) {
  constexpr std::string_view kTwoChanges = "c4 d K+0+1 e f /\ng4 a b c /\nc4 d K+0-2 e f /";
  expectMusic({
      {kTwoChanges, "\\qu d\\en\\generalsignature{1}\\zchangecontext\\addspace{-.5\\afterruleskip}\\pnotes"},
      {kTwoChanges, "\\ql d\\en\\generalsignature{-2}\\zchangecontext\\addspace{-.5\\afterruleskip}\\pnotes"},
  });
}

TEST(WrittenBars, NoBeamCrossesARepeatInsideTheBar) {
  // A lone eighth on either side takes a flag; two make a beam of their own.
  expectMusic({{"c84 d e f | g4 a8 Rlr b | c8 d e f /",
                "\\pnotes{2.83}\\qu g\\en\\pnotes{2.00}\\cu{'a}\\en\\advance\\barno-1\\leftrightrepeat\n"
                "\\pnotes{2.00}\\cl{'b}\\en"},
               {"c84 d Rr e f | g2 /",
                "\\pnotes{2.00}\\ibu1d0\\qb1c\\tbu1\\qb1d\\en\\advance\\barno-1\\rightrepeat\n"
                "\\pnotes{2.00}\\ibu1f0\\qb1e\\tbu1\\qb1f\\en"}},
              {.meter = "2 4 2 4"});
}

TEST(WrittenBars, ABeamAcrossAClefChangeFitsEachNoteUnderItsClefAndPassesTheClef) {
  // C, D and E above the bass staff, then G on the treble staff's second line: stems down, the beam below
  // the G and clear of the small treble clef before it.
  expectMusic({{"c84 d e Ct g a b c d | Cb c2 c /\nc44 d e f | g0 /",
                "\\pnotes{2.00}\\ibl1{'F}{-2}\\qb1{'C}\\qb1D\\qb1E|"}},
              {.clefs = "bt", .instruments = 1});
}

TEST(WrittenBars, FiguresAtTheirNotesAndNoneAfterTheLast) {
  expectMusic({{"c4 6 d 5 e f /", "\\pnotes{2.83}\\Figu0{6}\\qu c\\Figu0{5}\\qu d\\qu e\\qu f\\en"}});
}

TEST(WrittenBars, AMultibarRestInAShortSystemCountsItsBars) {
  // The box holds the rest of four bars and one bar more.
  expectMusic({{"c4 d e f /\nL2S.6 rm4 /\ng4 a b c /\nL3 c4 d e f /",
                "\\stoppiece}}\\advance\\barno5\n\\contpiece\n"}},
              {.systems = 3});
}

}  // namespace
}  // namespace kwt
