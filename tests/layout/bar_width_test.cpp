/*
 * Checks what measuring one bar yields: the skips it takes, its steps grouped into categories by
 * length and squeeze, and its shortest step. The helpers turn bare durations into a rhythm and
 * measure it in a fresh room, so the cases share no state. The case about reusing a room calls the
 * measuring function itself.
 */
#include "layout/bar_width.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "support/errors.h"

namespace kwt {
namespace {

using testing::ElementsAre;

/// One bar of a block, each voice given by its durations.
BlockRhythm oneBar(std::initializer_list<std::vector<int>> voices) {
  BlockRhythm rhythm;
  for (const std::vector<int>& durations : voices) {
    VoiceRhythm& voice = rhythm.voices.emplace_back();
    for (const int duration : durations) voice.notes.push_back({duration});
    // A bar end is the index just past the bar's last note, so a single bar of eight notes gives
    // 8.
    voice.barEnds.push_back(static_cast<int>(voice.notes.size()));
  }
  return rhythm;
}

/// Measures with a room of its own.
BarWidth measureBar(const BlockRhythm& rhythm, int bar, int length) {
  MeasuringRoom room;
  return kwt::measureBar(rhythm, bar, length, room);
}

MATCHER_P3(IsCategory, step, squeeze, count, "") {
  return arg.step == step && arg.squeeze == squeeze && arg.count == count;
}

TEST(BarWidthTest, EvenEighthsMakeOneCategory) {
  const BarWidth width = measureBar(oneBar({{8, 8, 8, 8, 8, 8, 8, 8}}), 0, 64);
  EXPECT_FLOAT_EQ(width.skips, 16);
  EXPECT_THAT(width.categories, ElementsAre(IsCategory(8, 1, 8)));
  EXPECT_EQ(width.shortestStep, 8);
}

TEST(BarWidthTest, WholeNoteTakesItsOwnDuration) {
  const BarWidth width = measureBar(oneBar({{64}}), 0, 64);
  EXPECT_NEAR(width.skips, 5.657, 0.001);
  EXPECT_THAT(width.categories, ElementsAre(IsCategory(64, 1, 1)));
}

TEST(BarWidthTest, NotesSoundingTogetherArePassedOver) {
  // The second voice needs parentheses: they make sixteen notes of 4, where braces would make two
  // notes, 16 and 4. The quarters start at 0, 16, 32 and 48, where a note of the second voice
  // starts too, so they add no step.
  const BarWidth width = measureBar(oneBar({{16, 16, 16, 16}, std::vector<int>(16, 4)}), 0, 64);
  EXPECT_THAT(width.categories, ElementsAre(IsCategory(4, 1, 16)));
  EXPECT_NEAR(width.skips, 16 * 1.41421, 0.001);
}

TEST(BarWidthTest, RepeatedRhythmAddsToItsCategories) {
  const BarWidth width = measureBar(oneBar({{16, 8, 8, 16, 8, 8}}), 0, 64);
  EXPECT_THAT(width.categories, ElementsAre(IsCategory(16, 1, 2), IsCategory(8, 1, 4)));
  EXPECT_NEAR(width.skips, 2 * 2.82843 + 4 * 2, 0.001);
}

TEST(BarWidthTest, SyncopationIsSqueezedAndLeftOutOfTheShortestStep) {
  // Eighth, syncopated quarter, eighth and half over two quarters and a half.
  const BarWidth width = measureBar(oneBar({{8, 16, 8, 32}, {16, 16, 32}}), 0, 64);
  // The starts of both voices merge to 0, 8, 16, 24 and 32. The steps from 8 and from 16 lie where
  // the quarters overlap; they take 1.41421 skips instead of 2, and form a category apart from the
  // plain steps of 8.
  EXPECT_THAT(width.categories,
              ElementsAre(IsCategory(8, 1, 2), IsCategory(8, 0.5F, 2), IsCategory(32, 1, 1)));
  EXPECT_NEAR(width.skips, 2 + 2 * 1.41421 + 2 + 4, 0.001);
  EXPECT_EQ(width.shortestStep, 8);
}

TEST(BarWidthTest, PickupIsMeasuredToItsOwnLength) {
  const BarWidth width = measureBar(oneBar({{8, 8}}), 0, 16);
  EXPECT_THAT(width.categories, ElementsAre(IsCategory(8, 1, 2)));
}

TEST(BarWidthTest, LaterBarsStartAfterTheBarEndsOfEachVoice) {
  BlockRhythm rhythm = oneBar({{64, 32, 32}});
  // Note 0 fills bar 0, so bar 1 holds notes 1 and 2, the two halves.
  rhythm.voices[0].barEnds = {1, 3};
  EXPECT_THAT(measureBar(rhythm, 1, 64).categories, ElementsAre(IsCategory(32, 1, 2)));
}

TEST(BarWidthTest, EachBarFillsTheRoomAfresh) {
  // A bar of three voices and many notes, and then a bar of one voice with fewer.
  MeasuringRoom room;
  kwt::measureBar(oneBar({{8, 8, 8, 8, 8, 8, 8, 8}, {4, 4, 4, 4, 16, 32}, {64}}), 0, 64, room);
  // Steps of 4 or 8 left over from the first bar would show here as extra categories, or as a
  // shortest step below 16.
  const BarWidth width = kwt::measureBar(oneBar({{32, 16, 16}}), 0, 64, room);
  EXPECT_THAT(width.categories, ElementsAre(IsCategory(32, 1, 1), IsCategory(16, 1, 2)));
  EXPECT_EQ(width.shortestStep, 16);
}

TEST(BarWidthTest, BarTakesAtMost600Notes) {
  EXPECT_EQ(measureBar(oneBar({std::vector<int>(600, 1)}), 0, 600).categories.size(), 1);
  try {
    measureBar(oneBar({std::vector<int>(601, 1)}), 0, 601);
    FAIL() << "a bar of 601 notes was measured";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.lines.logText(), " \nCannot have more than 600 notes per bar, stopping\n");
  }
}

}  // namespace
}  // namespace kwt
