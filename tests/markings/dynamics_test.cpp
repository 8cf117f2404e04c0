/*
 * Checks the TeX commands written for dynamic marks, texts and hairpins, by comparing whole
 * strings. Each case puts notes into a hand-made bar, passes their sites to a writer in order, and
 * reads the text back. The writer remembers open hairpins between calls, so a start must be
 * written before its end and by the same writer. In font style a start is complete at once; in
 * PostScript style it is completed by its end or by the finishing call.
 */
#include "markings/dynamics.h"

#include <gtest/gtest.h>

#include "hand_made_bar.h"

namespace kwt {
namespace {

Dynamic mark(std::string_view name) {
  Dynamic dynamic;
  // The mark is stored as its index in the table of names, so a name that is not in the table
  // would give the table's size, one past the last valid index.
  dynamic.mark =
      static_cast<int>(std::find(kDynamicMarks.begin(), kDynamicMarks.end(), name) - kDynamicMarks.begin());
  return dynamic;
}

Dynamic text(std::string words) {
  Dynamic dynamic;
  dynamic.kind = DynamicKind::text;
  dynamic.text = std::move(words);
  return dynamic;
}

Dynamic hairpin(DynamicKind kind, bool ends) {
  Dynamic dynamic;
  dynamic.kind = kind;
  dynamic.endsHairpin = ends;
  return dynamic;
}

const Dynamic kCrescendo = hairpin(DynamicKind::crescendo, false);
const Dynamic kCrescendoEnd = hairpin(DynamicKind::crescendo, true);

// Takes the note by value and replaces its dynamics, so a note such as the chord below can be
// reused unchanged.
Note with(Note note, std::initializer_list<Dynamic> dynamics) {
  note.dynamics = dynamics;
  return note;
}

/// Writes the dynamics of each note of the bar in turn.
std::string written(OneBar& bar, DynamicsWriter& dynamics) {
  for (int i = 0; i < countOf(bar.block.voices[0].notes); ++i) dynamics.write(bar.site(i), bar.pen);
  return bar.text();
}

TEST(Dynamics, StandUnderTheNoteOrTheStaff) {
  struct Row {
    const char* name;
    Note note;
    std::string expected;
    int musicSize = 20;
  };
  Note chord = noteAt(36);
  chord.chord.resize(1);
  // This head lies below the note's own level of 36, so the expected height shows that the lowest
  // head decides and not the main one.
  chord.chord[0].level = 30;
  // Only the first row names its type: the element type of the list is deduced from it, and bare
  // braces offer nothing to deduce from.
  for (const Row& row : {
           Row{"under a stem-up note", with(noteAt(30), {mark("p")}), "\\kwtdyn{-6}{.4}\\p"},
           {"under a stem-down note", with(noteAt(40), {mark("p")}), "\\kwtdyn{-4}{-.5}\\p"},
           {"a mark without a hook", with(noteAt(30), {mark("mf")}), "\\kwtdyn{-7}0\\mf"},
           {"on a rest", with(restOf(), {mark("f")}), "\\kwtdyn{-5}0\\f"},
           {"under a whole note", with(noteAt(40, kWhole), {mark("f")}), "\\kwtdyn{-5}0\\f"},
           {"under the lowest head of a chord", with(chord, {mark("f")}), "\\kwtdyn{-13}{-.5}\\f"},
           {"a mark moved", with(noteAt(30), {[] {
                                   Dynamic moved = mark("pp");
                                   moved.raise = 2;
                                   moved.shift = -15;
                                   return moved;
                                 }()}),
            "\\kwtdyn{-4}{-1.1}\\pp"},
           {"a text", with(noteAt(30), {text("dolce")}), "\\txtdyn{-7}0{\\medtype\\it dolce}"},
           {"two texts in their order", with(noteAt(30), {text("dolce"), text("cresc.")}),
            "\\txtdyn{-7}0{\\medtype\\it dolce}\\txtdyn{-7}0{\\medtype\\it cresc.}"},
           {"a text at size 29", with(noteAt(30), {text("dolce")}), "\\txtdyn{-7}0{\\Bigtype\\it dolce}", 29},
           {"a long text keeps its end", with(noteAt(30), {text(std::string(70, 'x'))}),
            "\\txtdyn{-7}0{\\medtype\\it " + std::string(70, 'x') + "}"},
       }) {
    OneBar bar;
    bar.add(row.note);
    // A new writer for each row takes the row's music size, which selects the type size of texts:
    // \medtype at 20, \Bigtype at 29.
    DynamicsWriter dynamics(SlurStyle::font, row.musicSize);
    EXPECT_EQ(written(bar, dynamics), row.expected) << row.name;
  }
}

TEST(Dynamics, ShareANoteWithHairpins) {
  struct Row {
    const char* name = nullptr;
    std::initializer_list<Dynamic> dynamics;
    const char* expected = nullptr;
  };
  // A mark pushes the hairpin's start to the right, by .7 after "p" and .4 after "f". After a text
  // the start stays at 0, as for a hairpin alone.
  for (const Row& row : {
           Row{"a hairpin starts after a mark",
               {mark("p"), kCrescendo},
               "\\kwtdyn{-6}{.4}\\p\\hpcstrt1{-5}{.7}"},
           {"a heavy mark steps up", {mark("f"), kCrescendo}, "\\kwtdyn{-6}0\\f\\hpcstrt1{-5}{.4}"},
           {"a text does not move a hairpin",
            {text("dolce"), kCrescendo},
            "\\txtdyn{-7}0{\\medtype\\it dolce}\\hpcstrt1{-5}0"},
       }) {
    OneBar bar;
    Note note = noteAt(30);
    note.dynamics = row.dynamics;
    bar.add(note);
    DynamicsWriter dynamics(SlurStyle::font, 20);
    EXPECT_EQ(written(bar, dynamics), row.expected) << row.name;
  }
}

TEST(Hairpins, FontStyleNamesTheKindAndTheVoiceAtBothEnds) {
  OneBar bar;
  bar.add(with(noteAt(30), {kCrescendo}));
  bar.add(with(noteAt(28), {kCrescendoEnd, hairpin(DynamicKind::decrescendo, false)}));
  bar.add(with(noteAt(30), {hairpin(DynamicKind::decrescendo, true)}));
  DynamicsWriter dynamics(SlurStyle::font, 20);
  // The second note ends one hairpin and starts another, so the two are set .3 to either side of
  // it. The last end is written at -7, the height of its start, though a hairpin at that note
  // alone would stand at -5.
  EXPECT_EQ(written(bar, dynamics), "\\hpcstrt1{-5}0\\hpcend1{-7}{-.3}\\hpdstrt1{-7}{.3}\\hpdend1{-7}0");
}

TEST(Hairpins, AFontStartGivesItsOwnHeightAndTheEndTheLowerOfTheTwo) {
  // A line break that cuts a hairpin draws its first part at the start's height, with the raise given there.
  OneBar bar;
  Dynamic raised = hairpin(DynamicKind::decrescendo, false);
  raised.raise = 2;
  bar.add(with(noteAt(30), {raised}));
  bar.add(with(noteAt(28), {hairpin(DynamicKind::decrescendo, true)}));
  DynamicsWriter dynamics(SlurStyle::font, 20);
  // The raise of 2 lifts the start from -5 to -3. The end takes the lower of -3 and its own -7,
  // and the start already written keeps its height.
  EXPECT_EQ(written(bar, dynamics), "\\hpdstrt1{-3}0\\hpdend1{-7}0");
}

TEST(Hairpins, PostScriptStyleFillsInTheStartAtTheEnd) {
  OneBar bar;
  bar.add(with(noteAt(30), {kCrescendo}));
  bar.add(with(noteAt(28), {kCrescendoEnd}));
  DynamicsWriter dynamics(SlurStyle::postScript, 20);
  // The start alone would stand at -5, but the end at -7 is lower, so both commands carry -7.
  EXPECT_EQ(written(bar, dynamics), "\\Icresc1{-7}{1.2}\\Tcresc1{-7}{1.2}%");
}

TEST(Hairpins, PostScriptStyleNumbersThoseOpenAtOnce) {
  OneBar bar;
  bar.add(with(noteAt(30), {kCrescendo}));
  DynamicsWriter dynamics(SlurStyle::postScript, 20);
  for (int staff = 0; staff < 12; ++staff) {
    // Another staff makes each call open a further hairpin, so twelve are open together and take
    // the numbers 1 to 12.
    bar.block.voices[0].staff = staff;
    dynamics.write(bar.site(0), bar.pen);
  }
  // None of these hairpins has an end, so their starts get their heights only here, before the
  // text is read.
  dynamics.finish(bar.document);
  const std::string text = bar.text();
  // From 10 on the number needs braces, since TeX reads an unbraced argument as one token and
  // would take only the 1.
  EXPECT_NE(text.find("\\Icresc9{-5}{1.2}\\Icresc{10}{-5}{1.2}"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\\Icresc{12}{-5}{1.2}")) << text;
}

TEST(Hairpins, EndWithTheNumberTheyStartedWith) {
  // A block may number the voices of a staff otherwise than the block before it.
  OneBar bar;
  bar.add(with(noteAt(30), {kCrescendo}));
  DynamicsWriter dynamics(SlurStyle::font, 20);
  bar.block.voices[0].number = 3;
  dynamics.write(bar.site(0), bar.pen);
  OneBar next;
  next.add(with(noteAt(30), {kCrescendoEnd}));
  next.block.voices[0].number = 2;
  // This writes to the first bar's pen, so both ends land in one text. The hairpin is found again
  // by its staff, although the voice number went from 3 to 2.
  dynamics.write(next.site(0), bar.pen);
  EXPECT_EQ(bar.text(), "\\hpcstrt3{-5}0\\hpcend3{-5}0");
}

TEST(Hairpins, LeftOpenAreFilledIn) {
  OneBar bar;
  bar.add(with(noteAt(30), {kCrescendo}));
  DynamicsWriter dynamics(SlurStyle::postScript, 20);
  dynamics.write(bar.site(0), bar.pen);
  dynamics.finish(bar.document);
  // With no end to lower it, the start keeps its own height of -5.
  EXPECT_EQ(bar.text(), "\\Icresc1{-5}{1.2}");
}

}  // namespace
}  // namespace kwt
