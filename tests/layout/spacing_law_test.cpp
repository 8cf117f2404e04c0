/*
 * Checks the arithmetic that turns durations into horizontal space. The plain law gives a duration
 * the square root of its half in skips, and the bent law flattens that curve. Tuplet notes first
 * get a spacing duration of their own, and syncopated steps a factor that narrows them.
 */
#include "layout/spacing_law.h"

#include <gtest/gtest.h>

#include <vector>

#include "notation/rhythm.h"

namespace kwt {
namespace {

TEST(SpacingLawTest, SpaceGrowsWithTheSquareRootOfTheDuration) {
  EXPECT_FLOAT_EQ(naturalSkips(2), 1);
  EXPECT_FLOAT_EQ(naturalSkips(8), 2);
  EXPECT_NEAR(naturalSkips(16), 2.828, 0.001);
  EXPECT_FLOAT_EQ(naturalSkips(32), 4);
}

TEST(SpacingLawTest, BentLawKeepsTheLongestDurationAtItsNaturalSpace) {
  const SpacingLaw law = SpacingLaw::bent(0.5F, 32);
  // The scale is the natural space of 32 to the power 0.5, so 4 becomes 2. An 8 then takes 2 times
  // the square root of 2, which is 2.828.
  EXPECT_FLOAT_EQ(law.scale, 2);
  EXPECT_NEAR(law.skips(8), 2.828, 0.001);
  EXPECT_FLOAT_EQ(law.skips(32), 4);

  const SpacingLaw plain = SpacingLaw::bent(0, 32);
  EXPECT_EQ(plain.scale, 1);
  EXPECT_EQ(plain.skips(16), naturalSkips(16));
}

TEST(SpacingLawTest, NoteOutsideTupletIsSpacedByItsDuration) {
  const std::vector<TimedNote> notes = {{16}, {8}, {8}};
  EXPECT_EQ(spacingDuration(notes, 0), 16);
  EXPECT_EQ(spacingDuration(notes, 2), 8);
}

TEST(SpacingLawTest, TupletNotesShareTheDurationOfTheLast) {
  const std::vector<TimedNote> triplet = {{16}, {0}, {0}, {16}};
  // Duration 0 marks a tuplet note before the last, which carries the total: 16 over three notes
  // is 5.333.
  for (const int note : {1, 2, 3}) EXPECT_NEAR(*spacingDuration(triplet, note), 5.333, 0.001);
}

TEST(SpacingLawTest, DoubledTupletNoteCountsTwice) {
  const std::vector<TimedNote> notes = {{.duration = 0, .doubled = true}, {16}};
  EXPECT_NEAR(*spacingDuration(notes, 0), 10.667, 0.001);
  EXPECT_NEAR(*spacingDuration(notes, 1), 5.333, 0.001);
}

TEST(SpacingLawTest, DottedTupletNoteTakesHalfOfTheNext) {
  const std::vector<TimedNote> notes = {{.duration = 0, .dottedInTuplet = true}, {0}, {12}};
  // The total of 12 gives 4 to each of three notes. The dot moves 2 from the second to the first,
  // so 6, 2 and 4 still add up to 12.
  EXPECT_FLOAT_EQ(*spacingDuration(notes, 0), 6);
  EXPECT_FLOAT_EQ(*spacingDuration(notes, 1), 2);
  EXPECT_FLOAT_EQ(*spacingDuration(notes, 2), 4);
}

TEST(SpacingLawTest, TupletThatDoesNotEndHasNoSpacingDuration) {
  const std::vector<TimedNote> notes = {{8}, {0}, {0}};
  EXPECT_FALSE(spacingDuration(notes, 1));
}

TEST(SpacingLawTest, SyncopationIsSqueezedByTheNoteSoundingThroughIt) {
  // Voice 1: a dotted eighth and a sixteenth; voice 2: an eighth, then a quarter from time 8.
  const std::vector<Event> events = {{0, 0, 0, 12}, {1, 0, 0, 8}, {1, 1, 8, 16}, {0, 1, 12, 4}};
  // Event 2 starts at 8 and the next one at 12, a step of 4 inside the note that sounds from 0 to
  // 12: 4 / 12 is 0.333.
  EXPECT_NEAR(squeezeFactor(events, 2, 4), 0.333, 0.001);
  EXPECT_FLOAT_EQ(squeezeFactor(events, 0, 8), 1);
}

}  // namespace
}  // namespace kwt
