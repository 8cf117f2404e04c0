/*
 * Checks the TeX text of single notes, rests and tremolos, apart from the spacing and beams of a
 * bar. The helper textOf lays out a one-note bar, may move the pitch state first, and returns that
 * note's text; tests that need a second voice, figures or the document's macros build the fixture
 * themselves. Layout comes before the text is asked for. Durations count sixty-fourths, so a
 * quarter is 16.
 */
#include "notes/note_text.h"

#include <gtest/gtest.h>

#include "hand_made_bar.h"

namespace kwt::test {
namespace {

/// The text of the first note of a one-voice bar, after the pitch state has seen `before`.
std::string textOf(Note made, std::optional<Level> before = std::nullopt) {
  BarFixture fixture;
  fixture.add(std::move(made));
  fixture.layOut();
  Pen pen(fixture.document);
  // Called for its side effect: octave marks now count from this level, so c at 29 after 36 comes
  // out as {`c}.
  if (before) pen.pitch.of(*before, kTrebleMiddle);
  FigureDrops drops;
  return plainNoteText(NoteSite{fixture.bar, 0, 0}, fixture.block.voices[0].notes[0].duration, pen, drops);
}

Note dottedQuarterWithMovedDot(bool doubleDotted) {
  Note made = noteAt(29, doubleDotted ? 28 : 24);
  made.doubleDotted = doubleDotted;
  // The right parenthesis moves the dot, which turns the plain dotted \qup into \qum with a second
  // pitch for the dot.
  made.ornaments.push_back({OrnamentKind::rightParenthesis});
  return made;
}

Note restAt(int duration, std::optional<int> offset) {
  Note made = restOf(duration);
  made.restOffset = offset;
  return made;
}

TEST(PlainNoteText, NotesTakeTheirValueStemDotsAndPitch) {
  EXPECT_EQ(textOf(noteAt(29)), "\\qu c");
  EXPECT_EQ(textOf(noteAt(29), 36), "\\qu{`c}");
  EXPECT_EQ(textOf(noteAt(29, kWhole)), "\\wh c");
  EXPECT_EQ(textOf(noteAt(29, kBreve)), "\\breve c");
  EXPECT_EQ(textOf(noteAt(29, 96)), "\\whp c");
  EXPECT_EQ(textOf(noteAt(29, 192)), "\\brevep c");
  EXPECT_EQ(textOf(noteAt(36, kEighth)), "\\cl{'c}");
  EXPECT_EQ(textOf(noteAt(29, 1)), "\\ccccu c");
  EXPECT_EQ(textOf(noteAt(29, 12)), "\\cup c");
  EXPECT_EQ(textOf(dottedQuarterWithMovedDot(true)), "\\qum c{c}");
  EXPECT_EQ(textOf(dottedQuarterWithMovedDot(false), 22), "\\qum{'c}c");
}

TEST(PlainNoteText, ForcedStemWinsOnTwoVoiceStaves) {
  BarFixture fixture(2);
  Note& made = fixture.add(noteAt(29));
  made.stem = Stem::up;
  fixture.add(noteAt(40), 1);
  fixture.layOut();
  Pen pen(fixture.document);
  FigureDrops drops;
  EXPECT_EQ(plainNoteText(NoteSite{fixture.bar, 0, 0}, kQuarter, pen, drops), "\\qu c");
}

TEST(PlainNoteText, OnlyShortDottedNotesNeedTheirMacros) {
  // 6 and 3 are a dotted sixteenth and a dotted thirty-second; the dotted eighth (12) and the
  // plain sixteenth (4) ask for nothing. The request lands in the document, so the returned text
  // is ignored.
  for (const auto& [duration, needs] : {std::pair{6, true}, {12, false}, {4, false}, {3, true}}) {
    BarFixture fixture;
    fixture.add(noteAt(29, duration));
    fixture.layOut();
    Pen pen(fixture.document);
    FigureDrops drops;
    plainNoteText(NoteSite{fixture.bar, 0, 0}, duration, pen, drops);
    EXPECT_EQ(fixture.document.text().find("musixpoi") != std::string::npos, needs) << duration;
  }
}

TEST(PlainNoteText, RestsTakeTheirSignPlaceAndDots) {
  const struct {
    int duration;
    std::optional<int> offset;
    std::string_view text;
  } cases[] = {
      {kQuarter, -4, "\\lower4\\internote\\qp"},
      {kQuarter, 3, "\\raise3\\internote\\qp"},
      {kQuarter, -3, "\\lower3\\internote\\qp"},
      {kEighth, -12, "\\lower12\\internote\\ds"},
      {24, 0, "\\pt4\\qp"},
      {12, 5, "\\raise\\internote\\hbox{\\pt9}\\raise5\\internote\\ds"},
      {28, 0, "\\ppt4\\qp"},
      {1, 0, "\\qqs"},
      {2, 0, "\\hs"},
      {48, 0, "\\hpausep"},
      {56, 0, "\\hpausepp"},
      {96, 0, "\\pausep"},
      {192, 0, "\\PAusep"},
      {kWhole, 4, "\\liftpause2"},
      {kWhole, -3, "\\liftpause{-1}"},
      {kWhole, 1, "\\liftpause0"},
      {kWhole, -21, "\\liftpause{-10}"},
      {192, 2, "\\liftPAusep1"},
      {kHalf, 80, "\\lifthpause{40}"},
      {kEighth, 80, "\\raise80\\internote\\ds"},
      {12, -14, "\\pt{-10}\\lower14\\internote\\ds"},
      {12, -13, "\\raise\\internote\\hbox{\\pt{-9}}\\lower13\\internote\\ds"},
  };
  // The dot of a quarter or shorter rest stands at 4 plus the offset: 5 gives 9 and -14 gives -10.
  // If the sum is odd, the dot is raised one step more in an \hbox. Halves and longer take half
  // the offset, cut toward zero: -3 gives -1, 1 gives 0 and -21 gives -10.
  for (const auto& [duration, offset, text] : cases) {
    EXPECT_EQ(textOf(restAt(duration, offset)), text) << duration << ' ' << offset.value_or(0);
  }
}

TEST(PlainNoteText, FullBarAndBlankRests) {
  // textOf works on a copy, so the settings pile up on this one note. The full-bar sign replaces
  // the dotted \pausep that 96 would otherwise give.
  Note full = restOf(96);
  full.fullBar = true;
  EXPECT_EQ(textOf(full), "\\pausc");
  full.uncentred = true;
  EXPECT_EQ(textOf(full), "\\pause");
  full.restOffset = 2;
  EXPECT_EQ(textOf(full), "\\liftpause1");

  Note blank = restAt(24, 3);
  // A blank rest drops both its dot and its offset and leaves a bare skip.
  blank.blank = true;
  EXPECT_EQ(textOf(blank), "\\sk");
}

// The dot comes from doubledAsDotted, not from the duration. It stays at 4 although the rest is
// raised by 2, whereas a rest dotted by its own duration adds the offset to the dot.
TEST(PlainNoteText, TheDotOfAPartnerRestComesBeforeItsMove) {
  Note partner = restAt(kQuarter, 2);
  partner.doubled = true;
  partner.doubledAsDotted = true;
  EXPECT_EQ(textOf(partner), "\\pt4\\raise2\\internote\\qp");
}

TEST(PlainNoteText, FiguredNotesLowerTheFigures) {
  // The same head lowers the figures by 4 with its stem up and by 10 with it down, as a stem below
  // the head needs room too.
  for (const auto& [stem, drop] : {std::pair{Stem::up, 4}, {Stem::down, 10}}) {
    BarFixture fixture;
    fixture.block.voices[0].figureLine = 0;
    Note& made = fixture.add(noteAt(31));
    made.figured = true;
    made.stem = stem;
    fixture.layOut();
    Pen pen(fixture.document);
    FigureDrops drops{{0, 0}};
    plainNoteText(NoteSite{fixture.bar, 0, 0}, kQuarter, pen, drops);
    EXPECT_EQ(drops.steps[0], drop);
  }
}

TEST(TremoloText, StrokesValueStemAndHeight) {
  BarFixture fixture;
  Note& made = fixture.add(noteAt(37, kHalf));
  made.tremoloStrokes = 3;
  fixture.add(noteAt(10, kHalf)).tremoloStrokes = 4;
  fixture.add(noteAt(29, kWhole)).tremoloStrokes = 1;
  fixture.layOut();
  // The height is the level minus 31: 37 gives 6, 10 gives -21 and 29 gives -2. The whole note,
  // which has no stem, takes the capital form.
  EXPECT_EQ(tremoloText(NoteSite{fixture.bar, 0, 0}), "\\trrrml6");
  EXPECT_EQ(tremoloText(NoteSite{fixture.bar, 0, 1}), "\\trrrrmu{-21}");
  EXPECT_EQ(tremoloText(NoteSite{fixture.bar, 0, 2}), "\\Trmu{-2}");
}

TEST(AddAtHead, ShiftedHeadsAreMovedAsideEvenWithoutText) {
  TexDocument document(true);
  OutputLine line(document);
  Note left = noteAt(29);
  left.side = HeadSide::left;
  // A head with a side gets its wrapper even around an empty text; one without a side is written
  // bare.
  addAtHead(left, "", line);
  Note right = noteAt(29);
  right.side = HeadSide::right;
  addAtHead(right, "\\qu c", line);
  addAtHead(noteAt(29), "\\qu d", line);
  line.flushBare();
  EXPECT_EQ(document.text(), "\\loff{}\\roff{\\qu c}\\qu d\n");
}

}  // namespace
}  // namespace kwt::test
