#include "markings/ornaments.h"

#include <gtest/gtest.h>

#include "hand_made_bar.h"

namespace kwt {
namespace {

Ornament ornament(OrnamentKind kind) {
  return {.kind = kind};
}

struct OrnamentCase {
  const char* name = nullptr;
  Note note;
  const char* expected = nullptr;
  std::optional<Level> slurLevel = std::nullopt;
};

Note with(Note note, std::initializer_list<Ornament> ornaments) {
  note.ornaments = ornaments;
  return note;
}

void runCases(std::initializer_list<OrnamentCase> cases) {
  for (const OrnamentCase& row : cases) {
    OneBar bar;
    bar.add(row.note);
    writeOrnaments(bar.site(0), row.slurLevel, bar.pen);
    EXPECT_EQ(bar.text(), row.expected) << row.name;
  }
}

Ornament trillOf(float length) {
  Ornament made = ornament(OrnamentKind::trill);
  made.trillLength = length;
  return made;
}

TEST(Ornaments, StandWhereTheirRulesPutThem) {
  using enum OrnamentKind;
  Ornament lowered = ornament(accent);
  lowered.raise = -9;
  Ornament shifted = ornament(mordent);
  shifted.shift = 0.5F;
  Ornament nudged = ornament(mordent);
  nudged.shift = 0.03F;
  Ornament queried = ornament(editorialSharp);
  queried.queried = true;
  runCases({
      {"coda and segno first, above the stem",
       with(noteAt(29), {ornament(mordent), ornament(smallSegno), ornament(coda)}),
       "\\ccoda{'g}\\ssegno g\\mordent g"},
      {"from the highest kind down", with(noteAt(36), {ornament(shake), ornament(staccato)}),
       "\\upz{'c}\\shake g"},
      {"a fermata over a half", with(noteAt(36, kHalf), {ornament(fermata)}), "\\fermataup{'e}"},
      {"a fermata over a dotted half", with(noteAt(36, 48), {ornament(fermata)}), "\\Fermataup{'e}"},
      {"an accent lowered below the note", with(noteAt(36), {lowered}), "\\lsf{'b}"},
      {"moved to the right", with(noteAt(29), {shifted}), "\\roffset{.5}{\\mordent{'g}}"},
      {"moved by less than a tenth", with(noteAt(29), {nudged}), "\\roffset{.0}{\\mordent{'g}}"},
      {"an editorial query", with(noteAt(36), {ornament(accent), queried}), "\\qsharp{''b}\\usf{`e}"},
      {"clear of a slur", with(noteAt(36), {ornament(mordent)}), "\\mordent{''c}", 40},
      {"a user's move turns the slur clearance off", with(noteAt(36), {ornament(mordent), lowered}),
       "\\lsf{'b}\\mordent g", 40},
      {"a plain trill", with(noteAt(29), {trillOf(0)}), "\\zcharnote{'g}{\\it tr}"},
      {"a trill line", with(noteAt(29), {trillOf(1)}), "\\Trille{'g}{1.0}"},
      {"a short trill line", with(noteAt(29), {trillOf(0.5F)}), "\\Trille{'g}{.5}"},
      {"a long trill line", with(noteAt(29), {trillOf(12)}), "\\Trille{'g}{12.0}"},
  });
}

TEST(Ornaments, OnRestsStandByTheStaff) {
  using enum OrnamentKind;
  Note moved = restOf();
  moved.restOffset = 2;
  runCases({
      {"a fermata below", with(restOf(), {ornament(fermataBelow)}), "\\fermatadown f"},
      {"a dot at the rest", with(restOf(), {ornament(staccato)}), "\\lpz{'b}"},
      // A moved rest counts as a head above the staff, with its stem down.
      {"a dot at a moved rest", with(moved, {ornament(staccato)}), "\\upz{'d}"},
      {"an accent above the staff", with(moved, {ornament(accent)}), "\\usf{'e}"},
  });
}

TEST(Ornaments, LeaveTheParenthesisOfADottedNoteToTheDot) {
  using enum OrnamentKind;
  // The last note of a tuplet holds the tuplet's total, which is no dot of its own.
  Note tupletEnd = noteAt(29, 24);
  tupletEnd.inTuplet = true;
  runCases({
      {"the accent stays", with(noteAt(29, 24), {ornament(rightParenthesis), ornament(accent)}), "\\usf{'e}"},
      {"undotted", with(noteAt(29), {ornament(rightParenthesis)}), "\\rpn c"},
      {"a tuplet's total", with(tupletEnd, {ornament(rightParenthesis)}), "\\rpn c"},
      {"a rest keeps its dot", with(restOf(24), {ornament(rightParenthesis)}), "\\rpn{'b}"},
  });
}

TEST(Ornaments, ClearABeamExceptAtTheHead) {
  using enum OrnamentKind;
  Note note = with(noteAt(29), {ornament(leftParenthesis), ornament(rightParenthesis), ornament(mordent)});
  note.placed.markLevel = 42;
  note.placed.ornamentsClearBeam = true;
  OneBar bar;
  bar.add(note);
  NoteSite site = bar.site(0);
  site.beamStem = Stem::up;
  writeOrnaments(site, std::nullopt, bar.pen);
  EXPECT_EQ(bar.text(), "\\rpn c\\mordent{''b}\\lpn{``c}");
}

TEST(Ornaments, AFermataBelowClearsABeamBelowTheNotes) {
  // C4 in a beam whose marks must stand at A3 to clear it. Under a beam below the notes the fermata stands
  // two steps under that level, at F3, and not at D3 under an ordinary stem; under a beam above, it stays
  // under the head, where the beam's level over the staff is no place for it.
  struct Row {
    const char* name;
    Stem stem;
    Level markLevel;
    const char* expected;
  };
  for (const Row& row : {Row{"beam below", Stem::down, 27, "\\fermatadown{`f}"},
                         {"beam above", Stem::up, 42, "\\fermatadown c"}}) {
    Note note = with(noteAt(29), {ornament(OrnamentKind::fermataBelow)});
    note.placed.markLevel = row.markLevel;
    note.placed.ornamentsClearBeam = true;
    OneBar bar;
    bar.add(note);
    NoteSite site = bar.site(0);
    site.beamStem = row.stem;
    writeOrnaments(site, std::nullopt, bar.pen);
    EXPECT_EQ(bar.text(), row.expected) << row.name;
  }
}

TEST(Ornaments, OfChordNotesKeepToTheOuterHeads) {
  struct Row {
    const char* name;
    Level level;
    int duration;
    OrnamentKind kind;
    const char* expected;
  };
  for (const Row& row : {Row{"a dot over the stem", 33, kQuarter, OrnamentKind::staccato, "\\upz{'f}"},
                         {"a dot over a whole note", 33, kWhole, OrnamentKind::staccato, "\\upz{'e}"},
                         {"below the lowest head", 29, kQuarter, OrnamentKind::mordent, "\\mordent{`g}"}}) {
    OneBar bar;
    Note& note = bar.add(noteAt(29, row.duration));
    ChordNote top;
    top.level = 33;
    note.chord.push_back(top);
    const Ornament ornaments[] = {{.kind = row.kind}};
    EXPECT_EQ(
        ornamentText(ornaments, bar.site(0), {.level = row.level, .duration = row.duration}, bar.pen.pitch),
        row.expected)
        << row.name;
  }
}

TEST(Ornaments, AtTheStemsEndGoWhereABeamAcrossAClefChangeMeetsTheStem) {
  // C4 and G4 in a beam whose line stands further from the heads than an ordinary stem reaches: the marks
  // at the stem's end go to the line, rounded away from the heads, where an ordinary stem would put them at
  // D3 under the chord and F5 over it.
  struct Row {
    const char* name;
    Stem stem;
    float stemEnd;
    Level level;
    OrnamentKind kind;
    const char* expected;
  };
  for (const Row& row :
       {Row{"a dot under a stem down", Stem::down, 20.4F, 29, OrnamentKind::staccato, "\\lpz{`a}"},
        {"a fermata under it", Stem::down, 20.4F, 29, OrnamentKind::fermataBelow, "\\fermatadown{`a}"},
        {"a dot over a stem up", Stem::up, 39.3F, 33, OrnamentKind::staccato, "\\upz{'g}"}}) {
    OneBar bar;
    Note& note = bar.add(noteAt(29, kEighth));
    ChordNote top;
    top.level = 33;
    note.chord.push_back(top);
    note.placed.stemEnd = row.stemEnd;
    NoteSite site = bar.site(0);
    site.beamStem = row.stem;
    const Ornament ornaments[] = {{.kind = row.kind}};
    EXPECT_EQ(ornamentText(ornaments, site, {.level = row.level, .duration = kEighth}, bar.pen.pitch),
              row.expected)
        << row.name;
  }
}

}  // namespace
}  // namespace kwt
