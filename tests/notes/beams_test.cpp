#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "hand_made_bar.h"

// Beam groups as the bar writer writes them: the fit, the start, the notes under the beam and its end.

namespace kwt::test {
namespace {

/// A bar of one voice whose notes at these levels and durations form one beam group.
std::string beamedBar(const std::vector<std::pair<Level, int>>& notes, int voiceNumber = 1,
                      void (*adjust)(BarFixture&) = nullptr) {
  BarFixture fixture;
  fixture.block.voices[0].number = voiceNumber;
  for (const auto& [level, duration] : notes) fixture.add(noteAt(level, duration));
  fixture.beam(0, static_cast<int>(notes.size()) - 1);
  if (adjust) adjust(fixture);
  return fixture.write();
}

/// Notes of one duration at these levels (0 for a rest), made a tuplet that lasts `total`. Their beam
/// levels are those of the written duration, which the tuplet no longer shows.
void addTuplet(BarFixture& fixture, std::initializer_list<Level> levels, int duration, int total) {
  std::vector<Note>& notes = fixture.block.voices[0].notes;
  const int first = countOf(notes);
  for (const Level level : levels)
    fixture.add(level != 0 ? noteAt(level, duration) : restOf(duration)).placed.multiplicity =
        levelsOf(duration);
  makeTuplet(notes, first, static_cast<int>(levels.size()), total);
}

TEST(Beams, EqualEighthsUnderOneBeam) {
  EXPECT_EQ(beamedBar({{29, 8}, {29, 8}, {29, 8}, {29, 8}}),
            "\\pnotes{2.00}\\ibu1c0\\qb1c\\qb1c\\qb1c\\tbu1\\qb1c\\en%");
}

TEST(Beams, SubBeamsChangeAtTheNotesThatCarryThem) {
  // The sixteenth's own level ends at the last note, before the beam.
  EXPECT_EQ(beamedBar({{29, 8}, {29, 4}}, 2), "\\pnotes{1.41}\\ibu2c0\\qb2c\\sk\\tbbu2\\tbu2\\qb2c\\en%");
  // An inner sixteenth between eighths ends its level at once.
  EXPECT_EQ(beamedBar({{29, 8}, {29, 4}, {29, 8}}, 3),
            "\\pnotes{1.41}\\ibu3c0\\qb3c\\sk\\tbbu3\\qb3c\\tbu3\\qb3c\\en%");
  // Followed by a sixteenth, it starts a level that goes on.
  EXPECT_THAT(beamedBar({{29, 8}, {29, 4}, {29, 4}}, 3), testing::HasSubstr("\\nbbu3\\qb3c"));
  // Between a thirty-second and a sixteenth: the third level ends, the second goes on.
  EXPECT_THAT(beamedBar({{29, 8}, {29, 2}, {29, 4}}, 3), testing::HasSubstr("\\rbbbu3\\nbbu3\\qb3c"));
  // Sixteenth, eighth, sixteenth: the inner eighth changes nothing.
  EXPECT_THAT(beamedBar({{29, 4}, {29, 8}, {29, 4}}, 3),
              testing::HasSubstr("\\rbbu3\\qb3c\\qb3c\\sk\\tbbu3\\tbu3\\qb3c"));
}

TEST(Beams, ExtraLevelsAtTheStartEndThere) {
  EXPECT_THAT(beamedBar({{29, 4}, {29, 4}}, 1,
                        [](BarFixture& f) { f.block.voices[0].notes[0].beam.extraLevels = 1; }),
              testing::HasSubstr("\\ibbbu1c0\\tbbbu1"));
}

TEST(Beams, VoiceTwentyFourIsNumberedZero) {
  EXPECT_EQ(beamedBar({{29, 8}, {29, 8}}, 24), "\\pnotes{2.00}\\ibu0c0\\qb0c\\tbu0\\qb0c\\en%");
  EXPECT_THAT(beamedBar({{29, 8}, {29, 8}}, 12),
              testing::HasSubstr("\\ibu{12}c0\\qb{12}c\\tbu{12}\\qb{12}c"));
}

TEST(Beams, FirstNoteWithAMovedDot) {
  const auto moved = [](BarFixture& f) {
    f.block.voices[0].notes[0].ornaments.push_back({OrnamentKind::rightParenthesis});
  };
  EXPECT_THAT(beamedBar({{29, 12}, {29, 4}}, 3, moved), testing::HasSubstr("\\qbm3c{c}"));
}

TEST(Beams, BeamedTripletCarriesItsNumber) {
  BarFixture fixture;
  addTuplet(fixture, {29, 30, 31}, kEighth, kQuarter);
  fixture.beam(0, 2);
  EXPECT_EQ(fixture.write(), "\\pnotes{1.63}\\xnum{1.63}{`g}3\\ibu1{'c}1\\qb1c\\qb1d\\tbu1\\qb1e\\en%");
}

TEST(Beams, QuarterTripletTakesABracket) {
  BarFixture fixture;
  addTuplet(fixture, {29, 30, 31}, kQuarter, kHalf);
  fixture.beam(0, 2);
  EXPECT_EQ(fixture.write(), "\\pnotes{2.31}\\xnum{2.31}{`g}3\\unbkt f{2.00}2\\qu{'c}\\qu d\\qu e\\en%");
}

TEST(Beams, NotesAfterATupletKeepTheirDotsAndTheBeam) {
  BarFixture fixture;
  addTuplet(fixture, {29, 30, 31}, kEighth, kQuarter);
  fixture.add(noteAt(32, 12)).placed.multiplicity = 1;
  fixture.beam(0, 3);
  EXPECT_THAT(fixture.write(), testing::HasSubstr("\\qb1e\\tbu1\\qbp1f"));

  BarFixture rested;
  addTuplet(rested, {29, 30, 0}, kEighth, kQuarter);
  rested.add(noteAt(32, kEighth)).placed.multiplicity = 1;
  rested.beam(0, 3);
  EXPECT_THAT(rested.write(), testing::HasSubstr("\\qb1d\\ds\\tbu1\\qb1f"));
}

TEST(Beams, TwoNoteTremoloOpensAndClosesItsStrokeBeam) {
  BarFixture fixture;
  addTuplet(fixture, {34, 34}, kEighth, kQuarter);
  Note& first = fixture.block.voices[0].notes[0];
  first.tuplet->numberHidden = true;
  first.tuplet->tremolo = TwoNoteTremolo{1, 3};
  first.beam.slope = -2;
  fixture.beam(0, 1);
  const std::string text = fixture.write();
  EXPECT_THAT(text, testing::HasSubstr("\\roffset{.7}{\\ibbbu03{-2}}\\ibu1{'c}{-2}"));
  EXPECT_THAT(text, testing::HasSubstr("\\raise-2.7\\internote\\hbox{\\loffset{.7}{\\tbu0}}\\tbu1\\qb1"));
}

}  // namespace
}  // namespace kwt::test
