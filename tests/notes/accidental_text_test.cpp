/*
 * Checks the TeX text written for an accidental, for a moved dot and for the user's shifts.
 * accidentalText() returns its text, which is compared directly, while the dot and shift writers
 * put theirs on an OutputLine, so written() runs them on a fresh document and hands back what came
 * out. The tables cover sign, size, direction and rounding.
 */
#include "notes/accidental_text.h"

#include <gtest/gtest.h>

#include "notes/user_shift.h"

namespace kwt {
namespace {

Accidental accidentalOf(AccidentalKind kind, bool cautionary = false,
                        std::optional<int> raise = std::nullopt) {
  Accidental made;
  made.kind = kind;
  made.cautionary = cautionary;
  made.raise = raise;
  return made;
}

TEST(AccidentalText, SignSizeCautionShiftAndPitch) {
  // Shifts are in twentieths: -10 is written as .50 with \loffset, 25 as 1.25 with \roffset. A
  // raise is added to the level before the pitch is named, so level 29, a c, raised by 2 gives e.
  const struct {
    Accidental accidental;
    int shift;
    bool big;
    Level level;
    std::string_view text;
  } cases[] = {
      {accidentalOf(AccidentalKind::sharp), 0, false, 29, "\\sh c"},
      {accidentalOf(AccidentalKind::flat), 0, true, 38, "\\bigfl{'e}"},
      {accidentalOf(AccidentalKind::sharp, true), 0, false, 29, "\\csh c"},
      {accidentalOf(AccidentalKind::natural, true), 0, true, 29, "\\bigcna c"},
      {accidentalOf(AccidentalKind::sharp), -10, false, 29, "\\loffset{.50}{\\sh c}"},
      {accidentalOf(AccidentalKind::doubleFlat), 25, false, 29, "\\roffset{1.25}{\\dfl c}"},
      {accidentalOf(AccidentalKind::sharp), -20, false, 29, "\\loffset{1.00}{\\sh c}"},
      {accidentalOf(AccidentalKind::doubleSharp), 0, false, 29, "\\dsh c"},
      {accidentalOf(AccidentalKind::sharp, false, 2), 0, false, 29, "\\sh e"},
      {accidentalOf(AccidentalKind::flat), 220, false, 29, "\\roffset{11.00}{\\fl c}"},
  };
  for (const auto& [accidental, shift, big, level, text] : cases) {
    // A new PitchText for each row keeps the octave mark, as in 'e, from depending on the rows
    // before.
    PitchText pitch;
    EXPECT_EQ(accidentalText(accidental, shift, big, level, 35, pitch), text);
  }
}

std::string written(auto write) {
  TexDocument document(true);
  OutputLine line(document);
  write(line);
  line.flushBare();
  std::string text = document.text();
  // Cuts off the newline that ends the flushed line. The callback has to write something, because
  // pop_back must not be called on an empty string.
  text.pop_back();
  return text;
}

// The two amounts come out in the reverse of their order in DotShift, each with one decimal: {1.5,
// 0.02} gives {.0}{1.5}. The flag becomes the last digit, 0 or 1.
TEST(DotShift, RedefinesTheDotForTheNextHead) {
  EXPECT_EQ(written([](OutputLine& line) {
              writeDotShift({0, -2.0F}, false, line);
            }),
            "\\makeatletter\\def\\C@Point#1#2{\\KWTpt{-2.0}{.0}0}\\makeatother");
  EXPECT_EQ(written([](OutputLine& line) {
              writeDotShift({1.5F, 0.02F}, true, line);
            }),
            "\\makeatletter\\def\\C@Point#1#2{\\KWTpt{.0}{1.5}1}\\makeatother");
}

TEST(UserShift, OpeningAndClosingTextsCancel) {
  // Both texts carry the same rounded amount: 9.96 opens with 10.0 and closes with -10.0. If they
  // differed, whatever follows the note would stay displaced. Below one point the minus sign takes
  // the place of the zero, as in -.1.
  const struct {
    float points;
    std::string_view opening;
    std::string_view closing;
  } cases[] = {
      {0.05F, "\\off{0.1pt}", "\\off{-.1pt}"},    {-0.05F, "\\off{-.1pt}", "\\off{0.1pt}"},
      {9.96F, "\\off{10.0pt}", "\\off{-10.0pt}"}, {-2, "\\off{-2.0pt}", "\\off{2.0pt}"},
      {1.5F, "\\off{1.5pt}", "\\off{-1.5pt}"},    {123.4F, "\\off{123.4pt}", "\\off{-123.4pt}"},
  };
  for (const auto& [points, opening, closing] : cases) {
    UserSpacing spacing;
    spacing.shift = points;
    EXPECT_EQ(written([&](OutputLine& line) { writeShiftStarts(spacing, line); }), opening);
    EXPECT_EQ(written([&](OutputLine& line) { writeShiftEnds(spacing, line); }), closing);
  }
}

TEST(UserShift, ANoteInsideAGroupShiftKeepsEachAmountWithItsOwnEnd) {
  UserSpacing note;
  note.shift = 2;
  note.groupEnd = 1;
  // The note's own shift closes first, then the group's around it, as two commands and not as one
  // of -3.0.
  EXPECT_EQ(written([&](OutputLine& line) { writeShiftEnds(note, line); }), "\\off{-2.0pt}\\off{-1.0pt}");
}

}  // namespace
}  // namespace kwt
