/*
 * Checks the slur and tie commands that SlurWriter produces in its font and PostScript styles.
 * Most tests hang start and stop marks on the notes of a OneBar, write the notes in order and
 * compare the text. The writer remembers open slurs between calls, so a start and its stop must
 * share a serial and pass through the same writer, start first. Other tests cover slur numbers,
 * fatal errors, line breaks and the record of a high slur.
 */
#include "markings/slurs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hand_made_bar.h"

namespace kwt {
namespace {

using testing::HasSubstr;

/// Writes the slur marks of every note of the bar's first voice, in order.
std::string slurText(OneBar& bar, SlurWriter& slurs) {
  // Notes go to the writer from left to right because a stop can only be written once its start
  // has been given a number. All notes must be in the bar by now, since the first call of site()
  // fixes the voices it works on.
  for (int i = 0; i < countOf(bar.block.voices[0].notes); ++i) slurs.write(bar.site(i), bar.pen);
  return bar.text();
}

/// A slur from the first note to the second; `change` adjusts either end.
struct SlurCase {
  const char* name;
  Level from;
  Level to;
  // A plain function pointer, so the lambdas in the tables cannot capture anything. Null leaves
  // both ends as built.
  void (*change)(SlurMark& start, SlurMark& stop, Note& first, Note& second);
  const char* expected;
};

void runCases(SlurStyle style, std::initializer_list<SlurCase> cases) {
  for (const SlurCase& row : cases) {
    OneBar bar;
    // This reference survives the second add() because OneBar reserves room for 64 notes; without
    // that, the vector could move its notes and leave it dangling.
    Note& first = bar.add(noteAt(row.from));
    Note& second = bar.add(noteAt(row.to));
    SlurMark start = slurMark(1, true, row.from);
    SlurMark stop = slurMark(1, false, row.to);
    // The marks are copied into the notes below, so a change to them has to come first. Changes to
    // the notes themselves act directly on the bar.
    if (row.change != nullptr) row.change(start, stop, first, second);
    first.slurs.push_back(start);
    second.slurs.push_back(stop);
    SlurWriter slurs(style);
    EXPECT_EQ(slurText(bar, slurs), row.expected) << row.name;
  }
}

TEST(FontSlurs, PlaceAndWriteBothEnds) {
  runCases(
      SlurStyle::font,
      {
          {"away from the stems", 29, 31, nullptr, "\\islurd0c\\tslur0e"},
          {"over stems down", 36, 38, nullptr, "\\isluru0{'c}\\tslur0e"},
          {"up past an up stem", 29, 31, [](SlurMark& s, SlurMark&, Note&, Note&) { s.side = Stem::up; },
           "\\isu0c{.8}\\tslur0e"},
          {"offsets that cancel keep the long form", 29, 31,
           [](SlurMark& s, SlurMark&, Note&, Note&) {
             // Shifts count tenths. The case above shows an up slur moved by .8 to pass an up
             // stem; -8 brings that to zero, and the command without a shift argument is written.
             s.side = Stem::up;
             s.shift = -8;
           },
           "\\isluru0c\\tslur0e"},
          {"down past a down stem", 36, 38, [](SlurMark& s, SlurMark&, Note&, Note&) { s.side = Stem::down; },
           "\\islurd0{'c}\\ts0e{-.8}"},
          {"raised and shifted", 29, 31,
           [](SlurMark& s, SlurMark&, Note&, Note&) {
             // The raise counts staff steps and the shift tenths: level 29 (c) less 2 is 27,
             // written a, and 15 becomes 1.5.
             s.raise = -2;
             s.shift = 15;
           },
           "\\isd0a{1.5}\\tslur0e"},
          {"a down shape is negative", 29, 31, [](SlurMark&, SlurMark& e, Note&, Note&) { e.shape = 3; },
           "\\islurd0c\\midslur{-3}\\tslur0e"},
          {"an up shape is a digit", 36, 38, [](SlurMark&, SlurMark& e, Note&, Note&) { e.shape = 3; },
           "\\isluru0{'c}\\midslur3\\tslur0e"},
          {"a curve", 36, 38,
           [](SlurMark&, SlurMark& e, Note&, Note&) {
             // The two curve numbers follow the shape as single digits, 25 for 2 and 5, while the
             // shape itself takes braces once it has two digits.
             e.shape = 12;
             e.curve = SlurCurve{2, 5};
           },
           "\\isluru0{'c}\\curve{12}25\\tslur0e"},
          {"a shape at the start is ignored", 36, 38,
           [](SlurMark& s, SlurMark&, Note&, Note&) { s.shape = 3; }, "\\isluru0{'c}\\tslur0e"},
          {"dotted", 29, 31, [](SlurMark& s, SlurMark&, Note&, Note&) { s.dotted = true; },
           "\\dotted\\islurd0c\\tslur0e"},
          {"tie form below", 29, 29,
           [](SlurMark& s, SlurMark& e, Note&, Note&) { s.tieForm = e.tieForm = true; },
           "\\isd0d{.8}\\ts0d{-.8}"},
          {"an end on a rest is at the start's level", 29, 0,
           [](SlurMark&, SlurMark& e, Note&, Note& second) {
             // With no level of its own, the stop falls back on the level where the slur started,
             // here 29, and not on the 0 the note was built with.
             e.level.reset();
             second.isRest = true;
           },
           "\\islurd0c\\tslur0c"},
      });
}

TEST(FontSlurs, ClearStaccatoDotsOnTheHeadSide) {
  const auto staccato = [](SlurMark&, SlurMark&, Note& first, Note&) {
    // Only the first note gets a dot, so only the start moves: from 33 down two steps to 31 (e),
    // or from 32 down one step to the same 31. The stop stays at its note's level.
    first.ornaments.push_back({.kind = OrnamentKind::staccato});
  };
  runCases(SlurStyle::font,
           {
               {"on a line near the middle: two steps", 33, 33, staccato, "\\islurd0e\\tslur0g"},
               {"in a space: one step", 32, 32, staccato, "\\islurd0e\\tslur0f"},
           });
}

TEST(FontSlurs, OnTheMiddleLineGoUpExceptUnderTheBassRule) {
  runCases(SlurStyle::font, {{"treble", 35, 35, nullptr, "\\isluru0{'b}\\tslur0b"}});
  OneBar bar;
  for (Note note : {noteAt(23), noteAt(23)}) {
    // Level 23 is D3, the middle line of a bass staff. A treble note on its middle line gets a
    // slur above, but here the slur must go below.
    note.placed.middleLine = kBassMiddleLine;
    bar.add(note);
  }
  bar.block.voices[0].notes[0].slurs.push_back(slurMark(1, true, 23));
  bar.block.voices[0].notes[1].slurs.push_back(slurMark(1, false, 23));
  bar.pen.pitch.reset(kBassMiddleLine);
  SlurWriter slurs(SlurStyle::font);
  EXPECT_EQ(slurText(bar, slurs), "\\islurd0{'D}\\tslur0D");
}

TEST(FontSlurs, PutATieOneLevelOutsideASlurThatStartsWithIt) {
  OneBar bar;
  Note& first = bar.add(noteAt(29));
  Note& second = bar.add(noteAt(29));
  // Both marks start at level 29. The slur keeps c and the tie goes one step further out, to b,
  // and it must end at that same b although its stop mark also says 29.
  first.slurs = {slurMark(1, true, 29), slurMark(2, true, 29, kUnnamedTie)};
  second.slurs = {slurMark(2, false, 29, kUnnamedTie), slurMark(1, false, 29)};
  SlurWriter slurs(SlurStyle::font);
  EXPECT_EQ(slurText(bar, slurs), "\\islurd0c\\islurd1b\\tslur1b\\tslur0c");
}

TEST(SlurNumbers, TakeTheHighestFreeSlot) {
  OneBar bar;
  for (int serial = 1; serial <= 3; ++serial) bar.add(noteAt(29)).slurs.push_back(slurMark(serial, true, 29));
  // The stop goes before the start already on the third note, since marks are written in list
  // order. Number 0 is then free again when the third slur asks for one; with the order reversed,
  // 0 and 1 would both still be taken.
  bar.block.voices[0].notes[2].slurs.insert(bar.block.voices[0].notes[2].slurs.begin(),
                                            slurMark(1, false, 29));
  SlurWriter slurs(SlurStyle::font);
  EXPECT_EQ(slurText(bar, slurs), "\\islurd0c\\islurd1c\\tslur0c\\islurd0c");
}

TEST(SlurNumbers, RunTo23AndStopAtThe25th) {
  struct Row {
    SlurStyle style;
    const char* console;
    const char* log;
  };
  for (const Row& row : {
           // Console and log are compared separately because their wording differs, and it differs
           // between the two styles as well.
           Row{SlurStyle::font, "\n You1 defined the twenty-fifth slur, one too many!\n",
               "\nYou2 defined the twenty-fifth slur, one too many!\n"},
           Row{SlurStyle::postScript, "\n You1 defined the twentyfifth slur, one too many!\n",
               "\nYou defined the twentyfifth slur, one too many!\n"},
       }) {
    OneBar bar;
    for (int serial = 1; serial <= 25; ++serial)
      bar.add(noteAt(29)).slurs.push_back(slurMark(serial, true, 29));
    SlurWriter slurs(row.style);
    // The first 24 slurs stay open and use up the numbers 0 to 23, those above 9 in braces. The
    // 25th is written on its own below, so that its fatal error can be caught.
    for (int i = 0; i < 24; ++i) slurs.write(bar.site(i), bar.pen);
    const std::string text = bar.text();
    EXPECT_THAT(text, HasSubstr("\\islurd9c\\islurd{10}c"));
    EXPECT_TRUE(text.ends_with("\\islurd{23}c")) << text;
    const FatalText fatal = fatalTextOf([&] { slurs.write(bar.site(24), bar.pen); });
    EXPECT_EQ(fatal.console, row.console);
    EXPECT_EQ(fatal.log, row.log);
  }
}

TEST(Slurs, RefuseWhatCannotBeWritten) {
  {
    OneBar bar;
    // This holds for the font style alone: the PostScript cases below start slurs on rests and get
    // a level for them.
    bar.add(restOf()).slurs.push_back(slurMark(1, true, std::nullopt));
    SlurWriter slurs(SlurStyle::font);
    const FatalText fatal = fatalTextOf([&] { slurs.write(bar.site(0), bar.pen); });
    EXPECT_EQ(fatal.console, "\n Cannot start slur on a rest\n");
    EXPECT_EQ(fatal.log, "Cannot start slur on a rest\n");
  }
  for (const SlurStyle style : {SlurStyle::font, SlurStyle::postScript}) {
    // The end of a slur comes before its start was written: "c4 ( ) d4".
    OneBar bar;
    bar.add(noteAt(29)).slurs.push_back(slurMark(1, false, 29));
    bar.add(noteAt(30)).slurs.push_back(slurMark(1, true, 30));
    SlurWriter slurs(style);
    EXPECT_EQ(fatalTextOf([&] { slurs.write(bar.site(0), bar.pen); }).console, " Bad place in doslur\n");
  }
}

TEST(PostScriptSlurs, PlaceAndWriteBothEnds) {
  runCases(SlurStyle::postScript,
           {
               {"plain", 29, 31, nullptr, "\\islurd0c\\tslur0e"},
               {"up from a rest", 0, 38,
                [](SlurMark& s, SlurMark&, Note& first, Note&) {
                  // A start on a rest takes its level from the middle line, 35: two steps over it
                  // for a slur above, 37 or 'd, and two steps under it for one below, 33 or g.
                  s.level.reset();
                  s.side = Stem::up;
                  first.isRest = true;
                },
                "\\isu0{'d}{.8}\\tslur0e"},
               {"down from a rest", 0, 31,
                [](SlurMark& s, SlurMark&, Note& first, Note&) {
                  s.level.reset();
                  first.isRest = true;
                },
                "\\islurd0g\\tslur0e"},
               {"an end on a rest is at the start's level", 29, 0,
                [](SlurMark& s, SlurMark& e, Note& first, Note& second) {
                  s.level.reset();
                  first.isRest = true;
                  e.level.reset();
                  second.isRest = true;
                },
                "\\islurd0g\\tslur0g"},
               {"a tie past an up stem", 29, 29,
                [](SlurMark& s, SlurMark& e, Note&, Note&) {
                  // A tie gets smaller shifts than a slur, and only at the end that has a stem to
                  // pass: .2 at the start for stems up, -.3 at the stop for stems down.
                  s.id = e.id = kUnnamedTie;
                  s.side = Stem::up;
                },
                "\\tieforisu\\isu0c{.2}\\tieforts\\tslur0c"},
               {"a tie past a down stem", 36, 36,
                [](SlurMark& s, SlurMark& e, Note&, Note&) {
                  s.id = e.id = kUnnamedTie;
                  s.side = Stem::down;
                },
                "\\tieforisd\\islurd0{'c}\\tieforts\\ts0c{-.3}"},
               {"on the stem side, whatever was asked", 36, 38,
                [](SlurMark& s, SlurMark&, Note&, Note&) {
                  // stemSide overrides the side asked for. At 36 and 38 the stems point down, so
                  // the slur goes below; it starts four steps under the first head, at 32 (f), and
                  // ends at the second head's own level.
                  s.side = Stem::up;
                  s.stemSide = true;
                },
                "\\islurd0f\\ts0{'e}{-.8}"},
               {"the first adjustment", 29, 31,
                [](SlurMark& s, SlurMark&, Note&, Note&) { s.adjustment = SlurAdjustment::slursOn; },
                "\\sluradjust\\islurd0c\\tslur0e"},
               {"a shape from the start, at most 6", 29, 31,
                [](SlurMark& s, SlurMark&, Note&, Note&) { s.shape = 7; }, "\\islurd0c\\psforts6\\tslur0e"},
           });
}

TEST(PostScriptSlurs, EndAndStartAgainAtALineBreak) {
  Ensemble ensemble;
  const Clef treble = Clef::treble;
  ensemble.addInstrument(0, {&treble, 1});
  for (const bool tie : {false, true}) {
    OneBar bar;
    SlurMark start = slurMark(1, true, 29, tie ? kUnnamedTie : kUnnamedSlur);
    bar.add(noteAt(29)).slurs.push_back(start);
    SlurWriter slurs(SlurStyle::postScript);
    slurs.write(bar.site(0), bar.pen);
    // The two calls below write straight to the document, so the text still held by the pen has to
    // get there first or it would land after them.
    bar.pen.line.flushBare();
    slurs.endBeforeLineBreak(ensemble, bar.document);
    slurs.resumeAfterLineBreak(ensemble, bar.document);
    // The end before the break is alike for both but for its command; the new start is set further
    // back for a tie, -1.2 against -.7. The last % remains because text() drops the final newline
    // before it removes the "%\n" pairs.
    const std::string expected =
        tie ? "\\znotes\\roffset{-.4}{\\ttie0}\\en"
              "\\znotes\\off{-\\afterruleskip}\\tieforisd\\isd0{c}{-1.2}\\off{\\afterruleskip}\\en%"
            : "\\znotes\\roffset{-.4}{\\tslur0{c}}\\en"
              "\\znotes\\off{-\\afterruleskip}\\isd0{c}{-.7}\\off{\\afterruleskip}\\en%";
    EXPECT_THAT(bar.text(), testing::EndsWith(expected));
  }
}

TEST(Slurs, TellTheBarNumbersOfAHighSlur) {
  OneBar bar;
  bar.add(noteAt(36)).slurs.push_back(slurMark(1, true, 36));
  SlurWriter slurs(SlurStyle::font);
  EXPECT_EQ(slurs.write(bar.site(0), bar.pen), 36);
  const std::optional<SlurWriter::HighSlur> high = slurs.takeHighSlur();
  ASSERT_TRUE(high.has_value());
  EXPECT_EQ(high->level, 36);
  // Taking the high slur also clears it, so a second call finds nothing.
  EXPECT_FALSE(slurs.takeHighSlur().has_value());
}

}  // namespace
}  // namespace kwt
