/*
 * Scans short pieces of music and checks either the message a faulty symbol gives or the symbols
 * and durations a good one yields. expectFailures takes pairs of music and a fragment of the
 * expected message, while scan and scanText run only the scanner and return its symbols with the
 * rhythm of each block. Durations count 64 units to a whole note, so in the default meter a line
 * of music must add up to a multiple of 64. Where a rule concerns the finished output, compile is
 * used and the TeX of two spellings is compared.
 */
#include "notation/scan_fixture.h"

namespace kwt {
namespace {

TEST(NoteSymbols, RefuseFaultyOptions) {
  expectFailures({
      {"c444 d e f /", "line 5, bar 1, column 4: >2 digits in note symbol"},
      {"r44 d e f /", R"(line 5, bar 1, column 3: Only one digit allowed after rest symbol "r")"},
      {"c4<1 d e f /", R"(line 5, bar 1, column 2: Expected "f", "s", "n" or "A" before "<" or ">")"},
      {"c4s<x d e f /", "line 5, bar 1, column 5: Expected number after </> (accidental shift)"},
      {"c4s<6 d e f /", "line 5, bar 1, column 5: Horizontal accidental shift must be >-5.35 and <1.0"},
      {"c4s+31+1 d e f /", "line 5, bar 1, column 6: Vertical accidental shift must be less than 31"},
      {"c4s+2+x d e f /", "Expected 2nd number of accidental shift)"},
      {"c4s+2-6 d e f /", "line 5, bar 1, column 7: Horiz. accidental shift must be >-5.35 and <1.0"},
      {"c4d+1+x d e f /", "Expected number after 2nd +/- (shift dot)"},
      {"c4L21 d e f /", "line 5, bar 1, column 5: Stemlength change amount too big"},
      {"c4S5 d e f /", "Stemlength change amount too big"},
      {"c4Lx d e f /", "There must be a number or colon here"},
      {"c4L: d e f /", "Turned off sticky stemlegth changes without turning on"},
      {"c4L2: dL3: e f /", "Turned on sticky stemshrinks when already on"},
      {"c4p d e f /", R"(The option "p" only works with "r" (rest))"},
      {"cm4 /", R"(line 5, bar 1, column 2: The option "m" only works with "r" (rest))"},
      {"c4b d e f /", R"(You entered "b"; I expected "rb")"},
      {"c4o d e f /", R"("o","L" options only legal for rest, not note)"},
      {"c4Ax d e f /", R"("o",+","-","<",">" are the only legal options here)"},
      {"c4q d e f /", "line 5, bar 1, column 3: Illegal character"},
      {"c4q d e f /", " ASCII code:         113"},
      {"c5 d e f /", "You entered an invalid note-length value:"},
      {"c4nn d e f /", "A natural cannot be followed by another accidental"},
      {"c4ns d e f /", "A natural cannot be followed by another accidental"},
      {"[ c8 d4 e8 ] f2 /", "line 5, bar 1, column 8: Unbeamable thing in forced beam"},
  });
}

// The digit decides the octave: "+4" gives octave 4, not 5, and the sign before it only brings the
// warning.
TEST(NoteSymbols, WarnOfOctaveSignsBeforeAnOctaveDigit) {
  std::string console;
  const Scanned scanned = scanText(scoreText("c8+4 d e f g a b c /"), &console);
  EXPECT_THAT(console, HasSubstr(" *********WARNING*********\n"));
  EXPECT_THAT(console, HasSubstr("Before version 1.2, +/- was ignored if octave was\n"));
  EXPECT_THAT(console, HasSubstr(" explicitly specified.  May need to edit old editions\n"));
  EXPECT_EQ(scanned.first<NoteSymbol>().pitch.octave, 4);
}

TEST(NoteSymbols, TakeTheCurrentDurationCode) {
  // With no digit before them the notes are whole notes, so this one block holds four bars.
  EXPECT_THAT(scan("c d e f /").durations(), ElementsAre(64, 64, 64, 64));
  // Two dots give 16 + 8 + 4 = 28. In "c16" the 1 is the duration code (4 units) and the 6 the
  // octave, so the bar adds up to 28 + 4 + 32 = 64.
  EXPECT_THAT(scan("c4dd c16 c2 /").durations(), ElementsAre(28, 4, 32));
  // The 3 after the sign is a duration code worth 2 units. Seven bare notes inherit it, and 8 * 2
  // + 16 + 32 = 64.
  EXPECT_THAT(scan("cs+3 c c c c c c c c4 c2 /").durations(), ElementsAre(2, 2, 2, 2, 2, 2, 2, 2, 16, 32));
}

TEST(NoteSymbols, FullBarRestsTakeTheBarAndLeaveTheLongestValueThatFits) {
  EXPECT_THAT(scan("rp r c /").durations(), ElementsAre(64, 64, 64));
  EXPECT_THAT(scan("r4 r e2 /").durations(), ElementsAre(16, 16, 32));
  const Staves threeFour{.meter = "3 4 3 4"};
  // A bar of 3/4 is 48 units, which no undotted value fills. The bare "c" after the full-bar rest
  // therefore gets 32, and "c4" supplies the other 16.
  EXPECT_THAT(scan("rp c c4 /", threeFour).durations(), ElementsAre(48, 32, 16));
  // A bare rest after "rp" is a full-bar rest too, not merely one of the same length.
  EXPECT_TRUE(scan("rp r /").all<NoteSymbol>()[1].options.fullBar);
}

TEST(NoteSymbols, CarryTheirAccidentalShiftsAndOctaveSigns) {
  const NoteSymbol shifted = scan("c4s+2-.5 d e f /").first<NoteSymbol>();
  // Stops the test here if the optional is empty, since the next lines dereference it.
  ASSERT_TRUE(shifted.options.accidental);
  EXPECT_EQ(shifted.options.accidental->kind, AccidentalKind::sharp);
  EXPECT_EQ(shifted.options.accidental->raise, 2);
  // Horizontal shifts are stored in twentieths: -.5 becomes -10, and "<1" below becomes -20. The
  // raise stays a plain number.
  EXPECT_EQ(shifted.options.accidental->shift, -10);
  EXPECT_EQ(scan("c4s<1 d e f /").first<NoteSymbol>().options.accidental->shift, -20);

  // No duration has been given when the sign is met, so "+" raises the octave and 3 is the
  // duration code. After "c4s", as above, the same sign starts an accidental shift.
  const NoteSymbol signs = scan("cs+3 c c c c c c c c4 c2 /").first<NoteSymbol>();
  EXPECT_EQ(signs.durationCode, 3);
  EXPECT_EQ(signs.pitch.octaveShift, 1);
  EXPECT_FALSE(signs.options.accidental->raise);
  // A sign after the octave digit changes the octave itself, 4 + 1 = 5. With no octave digit it is
  // kept apart in octaveShift.
  EXPECT_EQ(scan("c44+ d e f /").first<NoteSymbol>().pitch.octave, 5);
  EXPECT_EQ(scan("c4ffi d e f /").first<NoteSymbol>().options.accidental->kind, AccidentalKind::doubleFlat);
  EXPECT_FALSE(scan("c4ffi d e f /").first<NoteSymbol>().options.accidental->printed);
}

TEST(NoteSymbols, CarryTheirStemLengths) {
  // One unit in the input is two half steps, so L2 gives 4 and S1 gives -2. The colon after a
  // number starts the sticky change; "L:" without a number ends it and so carries no half steps.
  const std::vector<NoteSymbol> notes = scan("c4L2: dS1 e fL: /").all<NoteSymbol>();
  EXPECT_EQ(notes[0].stemChange->halfSteps, 4);
  EXPECT_TRUE(notes[0].stemChange->startsSticky);
  EXPECT_EQ(notes[1].stemChange->halfSteps, -2);
  EXPECT_FALSE(notes[3].stemChange->halfSteps);
}

TEST(DottedPairs, TakeTheirDurationsFromTheFirstNote) {
  // The dot lengthens the first note from 8 to 12 and the partner gets the 4 left of the 16. With
  // a comma, below, the first note keeps its 8 and the partner adds half of that, 4.
  EXPECT_THAT(scan("c8.d e4 f2 /").durations(), ElementsAre(12, 4, 16, 32));
  EXPECT_THAT(scan("c8,d r1 c4 c2 /").durations(), ElementsAre(8, 4, 4, 16, 32));
  // The partner's length is already fixed, so a digit after its letter is the octave.
  const Scanned octave = scan("c8.d4 e4 f2 /");
  EXPECT_EQ(octave.all<NoteSymbol>()[1].pitch.octave, 4);
  EXPECT_EQ(octave.all<NoteSymbol>()[1].pair, PairRole::partner);

  // Written apart, the dot is a symbol of its own. The earlier note is lengthened afterwards, so
  // its symbol already reads 12, and the joining dot holds the 4 it added.
  const Scanned joined = scan("c8 .d e4 f2 /");
  EXPECT_THAT(joined.durations(), ElementsAre(12, 4, 16, 32));
  EXPECT_EQ(joined.first<NoteSymbol>().duration, 12);
  EXPECT_EQ(joined.first<JoiningDotSymbol>().addedDuration, 4);
  const Scanned rest = scan("r4-2.d e2 /");
  EXPECT_THAT(rest.durations(), ElementsAre(24, 8, 32));
  EXPECT_EQ(rest.first<NoteSymbol>().options.restOffset, -2);
}

// A pair can also fail through its surroundings: ".d" has no note before it, and ".g" would
// lengthen an "f" that already ends on the bar line.
TEST(DottedPairs, RefuseAPartnerThatCannotBe) {
  expectFailures({
      {"c8.q e4 f2 /", R"(line 5, bar 1, column 4: Expected note name or "r" here)"},
      {"c8.d44 e4 f2 /", ">2 digits in note symbol"},
      {"c8.r4 e4 f2 /", R"(Only one digit allowed after rest symbol "r")"},
      {"c6.d /", "The second note of this pair would last nothing"},
      {".d e f g /", "A pair must follow a note in the same voice"},
      {"c4 d e f .g /", "line 5, bar 2, column 10: This note spans a bar line"},
  });
}

TEST(MultibarRests, AreOneBarThatStandsForMany) {
  // The rhythm holds a single bar of 64 units; the 12 is kept only in the block's multibarRest.
  const Scanned scanned = scan("rm12 /\nrm12 /", {.clefs = "tb"});
  ASSERT_TRUE(scanned.score.blocks[0].multibarRest);
  EXPECT_EQ(scanned.score.blocks[0].multibarRest->count, 12);
  EXPECT_THAT(scanned.durations(), ElementsAre(64));
  expectFailures({
      {"c4 rm2 /", "line 5, bar 1, column 4: Multibar rest must start at beginning of bar"},
      {"rm2 rm3 /", "Multibar rest only OK at one time per block"},
      {"rmx /", R"(Expected an integer after "rm")"},
      {"rm2x /", R"(Illegal character after "rm")"},
  });
  expectFailures(
      {{"rm2 //\nrm3 /", "line 6, bar 1, column 4: Must enter same multi-bar rest in every voice"}});
  expectFailures(
      {{"rm2 /\nrm3 /", "Must enter same multi-bar rest in every voice"},
       {"rm2 /\nrm2 //\nrm3 /", "line 8, bar 1, column 4: Must enter same multi-bar rest in every voice"},
       {"rm2 /\nc0 /", "  \n You must enter the same multibar rest in ALL parts"}},
      {.clefs = "tb"});
}

TEST(ChordNoteSymbols, RefuseFaultyOptions) {
  expectFailures({
      {"c4 zh d e f /", "line 5, bar 1, column 5: Expected chord note name here"},
      {"zc c4 d e f /", "A chord note must follow a note in the same voice"},
      {"c4 zcA d e f /", R"(line 5, bar 1, column 5: Must have "f,s,n" before "A" in chord note)"},
      {"c4 zc< d e f /", R"(Must have "f,s,n,A" before "<" or ">")"},
      {"c4 zcs<x d e f /", "Expected a number to start here for accidental shift"},
      {"c4 zcs+.x d e f /", R"("." here must be followed by a digit)"},
      {"c4 zc+2 d e f /", R"(Number after +/- must follow "d,s,f,n,A")"},
      {"c4 zcs+2+x d e f /", "Expected a number here"},
      {"c4 zcq d e f /", "line 5, bar 1, column 6: Illegal character in chord note"},
  });
}

TEST(ChordNoteSymbols, CarryTheirHeadOptions) {
  const ChordNoteSymbol shifted = scan("c4 zes+2+1 d e f /").first<ChordNoteSymbol>();
  EXPECT_EQ(shifted.pitch.letter, 'e');
  EXPECT_EQ(shifted.options.accidental->raise, 2);
  EXPECT_EQ(shifted.options.accidental->shift, 20);
  // For a dot the horizontal shift comes first and the raise second, the reverse of an accidental,
  // and both stay unscaled.
  const ChordNoteSymbol dotted = scan("c4d zgd+1-.5 d8 e4 f /").first<ChordNoteSymbol>();
  EXPECT_FLOAT_EQ(dotted.options.dotShift->shift, 1.0F);
  EXPECT_FLOAT_EQ(dotted.options.dotShift->raise, -0.5F);
  // Here "+" belongs to the "r" that puts the head on the right, so the octave stays 5.
  const ChordNoteSymbol octave = scan("c4 zg5+r d e f /").first<ChordNoteSymbol>();
  EXPECT_EQ(octave.pitch.octave, 5);
  EXPECT_EQ(octave.options.side, HeadSide::right);
  EXPECT_EQ(scan("c4 zg+ d e f /").first<ChordNoteSymbol>().pitch.octaveShift, 1);
}

// After another letter, as in "zc+2", a signed number is refused. After "d" it could be a dot
// shift, but the first "d" is the pitch, so the digit is read as the octave and overrides the
// sign.
TEST(ChordNoteSymbols, TakeASignRightAfterTheLetterDAsAnOctaveSign) {
  const ChordNoteSymbol raised = scan("c44 zd+2 c4 c c /").first<ChordNoteSymbol>();
  EXPECT_EQ(raised.pitch.octave, 2);
  EXPECT_FALSE(raised.options.dotShift);
  // Comparing the TeX shows that the sign leaves no trace in the output, whether it points up or
  // down.
  EXPECT_EQ(compile("c44 zd+2 c4 c c /").barsTex(), compile("c44 zd2 c4 c c /").barsTex());
  EXPECT_EQ(compile("c4x3 zd-5 d e c4 c2 /").barsTex(), compile("c4x3 zd5 d e c4 c2 /").barsTex());
  // The option "d" still brings a dot shift.
  EXPECT_TRUE(scan("c4d zdd+1 d8 e4 f /").first<ChordNoteSymbol>().options.dotShift);
}

}  // namespace
}  // namespace kwt
