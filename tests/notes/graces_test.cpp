/*
 * Writes grace groups beside a main note and compares the TeX text, including the slurs that join
 * a group to a note. Table rows go through runCases, which gives each row a fresh bar and slur
 * writer; tests in which a slur number stays taken between calls build these themselves. A group
 * of one note becomes a shifted flagged or plain note, a group of several a small beam fitted to
 * its notes.
 */
#include "notes/graces.h"

#include <gtest/gtest.h>

#include "hand_made_bar.h"

namespace kwt {
namespace {

constexpr float kHeadPoints = 6.0F;

GraceGroup group(GraceKind kind, std::initializer_list<Level> levels, float distance = 9.4F) {
  GraceGroup made;
  made.kind = kind;
  for (const Level level : levels) made.notes.push_back({level});
  made.distance = distance;
  return made;
}

// Rows are filled by position, so one that sets the slur style has to give the main note's level
// too.
struct GraceCase {
  const char* name = nullptr;
  GraceGroup group;
  const char* expected = nullptr;
  Level mainLevel = 29;
  SlurStyle style = SlurStyle::font;
};

GraceGroup with(GraceGroup made, void (*change)(GraceGroup&)) {
  change(made);
  return made;
}

void runCases(std::initializer_list<GraceCase> cases) {
  for (const GraceCase& row : cases) {
    OneBar bar;
    bar.add(noteAt(row.mainLevel));
    SlurWriter slurs(row.style);
    GraceGroup written = row.group;
    writeGraceGroup(written, bar.site(0), kHeadPoints, slurs, bar.pen);
    EXPECT_EQ(bar.text(), row.expected) << row.name;
    // A slurred row opens and closes its slur within the one call; a slot still taken here would
    // be lost to later slurs.
    EXPECT_FALSE(slurs.slots().anyTaken()) << row.name;
  }
}

TEST(GraceGroups, WriteASingleGrace) {
  using enum GraceKind;
  // A single grace is shifted by its distance rounded to whole points: 9.4 gives 9 and 9.6 gives
  // 10. Its slur lies opposite the stem, \islurd for stem up and \isluru for stem down. A grace
  // after its note also passes on its octave change: 50 lies 21 levels above the main 29, hence
  // three octave marks and \transpose21.
  runCases({
      {"before its note", group(before, {31}), "\\shlft9{\\zcu e}"},
      {"further before it", group(before, {31}, 9.6F), "\\shlft{10}{\\zcu e}"},
      {"far before it", group(before, {31}, 110), "\\shlft{110}{\\zcu e}"},
      {"unflagged, down",
       with(group(before, {31}),
            [](GraceGroup& g) {
              g.flags = 0;
              g.stem = Stem::down;
            }),
       "\\shlft9{\\zql e}"},
      {"two flags", with(group(before, {31}), [](GraceGroup& g) { g.flags = 2; }), "\\shlft9{\\zccu e}"},
      {"slashed", with(group(before, {31}), [](GraceGroup& g) { g.slashed = true; }),
       "\\shlft9{\\grcu e\\off{-\\noteskip}}"},
      {"with an accidental",
       with(group(before, {31}), [](GraceGroup& g) { g.notes[0].accidental = AccidentalKind::flat; }),
       "\\shlft9{\\bigfl e\\zcu e}"},
      {"slurred to its note", with(group(before, {31}), [](GraceGroup& g) { g.slurred = true; }),
       "\\shlft9{\\islurd0e\\zcu e}\\tslur0c"},
      {"slurred, stems down",
       with(group(before, {31}),
            [](GraceGroup& g) {
              g.slurred = true;
              g.stem = Stem::down;
            }),
       "\\shlft9{\\isluru0e\\zcl e}\\tslur0c"},
      {"slurred to a stem-down note", with(group(before, {31}), [](GraceGroup& g) { g.slurred = true; }),
       "\\shlft9{\\islurd0e\\zcu e}\\ts0{'c}{-.6}", 36},
      {"PostScript, to a stem-down note", with(group(before, {31}), [](GraceGroup& g) { g.slurred = true; }),
       "\\shlft9{\\isd0e{-.8}\\zcu e}\\ts0{'c}{-.8}", 36, SlurStyle::postScript},
      {"after its note", group(after, {31}), "\\gaft{1.5}{\\zcu e}"},
      {"after its note, an octave up", group(after, {36}), "\\gaft{1.5}{\\zcu{'c}}\\advance\\transpose7"},
      {"after its note, three octaves up", group(after, {50}),
       "\\gaft{1.5}{\\zcu{'''c}}\\advance\\transpose21"},
  });
}

TEST(GraceGroups, FitABeamToSeveral) {
  using enum GraceKind;
  // The offsets of a group add up to zero, so the main note keeps its place: -9.6 + 6.0 + 3.6, or
  // after a note 8.0 + 6.0 - 14.0, with \bsk undone by \sk. A step is one head, 6.0pt; an
  // accidental widens the step before its note to 1.4 heads, 8.4pt. The slope stops at 9: a rise
  // of two levels over 6.0pt reaches it and a fall of six goes no further, while two levels over
  // 8.4pt give 6.
  runCases({
      {"rising", group(before, {30, 32}, 9.6F),
       "\\settiny\\off{- 9.6pt}\\ibu0e9\\zqb0d\\off{6.0pt}\\tbu0\\zqb0f\\off{3.6pt}\\resetsize"},
      {"steeply falling, sixteenths", with(group(before, {36, 30}, 20), [](GraceGroup& g) { g.flags = 2; }),
       "\\settiny\\off{-20.0pt}\\ibbu0{'a}{-9}\\zqb0c\\off{6.0pt}\\tbu0\\zqb0{`d}\\off{14.0pt}\\resetsize"},
      {"with an accidental",
       with(group(before, {30, 32}, 12),
            [](GraceGroup& g) { g.notes[1].accidental = AccidentalKind::sharp; }),
       "\\settiny\\off{-12.0pt}\\ibu0e6\\zqb0d\\off{8.4pt}\\tbu0\\bigsh f\\zqb0f\\off{3.6pt}\\resetsize"},
      {"after its note", group(after, {30, 32}),
       "\\settiny\\off{ 8.0pt}\\bsk\\ibu0e9\\zqb0d\\off{6.0pt}\\tbu0\\zqb0f\\off{-14.0pt}\\sk\\resetsize"},
      {"slurred to its note", with(group(before, {30, 32}, 12), [](GraceGroup& g) { g.slurred = true; }),
       "\\settiny\\off{-12.0pt}\\ibu0e9\\islurd0d\\zqb0d\\off{6.0pt}\\tbu0\\zqb0f\\off{6.0pt}"
       "\\resetsize\\tslur0c"},
  });
}

TEST(GraceGroups, WidenTheirStepsOnLargeStaves) {
  OneBar bar;
  bar.add(noteAt(29));
  SlurWriter slurs(SlurStyle::font);
  GraceGroup written = group(GraceKind::before, {30, 32}, 12);
  written.notes[1].accidental = AccidentalKind::sharp;
  constexpr float kHeadPointsAtSize24 = 7.2F;
  // The step before the sharp is 1.4 * 7.2 = 10.08, written as 10.1, and 12 - 10.08 leaves 1.9.
  // The slope is still 6, as with the smaller head.
  writeGraceGroup(written, bar.site(0), kHeadPointsAtSize24, slurs, bar.pen);
  EXPECT_EQ(
      bar.text(),
      "\\settiny\\off{-12.0pt}\\ibu0e6\\zqb0d\\off{10.1pt}\\tbu0\\bigsh f\\zqb0f\\off{1.9pt}\\resetsize");
}

TEST(GraceGroups, EndTheSlurFromTheNoteBefore) {
  OneBar bar;
  Note& owner = bar.add(noteAt(29));
  owner.graces.push_back(with(group(GraceKind::beforeNext, {31}), [](GraceGroup& g) { g.slurred = true; }));
  bar.add(noteAt(33));
  SlurWriter slurs(SlurStyle::font);
  // The slur opens at the note that owns the group, but the group is written at the next note, so
  // the slur number must stay taken between the two calls. The last slot is handed out first, and
  // the text numbers it 0.
  startAfterGraceSlur(bar.site(0), slurs, bar.pen);
  EXPECT_TRUE(slurs.slots().isTaken(SlurSlots::kCount - 1));
  writeGraceGroup(owner.graces[0], bar.site(1), kHeadPoints, slurs, bar.pen);
  EXPECT_EQ(bar.text(), "\\islurd0c\\shlft9{\\zcu e\\tslur0e}");
  EXPECT_FALSE(slurs.slots().anyTaken());
}

TEST(GraceGroups, NeedAFreeSlurNumberIfSlurred) {
  OneBar bar;
  bar.add(noteAt(29));
  SlurWriter slurs(SlurStyle::font);
  for (int slot = 0; slot < SlurSlots::kCount; ++slot) slurs.slots().take(slot);
  GraceGroup plain = group(GraceKind::before, {31});
  // An unslurred group asks for no slur number, so it passes even with every slot taken.
  writeGraceGroup(plain, bar.site(0), kHeadPoints, slurs, bar.pen);
  GraceGroup slurred = with(group(GraceKind::before, {31}), [](GraceGroup& g) { g.slurred = true; });
  const FatalText fatal =
      fatalTextOf([&] { writeGraceGroup(slurred, bar.site(0), kHeadPoints, slurs, bar.pen); });
  EXPECT_EQ(fatal.console, "\n You defined the twentyfifth slur, one too many!\n");
  EXPECT_EQ(fatal.log, "\nYou defined the twentyfifth slur, one too many!\n");
}

}  // namespace
}  // namespace kwt
