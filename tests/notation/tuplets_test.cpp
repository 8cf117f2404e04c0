/*
 * Scans short lines of music that hold tuplets and checks what comes out: the time of the notes,
 * the options on the header, the marks between the members and the messages for faulty input.
 * Times are in sixty-fourths, so a quarter is 16 and the accepted lines here add up to a bar of
 * 64. They go through scan(), whose result is then asked for durations or symbols. The refused
 * ones go in tables to expectFailures(), each beside the message text it has to produce.
 */
#include "notation/scan_fixture.h"

namespace kwt {
namespace {

/// Sixty-fourths, thirty to a line.
std::string shortNotes(int count) {
  std::string text;
  // The break follows every thirtieth note, so 198 notes fill six lines and leave 18 on the
  // seventh, with a blank after the last.
  for (int i = 0; i < count; ++i) text += i % 30 == 29 ? "c6\n" : "c6 ";
  return text;
}

// The notes before the last get 0 and the last gets the whole time, so the bar adds up without
// fractions: three notes in a quarter give 0, 0, 16.
TEST(TupletSymbols, GiveTheirLastNoteTheTimeOfTheGroup) {
  EXPECT_THAT(scan("c4x3 d e f2d /").durations(), ElementsAre(0, 0, 16, 48));
  // D makes a note count twice, so a tuplet of three is full after two notes.
  EXPECT_THAT(scan("c4x3D d f2d /").durations(), ElementsAre(0, 16, 48));
  // With a count of 1 the opening note is also the last and keeps its own 8.
  EXPECT_THAT(scan("c8x1 c8 c4 c2 /").durations(), ElementsAre(8, 8, 16, 32));
  // The dot on the header lengthens the whole group: 16 + 8 = 24.
  EXPECT_THAT(scan("c4dx3 d e f8 c2 /").durations(), ElementsAre(0, 0, 24, 8, 32));
  EXPECT_THAT(scan("[ c8 d c4x3 d e ] f2 /").durations(), ElementsAre(8, 8, 0, 0, 16, 32));
  // A digit on a member is its octave, on a rest as on a note.
  const Scanned rested = scan("c4x3 r4 d c4 c2 /");
  EXPECT_THAT(rested.durations(), ElementsAre(0, 0, 16, 16, 32));
  // Index 1 is the rest, as the opening note of the tuplet is counted among the notes too.
  EXPECT_EQ(rested.all<NoteSymbol>()[1].pitch.octave, 4);

  const Scanned doubled = scan("c4x3 dD f2d /");
  EXPECT_TRUE(doubled.rhythms[0].voices[0].notes[1].doubled);
  EXPECT_THAT(doubled.durations(), ElementsAre(0, 16, 48));
}

TEST(TupletSymbols, CarryTheirNumberAndTremoloOptions) {
  // The signed numbers after n are read in order, first the raise, then the shift. The shift is
  // kept in tenths, so -.5 becomes -5, while the raise of 2 stays 2.
  const TupletSymbol numbered = scan("c4x3n+2-.5f d e f2d /").first<TupletSymbol>();
  EXPECT_EQ(numbered.count, 3);
  EXPECT_EQ(numbered.nominal, 16);
  EXPECT_EQ(numbered.tuplet.numberRaise, 2);
  EXPECT_EQ(numbered.tuplet.numberShift, -5);
  EXPECT_TRUE(numbered.tuplet.numberFlipped);
  EXPECT_TRUE(scan("c4x3n d e f2d /").first<TupletSymbol>().tuplet.numberHidden);
  EXPECT_EQ(scan("c4x3ns-2 d e f2d /").first<TupletSymbol>().tuplet.bracketSlope, -2);
  // The number to print is separate from the count: the tuplet still takes three notes.
  EXPECT_EQ(scan("c4x3n5 d e f2d /").first<TupletSymbol>().tuplet.number, 5);

  // T stands where the count would and groups two notes, which share the time of the header's
  // eighth as 0 and 8. With no digits after it, this eighth gets one beam and two strokes.
  const Scanned tremolo = scan("c8xT d c8 c4 c2 /");
  EXPECT_THAT(tremolo.durations(), ElementsAre(0, 8, 8, 16, 32));
  const std::optional<TwoNoteTremolo> eighths = tremolo.first<TupletSymbol>().tuplet.tremolo;
  ASSERT_TRUE(eighths);
  EXPECT_EQ(eighths->beams, 1);
  EXPECT_EQ(eighths->strokes, 2);
  // Here digits follow the T: the first gives the beams, the second the strokes.
  const std::optional<TwoNoteTremolo> given = scan("c2xT12 d c2 /").first<TupletSymbol>().tuplet.tremolo;
  EXPECT_EQ(given->beams, 1);
  EXPECT_EQ(given->strokes, 2);
}

TEST(TupletSymbols, TakeMarksBetweenTheirNotes) {
  // The figure, slurs, ornament and chord note do not count as members: c, d and e still make the
  // three, and zf adds no duration.
  const Scanned scanned = scan("c4 o.: c4x3 6+2 ( o: d8 ) zf e f2 /");
  EXPECT_EQ(countOf(scanned.all<SlurSymbol>()), 2);
  EXPECT_EQ(countOf(scanned.all<ChordNoteSymbol>()), 1);
  EXPECT_EQ(scanned.all<NoteSymbol>()[2].pitch.octave, 8);
  EXPECT_THAT(scanned.durations(), ElementsAre(16, 0, 0, 16, 32));
}

TEST(TupletSymbols, RefuseFaultyHeaders) {
  // Columns count from 1 and point at the character at fault: in c4x0 the 0 is the fourth. Several
  // rows sit just past a limit, such as 100 notes, slope 16 and number 16. The second shift has a
  // narrower range than the first: +2 is accepted as a raise in the test above, but +1+2 is
  // refused.
  expectFailures({
      {"c4x0 d e f2d /",
       R"(line 5, bar 1, column 4: First char after "x" in xtuplet must be "1"-"9" or "T")"},
      {"c4x100 d e f2d /", "Xtuplet cannot have more than 99 notes"},
      {"c4x3q d e f2d /", R"(line 5, bar 1, column 5: Only legal characters here are " ","D","F","n")"},
      {"c4x3Dq d f2d /", R"(line 5, bar 1, column 6: Only legal characters here are " ","n")"},
      {"c4xT4 d c4 c2 /", R"(First char after "T" in xtuplet must be "0"-"3" or blank)"},
      {"c4xT14 d c4 c2 /", R"(This char must be "0"-"3" or blank)"},
      {"c2xT0 d c2 /", "line 5, bar 1, column 5: Unbeamed half-note 2-note tremolo forbidden."},
      {"c4x3n+65 d e f2d /", R"(Shift number after "n" in xtup is out of range)"},
      {"c4x3n+1+2 d e f2d /", R"(Shift number after "n" in xtup is out of range)"},
      {"c4x3n+1+1+1 d e f2d /", R"(Only 2 shifts are allowed after "n" in xtup)"},
      {"c4x3n+x d e f2d /", R"(This character should be a digit or ".")"},
      {"c4x3ns3 d e f2d /", R"(For slope adjustment, this character must be "+" or "-")"},
      {"c4x3ns+x d e f2d /", "This character should be a digit"},
      {"c4x3ns+16 d e f2d /", "Slope adjustment cannot exceed 15"},
      {"c4x3n16 d e f2d /", R"(Alternate xtup number after "n" must be <16)"},
      {"c4x3nq d e f2d /", R"(Illegal character after "n" in xtup)"},
  });
}

TEST(TupletSymbols, RefuseFaultyMembersAndMarks) {
  // Doubled notes are summed: c4x3D dD makes 2 + 2 = 4 for a count of 3. With c2x3 the bar would
  // hold 32 + 48 = 80 of its 64. In the last row the opener is note 199 and d is note 200, so e is
  // one too many. The fault lies on the blank after d, at column 54 + 7 = 61 of the seventh line,
  // ahead of the mark oq.
  expectFailures({
      {"c4x3 d9 e f2d /", "line 5, bar 1, column 7: Illegal option on xtuplet note"},
      {"c4x3 d< e f2d /", "Illegal option on xtuplet note"},
      {"c4x3 d | e f2d /", "line 5, bar 1, column 8: In xtup, this character is not allowed"},
      {"c4x3 d of e f2d /", "Fermata or segno not allowed in xtuplet"},
      {"c4x3 d oC e f2d /", "Illegal ornament"},
      {"c4x3 d oT2x e f2d /", "Illegal character in ornament symbol"},
      {"c4x3 d 6 e f2d /", "Figure in xtup only allowed on 1st note"},
      {"c4x3 x246 d e f2d /", "No floating figures in xtuplets"},
      {"c4x3 6q d e f2d /", "Illegal character in figure in xtuplet"},
      {"c4x3 M d e f2d /", "Macros not yet allowed in xtuplets"},
      {"c4x3 d % e f2d /", R"(Comment must have "%" in column 1)"},
      {"c4x3 d zq e f2d /", "Expected chord note name here"},
      {"c4x3 d zcd e f2d /", "line 5, bar 1, column 10: Illegal character in chord note"},
      {"c4x3 d sA1 e f2d /", "Slur ID must be 2nd character in slur symbol"},
      {"c4x3 d s+1+7 e f2d /", "Slur horiz shift must be in the range (-6.3,6.3)"},
      {"c4x3 d ?1 e f2d /", R"(Expecting "-")"},
      {"c4x3D dD e f2d /", "line 5, bar 1, column 9: Doubled notes make this xtuplet longer than its count"},
      {"c4x2D d f2d /", "Doubled notes make this xtuplet longer than its count"},
      {"c2x3 d e f2d /", "This note spans a bar line"},
      // The 201st note of the voice is counted before the marks in front of it.
      {shortNotes(198) + "c6x3 d oq e /",
       "line 11, bar 4, column 61: >200 notes in line of music. Use smaller blocks"},
  });
}

}  // namespace
}  // namespace kwt
