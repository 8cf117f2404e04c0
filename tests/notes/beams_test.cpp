#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "notes/bar_fixture.h"

// Beam groups as the bar writer writes them: the fit, the start, the notes under the beam and its end.

namespace kwt::test {
namespace {

/// A bar of one voice whose notes at these levels and durations form one beam group.
std::string beamedBar(std::vector<std::pair<Level, int>> notes, int voiceNumber = 1,
                      void (*adjust)(BarFixture&) = nullptr) {
  BarFixture fixture;
  fixture.block.voices[0].number = voiceNumber;
  for (const auto& [level, duration] : notes) fixture.add(note(level, duration));
  fixture.beam(0, static_cast<int>(notes.size()) - 1);
  if (adjust) adjust(fixture);
  return fixture.write();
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
  for (const Level level : {29, 30, 31}) fixture.add(note(level, kEighth)).placed.multiplicity = 1;
  makeTuplet(fixture.block.voices[0].notes, 0, 3, kQuarter);
  fixture.beam(0, 2);
  EXPECT_EQ(fixture.write(), "\\pnotes{1.63}\\xnum{1.63}{`g}3\\ibu1{'c}1\\qb1c\\qb1d\\tbu1\\qb1e\\en%");
}

TEST(Beams, QuarterTripletTakesABracket) {
  BarFixture fixture;
  for (const Level level : {29, 30, 31}) fixture.add(note(level, kQuarter)).placed.multiplicity = 0;
  makeTuplet(fixture.block.voices[0].notes, 0, 3, kHalf);
  fixture.beam(0, 2);
  EXPECT_EQ(fixture.write(), "\\pnotes{2.31}\\xnum{2.31}{`g}3\\unbkt f{2.00}2\\qu{'c}\\qu d\\qu e\\en%");
}

TEST(Beams, NotesAfterATupletKeepTheirDotsAndTheBeam) {
  BarFixture fixture;
  for (const Level level : {29, 30, 31}) fixture.add(note(level, kEighth)).placed.multiplicity = 1;
  fixture.add(note(32, 12)).placed.multiplicity = 1;
  makeTuplet(fixture.block.voices[0].notes, 0, 3, kQuarter);
  fixture.beam(0, 3);
  EXPECT_THAT(fixture.write(), testing::HasSubstr("\\qb1e\\tbu1\\qbp1f"));

  BarFixture rested;
  for (const Level level : {29, 30, 0})
    rested.add(level ? note(level, kEighth) : rest(kEighth)).placed.multiplicity = 1;
  rested.add(note(32, kEighth)).placed.multiplicity = 1;
  makeTuplet(rested.block.voices[0].notes, 0, 3, kQuarter);
  rested.beam(0, 3);
  EXPECT_THAT(rested.write(), testing::HasSubstr("\\qb1d\\ds\\tbu1\\qb1f"));
}

TEST(Beams, TwoNoteTremoloOpensAndClosesItsStrokeBeam) {
  BarFixture fixture;
  for (int i = 0; i < 2; ++i) fixture.add(note(34, kEighth)).placed.multiplicity = 1;
  makeTuplet(fixture.block.voices[0].notes, 0, 2, kQuarter);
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
