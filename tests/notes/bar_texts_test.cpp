/*
 * Checks the short TeX texts that stand around the notes of a bar, and how far a rest moves to
 * clear another voice. Many tests write to a TexDocument and compare its whole text, so a lost
 * percent sign or newline shows. The arpeggio and rest tests need positions: they fill a
 * BarFixture, call layOut() and then point at a note with a NoteSite. Some functions also change
 * what they are given, by adding to the system totals, emptying the texts they have written or
 * setting an offset on the rest.
 */
#include "notes/bar_texts.h"

#include <gtest/gtest.h>

#include "hand_made_bar.h"
#include "notes/arpeggios.h"
#include "notes/breath_text.h"
#include "notes/rest_placement.h"

namespace kwt::test {
namespace {

TEST(SegmentWidth, AlwaysFourCharacters) {
  // The number of decimals is settled after rounding: 9.996 with two decimals would be 10.00, so
  // it is written 10.0. From 100 on one decimal is still kept, which makes 123.4 five characters
  // long.
  const std::pair<float, std::string_view> cases[] = {
      {12.34F, "12.3"}, {1.234F, "1.23"},  {0.5F, "0.50"},    {0.05F, "0.05"},  {0.04F, "0.04"},
      {0.995F, "1.00"}, {0.0951F, "0.10"}, {123.4F, "123.4"}, {9.996F, "10.0"},
  };
  for (const auto& [skips, text] : cases) EXPECT_EQ(segmentWidth(skips), text) << skips;
}

TEST(SegnoLine, OneSignPerStaffSplitOnlyWhenLong) {
  Ensemble ensemble;
  const std::vector<Clef> clefs(5, Clef::treble);
  ensemble.addInstrument(0, clefs);
  TexDocument document(true);
  writeSegnoLine(0, ensemble, document);
  EXPECT_EQ(document.text(), "\\znotes\\segnoo09|\\segnoo09|\\segnoo09|\\segnoo09|\\segnoo09\\en\n");

  // Eight staves are broken after the fourth, with a percent sign so that TeX reads no space from
  // the line end. The height -12 needs braces, because TeX takes a single token as an argument;
  // the 0 above can go bare.
  const std::vector<Clef> many(8, Clef::treble);
  Ensemble large;
  large.addInstrument(0, many);
  TexDocument split(true);
  writeSegnoLine(-12, large, split);
  EXPECT_EQ(split.text(),
            "\\znotes\\segnoo{-12}9|\\segnoo{-12}9|\\segnoo{-12}9|\\segnoo{-12}9%\n"
            "|\\segnoo{-12}9|\\segnoo{-12}9|\\segnoo{-12}9|\\segnoo{-12}9\\en\n");
}

TEST(MidBarSigns, LinesAndTheRoomTheyTake) {
  // Repeats on both sides make one combined command. The room is a multiple of the 6 passed below:
  // 2 x 6 = 12 for the combined sign, 1.32 x 6 = 7.92 for a single repeat, nothing for a double
  // bar.
  const struct {
    BarSigns signs;
    std::string_view line;
    float points;
  } cases[] = {
      {{.leftRepeat = true, .rightRepeat = true}, "\\leftrightrepeat", 12},
      {{.leftRepeat = true}, "\\leftrepeat", 1.32F * 6},
      {{.rightRepeat = true}, "\\rightrepeat", 1.32F * 6},
      {{.doubleBar = true}, "\\doublebar", 0},
  };
  for (const auto& [signs, line, points] : cases) {
    Note made;
    made.signs = signs;
    SystemTotals totals;
    TexDocument document(true);
    writeMidBarSigns(made, 6, 1.5F, totals, document);
    // MusiXTeX counts the bar number up at a bar line, so a sign inside a bar takes 1 off first.
    EXPECT_EQ(document.text(), concat("\\advance\\barno-1%\n", line, '\n'));
    EXPECT_FLOAT_EQ(totals.fixedPoints, points);
    // The 1.5 passed in comes off the skips for each of these signs, also for the double bar that
    // adds no points.
    EXPECT_FLOAT_EQ(totals.replacedSkips, -1.5F);
  }
}

TEST(KeyChange, SignatureAndNaturals) {
  TexDocument document(true);
  KeyState key{.signature = -3, .ignoreNaturals = true};
  writeKeyChange(key, document);
  EXPECT_EQ(document.text(),
            "\\generalsignature{-3}%\n\\ignorenats%\n\\zchangecontext\\addspace{-.5\\afterruleskip}%\n");
}

TEST(KeyChange, TheKeysOfSingleInstrumentsAreWrittenOnce) {
  TexDocument document(true);
  // instrumentsOnly leaves out the general signature of 1. Instruments count from 0 here and from
  // 1 in TeX, so instrument 1 is written as \setsign2.
  KeyState key{.signature = 1, .instrumentKeys = {{1, -3}}, .instrumentsOnly = true};
  writeKeyChange(key, document);
  EXPECT_EQ(document.text(), "\\setsign2{-3}%\n\\zchangecontext\\addspace{-.5\\afterruleskip}%\n");
  // The write empties the list; otherwise the next key change would repeat these keys.
  EXPECT_TRUE(key.instrumentKeys.empty());
}

TEST(HeadingTexts, WrittenOnceAtTheirHeight) {
  BarTexts texts{"Allegro", -3, "dolce"};
  TexDocument document(true);
  OutputLine line(document);
  writeHeadingTexts(texts, true, 4, line);
  // The first call has cleared both texts, so this one adds nothing.
  writeHeadingTexts(texts, true, 4, line);
  line.flushBare();
  EXPECT_EQ(document.text(),
            "\\zcharnote{16}{\\bigfont\\kern-30pt Allegro}%\n\\zcharnote{-6}{\\tempo\\kern-10pt dolce}\n");
  EXPECT_FALSE(texts.heading);
  EXPECT_FALSE(texts.lower);
}

TEST(BreathText, SignRaiseAndShift) {
  // The shift is kept in tenths: -5 is written -0.5 and 15 as 1.5. No shift and a shift of zero
  // stay distinct, as a bare 0 and as {0.0}.
  EXPECT_EQ(breathText({false, 0, std::nullopt}), "\\pbreath00");
  EXPECT_EQ(breathText({true, 2, -5}), "\\pcaesura2{-0.5}");
  EXPECT_EQ(breathText({false, -3, 15}), "\\pbreath{-3}{1.5}");
  EXPECT_EQ(breathText({false, 0, 0}), "\\pbreath0{0.0}");
}

/// The texts that a bar's arpeggio ends write, on notes at these levels.
std::string arpeggioText(std::vector<Level> levels, std::optional<float> shift = std::nullopt) {
  BarFixture fixture;
  Note& made = fixture.add(noteAt(levels.front()));
  made.arpeggio = Arpeggio{shift};
  fixture.layOut();
  ArpeggioWriter arpeggios(10);
  OutputLine line(fixture.document);
  // Every end is given the same site, so the shift comes from the one note in the bar and the ends
  // differ in their level alone.
  for (const Level level : levels) arpeggios.addEnd(NoteSite{fixture.bar, 0, 0}, level, line);
  line.flushBare();
  std::string text = fixture.document.text();
  // A lone end leaves the document empty, and then there is no newline to cut.
  if (!text.empty()) text.pop_back();
  return text;
}

TEST(Arpeggio, WrittenAtTheSecondEnd) {
  // One end writes nothing; the sign comes with the second and starts from the lower of the two,
  // so 33 and 36 give the same text in either order. A third end adds nothing to it.
  EXPECT_EQ(arpeggioText({29}), "");
  EXPECT_EQ(arpeggioText({29, 33}), "\\arpeggio{-3}3");
  EXPECT_EQ(arpeggioText({29, 33}, 1.5F), "\\loffset{1.5}{\\arpeggio{-3}3}");
  EXPECT_EQ(arpeggioText({33, 36}), "\\raisearp12");
  EXPECT_EQ(arpeggioText({36, 33}), "\\raisearp12");
  EXPECT_EQ(arpeggioText({29, 33, 40}), "\\arpeggio{-3}3");
}

TEST(RestPlacement, ClearsTheOtherVoice) {
  // A quarter rest over a note on the middle line, its own next note on the top line.
  BarFixture upper(2);
  upper.block.style.restsAvoidVoice = true;
  upper.add(noteAt(35, kHalf), 0);
  upper.add(restOf(), 1);
  upper.add(noteAt(39), 1);
  upper.layOut();
  // NoteSite names the bar, the voice and the index of the note in that voice. The result is
  // stored on the rest itself: positive moves it up, as here in the upper voice, negative moves it
  // down.
  placeRestClearOfOtherVoice(NoteSite{upper.bar, 1, 0}, kQuarter);
  EXPECT_EQ(upper.block.voices[1].notes[0].restOffset, 6);

  // An eighth rest under a note at height 2, its own next note at height 0.
  BarFixture lower(2);
  lower.block.style.restsAvoidVoice = true;
  lower.add(restOf(kEighth), 0);
  lower.add(noteAt(31, kEighth), 0);
  lower.add(noteAt(33), 1);
  lower.layOut();
  placeRestClearOfOtherVoice(NoteSite{lower.bar, 0, 0}, kEighth);
  EXPECT_EQ(lower.block.voices[0].notes[0].restOffset, -6);
}

TEST(RestPlacement, LeavesGivenOffsetsAndSharedRestsAlone) {
  BarFixture fixture(2);
  // With the option off, unchanged rests would prove nothing. It is on, so they stay for their own
  // reasons: one already has an offset, the other shares its time with a rest in the other voice.
  fixture.block.style.restsAvoidVoice = true;
  Note& given = fixture.add(restOf(), 1);
  given.restOffset = 2;
  fixture.add(noteAt(39), 1);
  fixture.add(restOf(), 0);
  fixture.add(noteAt(30), 0);
  fixture.layOut();
  placeRestClearOfOtherVoice(NoteSite{fixture.bar, 1, 0}, kQuarter);
  placeRestClearOfOtherVoice(NoteSite{fixture.bar, 0, 0}, kQuarter);
  EXPECT_EQ(fixture.block.voices[1].notes[0].restOffset, 2);
  EXPECT_FALSE(fixture.block.voices[0].notes[0].restOffset);
}

}  // namespace
}  // namespace kwt::test
