/*
 * Checks the symbols that go with notes: slurs, ornaments, grace groups, dynamics, figures,
 * literal TeX and lyrics, extra space and forced beams. Tables of faulty input name the message
 * and often the exact column, and accepted input is scanned and its symbols compared field by
 * field. Many of the rules depend on what came before: the slur style set by Ap, a note already
 * entered in the same voice or block, a group or beam still open. Horizontal shifts of slurs,
 * breaths and dynamics are held in tenths, so 1.5 is stored as 15.
 */
#include "notation/scan_fixture.h"

namespace kwt {
namespace {

// The style decides what is allowed: tA is refused without Ap and accepted with it, while tf is
// the other way round. A height of 30 is accepted and 31 is refused.
TEST(SlurSymbols, AreCheckedAgainstTheStyleSoFar) {
  expectFailures({
      {"c4 tA d e f /", "line 5, bar 1, column 5: Slur ID not allowed on non-postscript tie"},
      {"c4 sd d e f /", "line 5, bar 1, column 5: Illegal character in slur symbol"},
      {"c4 sA1 d e f /", "Slur ID must be second character in slur symbol"},
      {"c4 tt d e f /", R"(Cannot use "t" as an option on a tie)"},
      {"c4 s+31 d e f /", "line 5, bar 1, column 7: Magnitude of slur height adjustment cannot exceed 30"},
      {"c4 s+1+6.4 d e f /", "Slur horiz shift must be in range (-6.3,6.3)"},
      {"c4 s+1+1+32 d e f /", "Slur midheight must be in the range (-31,31)"},
      {"c4 s+1+1+1:08 d e f /", "line 5, bar 1, column 13: Slur curve parameter must be in range (0,7)"},
      {"c4 ss+1 d e f /", "May not use linebreak slur options with font-based slurs"},
      {"c4 sp+s d e f /", R"(Must use postscript slurs ("Ap") to use this option)"},
      {"c4 t+1 d e f /", R"("+|-" for slur height only allowed in "s"-slurs)"},
      {"Ap c4 tf d e f /", "Cannot reshape postscript ties this way"},
      {"Ap c4 tHH d e f /", "line 5, bar 1, column 9: Cannot reshape postscript ties this way"},
      {"Ap c4 ss1 d e f /", R"(This character must be "+" or "-")"},
      {"Ap c4 sp+x d e f /", R"(Expected "s" or "t" here)"},
  });
  for (const std::string_view music :
       {"c4 sA d e f sA /", "Ap c4 tA d tA e f /", "c4 s1x d s1x e f /", "c4 s+30 d tf e f t /"}) {
    EXPECT_EQ(compile(music).status, 0) << music;
  }
}

// A closing symbol refers to the note just before it, which must be in the same voice of the same
// block: the notes of the block before, or of the voice before the //, do not count. The opening (
// and { come before their first note and are accepted there.
TEST(SlurSymbols, ThatEndAtTheNoteJustEnteredMustFollowOneInTheirVoice) {
  expectFailures({
      {"c4 d e f s /\ns c4 d e f /", R"(line 6, bar 2, column 1: "s" must follow a note in the same voice)"},
      {"c4 d e f /\nc4 d e f //\n) c4 d e f /", R"x(line 7, bar 2, column 1: ")" must follow a note)x"},
      {"Ap c4 d e f t /\nt c4 d e f /", R"(line 6, bar 2, column 1: "t" must follow a note)"},
      {"c4 d e f /\n} c4 d e f /", R"(line 6, bar 2, column 1: "}" must follow a note)"},
  });
  for (const std::string_view music : {"( c4 d e f ) /", "{ c4 c2 c4 } /", "c4 d e f s /\nc4 s d e f /"}) {
    EXPECT_EQ(compile(music).status, 0) << music;
  }
}

TEST(SlurSymbols, KeepEveryOptionForTheStyleOfThePiece) {
  // Read from the left: id 1, x for either voice, +2 raise, +1.5 shift stored as 15, +3 shape,
  // then :25 as curve start 2 and end 5. Of u and l the later one counts, so the side is down, and
  // b makes it dotted.
  const SlurSymbol slur = scan("Ap c4 s1x+2+1.5+3:25ulb d e f s1 /").first<SlurSymbol>();
  EXPECT_EQ(slur.id, '1');
  EXPECT_TRUE(slur.options.eitherVoice);
  EXPECT_EQ(slur.options.raise, 2);
  EXPECT_EQ(slur.options.shift, 15);
  EXPECT_EQ(slur.options.shape, 3);
  EXPECT_EQ(slur.options.curve->start, 2);
  EXPECT_EQ(slur.options.curve->end, 5);
  EXPECT_EQ(slur.options.side, Stem::down);
  EXPECT_TRUE(slur.options.dotted);

  // Each s after the first opens the options for one side of a line break: +2-.5 before it, with
  // -.5 stored as -5, and -1 after it. p-t turns the adjustment of ties off.
  const SlurSymbol breaks = scan("Ap c4 ss+2-.5s-1p-t d e f s /").first<SlurSymbol>();
  EXPECT_EQ(breaks.options.beforeBreak.raise, 2);
  EXPECT_EQ(breaks.options.beforeBreak.shift, -5);
  EXPECT_EQ(breaks.options.afterBreak.raise, -1);
  EXPECT_EQ(breaks.options.adjustment, SlurAdjustment::tiesOff);

  // With font slurs "n", "v" and "x" mean nothing, and the symbol goes on to its blank.
  const SlurSymbol font = scan("c4 s2xnvHH d e f s2 /").first<SlurSymbol>();
  EXPECT_EQ(font.options.shape, 6);
  EXPECT_EQ(font.fontShape, 6);
  EXPECT_TRUE(font.options.stemSide);
  EXPECT_FALSE(scan("c4 sn d e f s /").first<SlurSymbol>().fontShape);
  // "HH" right after the mark is one shape too.
  EXPECT_EQ(scan("Ap c4 sHH d e f s /").first<SlurSymbol>().options.shape, 6);
  EXPECT_EQ(scan("c4 sHH d e f s /").first<SlurSymbol>().fontShape, 6);
}

// Repetition has to be switched on before o: can end it, and cannot be switched on again while it
// is on. A shift and a repeat exclude each other.
TEST(OrnamentSymbols, RefuseFaultySymbols) {
  expectFailures({
      {"o. c4 d e f /", R"(line 5, bar 1, column 1: "o" must be in same input block, after affected note)"},
      {"c4 oq d e f /", "line 5, bar 1, column 5: Illegal ornament"},
      {"c4 o: d e f /", "line 5, bar 1, column 5: Turned off repeated ornaments before they were on"},
      {"c4 o:x d e f /", R"(Expected blank after "o:")"},
      {"c4 og d og e f /", R"(Sorry, only one "segno" per input block)"},
      {"c4 og-2x d e f /", "Illegal character in segno ornament symbol"},
      {"c4 oTx d e f /", "line 5, bar 1, column 6: Illegal character in ornament symbol"},
      {"c4 oT: d oT: e f /", "Turned on repeated ornaments but already on"},
      {"c4 oT:x d e f /", R"(Expected blank after ":")"},
      {"c4 ofx d e f /", R"(Illegal character after "f" in fermata ornament symbol)"},
      {"c4 oex d e f /", R"(Illegal character after "e" in edit. accid. symbol)"},
      {"c4 o.x d e f /", "Illegal character in ornament symbol"},
      {"c4 o.+x d e f /", "line 5, bar 1, column 7: There should be an integer here"},
      {"c4 o.+2: d e f /", "Cannot shift AND repeat an ornament"},
      {"c4 o.+2+x d e f /", "line 5, bar 1, column 9: There should be a number here"},
      {"c4 o.:x d e f /", R"(":" must be followed by blank in "o: ")"},
  });
  expectFailures({{"c0 /\nc0 og /", "segno can only be in voice 1"}}, {.clefs = "tb"});
}

// Seven symbols give only four ornaments, since o:, og and ob become types of their own. The shift
// of an ornament is kept as the decimal typed, 0.5, but that of a breath in tenths, -5.
TEST(OrnamentSymbols, CarryTheirKindShiftsAndRepetition) {
  const Scanned scanned = scan("c4 oTt2.5 oes? om+3+.5 ofd: d o: og-2 ob+1-.5 e f /");
  const std::vector<OrnamentSymbol> ornaments = scanned.all<OrnamentSymbol>();
  ASSERT_EQ(countOf(ornaments), 4);
  EXPECT_EQ(ornaments[0].ornament.kind, OrnamentKind::trillLine);
  EXPECT_FLOAT_EQ(ornaments[0].ornament.trillLength, 2.5F);
  EXPECT_EQ(ornaments[1].ornament.kind, OrnamentKind::editorialSharp);
  EXPECT_TRUE(ornaments[1].ornament.queried);
  EXPECT_EQ(ornaments[2].ornament.raise, 3);
  EXPECT_FLOAT_EQ(*ornaments[2].ornament.shift, 0.5F);
  EXPECT_EQ(ornaments[3].ornament.kind, OrnamentKind::fermataBelow);
  EXPECT_TRUE(ornaments[3].repeats);
  EXPECT_EQ(countOf(scanned.all<EndOrnamentsSymbol>()), 1);
  EXPECT_EQ(scanned.first<SegnoSymbol>().raise, -2);
  EXPECT_EQ(scanned.first<BreathSymbol>().breath.raise, 1);
  EXPECT_EQ(scanned.first<BreathSymbol>().breath.shift, -5);
}

// Each note takes one group before it and one after it, and A and W both count as after. A pair
// such as GAd GWe is therefore refused, and Gc Gd before the same note as well.
TEST(GraceSymbols, RefuseFaultyGroups) {
  expectFailures({
      {"G c4 d e f /", R"(line 5, bar 1, column 2: In grace, expected "a"-"g")"},
      {"Gm5c c4 d e f /", R"(A digit less than 5 must follow "m" in a grace note)"},
      {"GXc c4 d e f /", R"(A number must follow "X" in a grace note)"},
      {"Gc45 c4 d e f /", R"(Only one of "+-1234567" allowed here in grace)"},
      {"Gcq c4 d e f /", "line 5, bar 1, column 3: Illegal character after note name in grace"},
      {"G0 c4 d e f /", "line 5, bar 1, column 2: A grace group must have at least one note"},
      {"Gc Gd e4 f g a /",
       "line 5, bar 1, column 4: A note may have only one grace group before it and one after it"},
      {"c4 GAd GAe f4 g a /",
       "line 5, bar 1, column 8: A note may have only one grace group before it and one after it"},
      {"c4 GAd GWe f4 g a /", "A note may have only one grace group before it and one after it"},
      {"c4 GWd GWe f4 g a /", "A note may have only one grace group before it and one after it"},
      {"GAc c4 d e f /", "line 5, bar 1, column 1: An after-grace must follow a note in the same voice"},
      {"c0 //\nGWc c0 /", "line 6, bar 1, column 1: An after-grace must follow a note in the same voice"},
  });
  // Groups at neighbouring places do not collide: GWd belongs to c4 and Ge to the f4 that follows.
  for (const std::string_view music :
       {"Gb c4 GAd e f g /", "c4 GWd Ge f4 g a /", "c4 GAd d4 GAe f g /", "c4 d e f Gg /\nGa c4 d e f /"}) {
    EXPECT_EQ(compile(music).status, 0) << music;
  }
  // The options stand between G and the first note: 2 notes, A after, s slurred, m2 flags, X1.5
  // space. The second note, es, follows as a word of its own.
  const GraceSymbol after = scan("c4 G2Asm2X1.5d4+ es d e f /").first<GraceSymbol>();
  EXPECT_EQ(after.options.kind, GraceKind::after);
  EXPECT_TRUE(after.options.slurred);
  EXPECT_EQ(after.options.flags, 2);
  EXPECT_FLOAT_EQ(after.options.extraSpace, 1.5F);
  ASSERT_EQ(countOf(after.notes), 2);
  EXPECT_EQ(after.notes[0].pitch.octave, 4);
  EXPECT_EQ(after.notes[1].accidental, AccidentalKind::sharp);
}

TEST(DynamicSymbols, RefuseFaultyMarksAndOffsets) {
  expectFailures({
      {"Dp c4 d e f /", R"("D" must not come before any notes have been entered)"},
      {"c4 Dmfz d e f /", "line 5, bar 1, column 5: Illegal dynamic mark"},
      {"c4 Dfffff d e f /", "line 5, bar 1, column 9: Wrong length for dynamic mark"},
      {"c4 D\"dolce d e f /", "line 5, bar 1, column 5: Dynamic text must be terminated with double quote"},
      {"c4 D\"a\\\" d e f /", "Dynamic text must be terminated with double quote"},
      {"c4 D\"dolce\"x d e f /", R"(Expected "-", "+", or blank here)"},
      {"c4 Dp+x d e f /", "Expected integer here for vertical offset"},
      {"c4 Dp+64 d e f /", "line 5, bar 1, column 8: Vertical offset for dynamic mark must be (-63,63)"},
      {"c4 Dp+2x d e f /", R"(Expected "+", "-", or blank here)"},
      {"c4 Dp+2+x d e f /", "Expected number here for horizontal offset"},
      {"c4 Dp+2+25.6 d e f /", "Horizontal offset for dynamic mark must be (-25.5,25.5)"},
      {"c4 Dp+2+1x d e f /", "There should be a blank here"},
  });
  const DynamicSymbol mark = scan("c4 Dp+63-25.5 d e f /").first<DynamicSymbol>();
  EXPECT_EQ(mark.dynamic.mark, 3);
  EXPECT_EQ(mark.dynamic.raise, 63);
  EXPECT_EQ(mark.dynamic.shift, -255);
  EXPECT_TRUE(mark.shiftGiven);
  // The escaped quote neither ends the text nor loses its backslash.
  EXPECT_EQ(scan("c4 D\"a\\\"b\" d e f /").first<DynamicSymbol>().dynamic.text, "a\\\"b");
  EXPECT_EQ(scan("c4 D< d e f D< /").first<DynamicSymbol>().dynamic.kind, DynamicKind::crescendo);
}

// A floating figure needs a count, a note value and then the figure itself, so x14 lacks the
// figure and x156 has no valid value in the 5.
TEST(FigureSymbols, RefuseFaultyFigures) {
  expectFailures({
      {"6 c4 d e f /", "line 5, bar 1, column 1: Cannot put figure before first note in block"},
      {"c4 x14 d e f /", "line 5, bar 1, column 7: Cannot have a blank here in floating figure"},
      {"c4 x156 d e f /", "You entered an invalid note value"},
      {"c4 6+2x d e f /", "Vertical offset must terminate figure"},
      {"c4 6+x d e f /", "Integer for vertical offset expected here"},
      {"c4 6b d e f /", "line 5, bar 1, column 5: Illegal character in figure"},
      {"c4 6v d e f /", "line 5, bar 1, column 6: Illegal character in figure"},
      {"c4 6vx d e f /", "line 5, bar 1, column 6: Illegal character in figure"},
      {"c4 ## d e f /", "line 5, bar 1, column 5: Illegal character after accidental in figure"},
      {"c4 #_ d e f /", "line 5, bar 1, column 5: Illegal character after accidental in figure"},
      {"c4 6n# d e f /", "line 5, bar 1, column 6: Illegal character after accidental in figure"},
      {"c4x3 -_ d e /", "Illegal character after accidental in figure"},
  });
  // Two staves above the first carry figures, one more than allowed.
  expectFailures({{"c0 /\nc0 6 /\nc0 6 /", "Figures not allowed in >1 voice above first"}}, {.clefs = "tbb"});
  EXPECT_EQ(compile("c4 6 d e f g /", {.pickup = "1"}).status, 0);
  // A pickup as long as the bar is no bar of its own before the first note, but its last note takes a figure.
  expectFailures({{"6 c4 c c c /", "line 5, bar 0, column 1: Cannot put figure before first note in block"}},
                 {.pickup = "4"});
  EXPECT_EQ(compile("c4 c c c 6 d0 /", {.pickup = "4"}).status, 0);
}

TEST(FigureSymbols, CarryTheirTextTimeAndRaise) {
  // In x246+2 the figure comes two quarters late, 2 * 16 = 32, with the text 6 and a raise of 2.
  // The v-3 after #6 is a change of the drop and not part of the text, and the s of 6s sets the
  // flag for slashed figures.
  const Scanned scanned = scan("c4 x246+2 d #6v-3 e 6s f /");
  const std::vector<FigureSymbol> figures = scanned.all<FigureSymbol>();
  ASSERT_EQ(countOf(figures), 3);
  EXPECT_TRUE(figures[0].floating);
  EXPECT_EQ(figures[0].delay, 32);
  EXPECT_EQ(figures[0].text, "6");
  EXPECT_EQ(figures[0].raise, 2);
  EXPECT_EQ(figures[1].text, "#6");
  EXPECT_EQ(figures[1].dropChange, -3);
  EXPECT_TRUE(scanned.score.settings.hasFigures);
  EXPECT_TRUE(scanned.score.settings.hasSlashedFigures);
  EXPECT_FALSE(scan("F c4 6 d e f /").score.settings.hasFigures);
  // However long, the figure reaches the writing pass whole.
  expectMusic({{"c4 02.5:02.5:02.5 d e f /", "\\Cont0{2.5}\\Cont4{2.5}\\Cont8{2.5}\\qu c"}});
}

TEST(LiteralSymbols, AreCheckedAndKeptAsWritten) {
  expectFailures({
      {"\\\\\\\\x\\ c4 d e f /",
       "line 5, bar 1, column 4: Literal TeX string cannot start with 4 backslashes"},
      {"\\" + std::string(128, 'x') + "\\ c4 d e f /", "TeX string must have <129 char, end with backslash"},
      {std::string(114, ' ') + "c4 \"la\" d e f /", "kwtlyr string cannot extend past position 120"},
      {"c4 \"la\"@c d e f /", R"(There must be "a" or "b" here)"},
      {"c4 \"la\"@a2 d e f /", R"(There must be "+" or "-" here)"},
      {"c4 \"la\"@a+x d e f /", "There must be an integer here"},
      {"c4 \"la\"x d e f /", R"(kwtlyr string must end with " followed by blank)"},
  });
  // Two backslashes at the start send the text to the preamble and three to the body; one of them
  // is kept as part of the text. In a lyric a plain ~ becomes \lk, an escaped one stays as typed,
  // and the a+2 after the @ is put into an \at group.
  const Scanned scanned = scan("\\\\def\\x\\ \\\\\\kwt\\n\\ c4 \"la~la\\~\"@a+2 d e f /");
  const std::vector<LiteralSymbol> literals = scanned.all<LiteralSymbol>();
  ASSERT_EQ(countOf(literals), 3);
  EXPECT_EQ(literals[0].text, "\\def\\x");
  EXPECT_EQ(literals[0].place, LiteralPlace::preamble);
  EXPECT_EQ(literals[1].text, "\\kwt\\n");
  EXPECT_EQ(literals[1].place, LiteralPlace::body);
  EXPECT_EQ(literals[2].text, "\\kwtlyr{la\\lk la\\~}\\at{a+2}");
  EXPECT_TRUE(literals[2].isLyric);
  // With 113 blanks the closing quote stands at column 120, the last allowed; the 114 above push
  // it to 121.
  EXPECT_EQ(compile(std::string(113, ' ') + "c4 \"la\" d e f /").status, 0);
}

// X: closes a shift that a symbol such as X:1 has opened, and a second shift cannot start before
// that. Of S and :, or of P and B, only one may be used.
TEST(SpaceSymbols, AreCheckedAndAddedToTheirBar) {
  expectFailures({
      {"c4 X d e f /", R"(Must have either a number or a colon in "X" symbol)"},
      {"c4 XS d e f /", R"(Must have either a number or a colon in "X" symbol)"},
      {"c4 XSS1 d e f /", "line 5, bar 1, column 6: Only one allowed per symbol"},
      {"c4 XS:1 d e f /", R"(Cannot have both "P" and "B" or "S" and ":")"},
      {"c4 XPB1 d e f /", R"(Cannot have both "P" and "B" or "S" and ":")"},
      {"c4 X: d e f /", "Ended a group shift without starting one"},
      {"X:1 c4 X:1 d e f /", "Started a group shift without stopping prior one"},
      {"c4 X1q d e f /", R"(line 5, bar 1, column 6: Not allowed in "X" symbol)"},
      {"c4 X-x d e f /", "Expected a number here"},
  });
  // Without p the number counts units of 6 points, so 1.5 * 6 + 4 = 13 points go to the first bar;
  // XS1 and XP5 add nothing to it. X-2 comes after f has filled the bar and so counts for the bar
  // of the next block, -12.
  const Scanned scanned = scan("c4 X1.5 d X4p e XS1 XP5 f X-2 /\nc0 /");
  EXPECT_FLOAT_EQ(scanned.rhythms[0].bars[0].userSpace, 1.5F * 6 + 4);
  EXPECT_FLOAT_EQ(scanned.rhythms[1].bars[0].userSpace, -2 * 6);
  const std::vector<SpaceSymbol> spaces = scanned.all<SpaceSymbol>();
  ASSERT_EQ(countOf(spaces), 4);
  EXPECT_EQ(spaces[2].kind, SpaceSymbol::Kind::shift);
  EXPECT_FLOAT_EQ(spaces[2].points, 6);
}

// A beam must be closed before another opens, and a close needs an open beam. The two rows for [2
// are the same input, checked for two parts of its output.
TEST(BeamSymbols, AreCheckedAndCarryTheirOptions) {
  expectFailures({
      {"c4 ?1 d e f /", R"(line 5, bar 1, column 5: Expecting "-")"},
      {"c4 ?-x d e f /", "Expecting number"},
      {"[m5 c8 d ] e4 f2 /", "Forced multiplicity for a beam must be 1, 2, 3, or 4"},
      {"[2 c8 d ] e4 f2 /",
       R"(line 5, bar 1, column 2: After "[", digits must now be preceeded by "+" or "-")"},
      {"[2 c8 d ] e4 f2 /", " Sorry for the inconvenience.  --The Management"},
      {"[x c8 d ] e4 f2 /", "Illegal character after ["},
      {"[ c8 [ d ] e4 f2 /", "Started forced beam while another was open"},
      {"c4 ] d e f /", "Forced beam stop with no corresponding start"},
      {"[ c8 d ]x e4 f2 /", R"("]" must be followed by blank, "j", "-", or "[")"},
      {"[ c8 d ]-x e4 f2 /", R"(Only sequence allowed here is "[ ")"},
      {"[ c8 d ][x e4 f2 /", "This character must be a blank"},
  });
  // The options after [ are u for up, +3 raise, -1 slope and m2 multiplicity. The three ways to
  // end are listed in input order: ]-[ is a pause, ][ a secondary break and ]j a jump.
  const Scanned scanned = scan("[u+3-1m2 c8 d ]-[ e f ][ g a ]j b c /");
  const BeamStartSymbol beam = scanned.first<BeamStartSymbol>();
  EXPECT_EQ(beam.direction, BeamDirection::up);
  EXPECT_EQ(beam.options.raise, 3);
  EXPECT_EQ(beam.options.slope, -1);
  EXPECT_EQ(beam.options.multiplicity, 2);
  EXPECT_THAT(scanned.all<BeamEndSymbol>(),
              ElementsAre(BeamEndSymbol::pause, BeamEndSymbol::secondaryBreak, BeamEndSymbol::jump));
}

}  // namespace
}  // namespace kwt
