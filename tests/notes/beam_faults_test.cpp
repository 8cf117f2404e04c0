/*
 * Compares the TeX text of beam groups of unusual make, in full or in its telling part. The notes
 * are added first; beam() then names the group by the indexes of its first and last note. In the
 * expected texts \ibu opens beam 1, \qb hangs a note on it and \tbu, written ahead of the last
 * note, closes it; a doubled b, as in \ibbu, means two levels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hand_made_bar.h"

// Beam groups that lead with rests, end with rests, hold one note or none, pause or jump: each gets a whole
// beam, or none, and every note keeps its text.

namespace kwt::test {
namespace {

/// A note of a forced beam; level 0 makes a rest.
Note forced(Level level, int duration = kEighth) {
  Note made = level == 0 ? restOf(duration) : noteAt(level, duration);
  made.beam.forced = true;
  return made;
}

struct Row {
  std::string_view name;
  std::vector<Note> notes;
  std::string_view expected;
};

TEST(BeamGroups, RestsAndSingleNotes) {
  Note pauses = forced(30);
  pauses.beam.pauses = true;
  Note resumes = forced(31);
  resumes.beam.resumes = true;
  // Outer rests such as \ds stay outside the beam, which runs from the first note to the last. A
  // group of one note gets a flag, \cu, but a single note after a pause opens and closes a beam.
  // In the row with the dotted note, 12 lasts three sixteenth steps: one by the head, two by \sk.
  const Row rows[] = {
      {"leading rest",
       {forced(0), forced(29), forced(30)},
       "\\pnotes{2.00}\\ds\\ibu1d1\\qb1c\\tbu1\\qb1d\\en%"},
      {"trailing rest",
       {forced(29), forced(30), forced(0)},
       "\\pnotes{2.00}\\ibu1c1\\qb1c\\tbu1\\qb1d\\ds\\en%"},
      {"trailing rest after a note with a level of its own",
       {forced(29), forced(30, kSixteenth), forced(0, kSixteenth)},
       "\\pnotes{1.41}\\ibu1c1\\qb1c\\sk\\tbbu1\\tbu1\\qb1d\\qs\\en%"},
      {"trailing rest after a dotted note",
       {forced(29, kSixteenth), forced(30, 12), forced(0)},
       "\\pnotes{1.41}\\ibbu1c1\\rbbu1\\qb1c\\tbu1\\qbp1d\\sk\\sk\\ds\\en%"},
      {"rests only", {forced(0), forced(0)}, "\\pnotes{2.00}\\ds\\ds\\en%"},
      {"one note", {forced(29)}, "\\pnotes{2.00}\\cu c\\en%"},
      {"one note after a rest", {forced(0), forced(29)}, "\\pnotes{2.00}\\ds\\cu c\\en%"},
      {"one-note part after a pause",
       {forced(29), pauses, resumes},
       "\\pnotes{2.00}\\ibu1c1\\qb1c\\tbu1\\qb1d\\ibu1d1\\tbu1\\qb1e\\en%"},
  };
  for (const Row& row : rows) {
    BarFixture fixture;
    for (const Note& made : row.notes) fixture.add(made);
    fixture.beam(0, static_cast<int>(row.notes.size()) - 1);
    EXPECT_EQ(fixture.write(), row.expected) << row.name;
  }
}

TEST(BeamGroups, PausedBeamResumesWithTheLevelsOfItsNote) {
  BarFixture fixture;
  fixture.add(forced(29));
  fixture.add(forced(30)).beam.pauses = true;
  fixture.add(forced(31, kSixteenth)).beam.resumes = true;
  fixture.add(forced(32, kSixteenth));
  fixture.beam(0, 3);
  // The eighth before the pause lasts two sixteenth steps, hence the \sk. The second part opens
  // with \ibbu because its first note is a sixteenth.
  EXPECT_THAT(fixture.write(), testing::HasSubstr("\\tbu1\\qb1d\\sk\\ibbu1d1\\qb1e\\tbu1\\qb1f"));
}

TEST(BeamGroups, JumpedBeamGoesOnInTheOtherVoice) {
  BarFixture fixture(2);
  fixture.add(forced(29), 0);
  fixture.add(forced(29), 0).beam.jumpsOut = true;
  fixture.add(restOf(kQuarter), 0);
  fixture.add(restOf(kHalf), 0);
  fixture.add(restOf(kQuarter), 1);
  fixture.add(forced(29), 1).beam.jumpsIn = true;
  fixture.add(forced(29), 1);
  fixture.add(restOf(kHalf), 1);
  // The last argument is the voice. Both parts use beam number 1: the first voice leaves it open,
  // and the second hangs its notes on it without an \ibu and closes it.
  fixture.beam(0, 1, Stem::up, 0);
  fixture.beam(1, 2, Stem::up, 1);
  EXPECT_EQ(fixture.write(),
            "\\pnotes{2.00}\\ibu1c0\\qb1c\\qb1c\\qp\\sk\\hpause\\nextvoice\\qp\\sk\\qb1c%\n"
            "\\tbl1\\qb1c\\hpause\\en%");
}

TEST(BeamGroups, AJumpInWithoutAJumpOutStartsABeam) {
  BarFixture fixture;
  fixture.add(forced(29)).beam.jumpsIn = true;
  fixture.add(forced(29));
  fixture.beam(0, 1);
  // No beam is open to be joined, so the first note opens one itself.
  EXPECT_EQ(fixture.write(), "\\pnotes{2.00}\\ibu1c0\\qb1c\\tbu1\\qb1c\\en%");
}

}  // namespace
}  // namespace kwt::test
