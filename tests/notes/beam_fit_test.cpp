#include "notes/beams/beam_fit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "hand_made_bar.h"

// The line of a beam: its slope from the median of the slopes between its notes, and what becomes of it.

namespace kwt::test {
namespace {

/// A slope scale that makes a slope of one step per skip five units.
constexpr float kSlopeScale = 10;

struct Placed {
  Level level;
  float position;  // skips from the bar start
};

/// Eighths at these places, under one up beam; level 0 makes a rest.
class Group {
 public:
  explicit Group(std::initializer_list<Placed> notes) {
    for (const Placed& placed : notes) {
      Note made = placed.level == 0 ? restOf(kEighth) : noteAt(placed.level, kEighth);
      made.placed.multiplicity = 1;
      made.placed.position = placed.position;
      made.placed.spacedPosition = placed.position;
      notes_.push_back(made);
    }
  }

  Note& operator[](int index) { return notes_[index]; }

  BeamFit fit(float headSkips = 1) {
    const BarVoice voice{nullptr, notes_, {}};
    return fitBeam(voice, {0, countOf(notes_) - 1, Stem::up}, kSlopeScale, headSkips, true);
  }

 private:
  std::vector<Note> notes_;
};

TEST(BeamFit, OfTwoMiddleSlopesTakesTheFlatterOrElseTheSignOfAll) {
  // Six slopes each, the middle two -0.5 and 0.5: the sum of all six decides.
  EXPECT_EQ(Group({{30, 0}, {31, 2}, {32, 3}, {28, 4}}).fit().medianSlope, -0.5F);
  EXPECT_EQ(Group({{30, 0}, {29, 2}, {28, 3}, {32, 4}}).fit().medianSlope, 0.5F);
  // Three notes on one level count each of their pairs three times: the beam lies flat.
  const BeamFit level = Group({{30, 0}, {30, 2}, {30, 4}}).fit();
  EXPECT_EQ(level.medianSlope, 0);
  EXPECT_EQ(level.slope, 0);
  // A rest takes no part.
  EXPECT_EQ(Group({{0, 0}, {30, 2}, {32, 4}}).fit().medianSlope, 1);
}

TEST(BeamFit, SlopeStaysWithinNineUnitsOrFlatWhenForced) {
  EXPECT_EQ(Group({{30, 0}, {36, 1}}).fit().slope, 9);
  EXPECT_EQ(Group({{36, 0}, {30, 1}}).fit().slope, -9);
  // Far below the middle line the first end is brought up to it, and the slope follows.
  Group low({{20, 0}, {33, 4}});
  EXPECT_EQ(low.fit().referenceLevel, 28);
  EXPECT_EQ(low.fit().slope, 7);
  // Forced flat, it is lifted only as far as its shortest stem needs.
  low[0].beam.horizontal = true;
  EXPECT_EQ(low.fit().referenceLevel, 31);
  EXPECT_EQ(low.fit().slope, 0);
}

TEST(BeamFit, CountsANoteAfterAClefChangeWhereItStands) {
  // The last note, under a bass clef, stands on the bottom line, where a treble E would.
  Group changed({{29, 0}, {30, 2}, {31, 4}, {19, 6}});
  changed[3].placed.middleLine = kBassMiddleLine;
  const BeamFit fit = changed.fit();
  const BeamFit same = Group({{29, 0}, {30, 2}, {31, 4}, {31, 6}}).fit();
  EXPECT_EQ(fit.slope, 1);
  EXPECT_EQ(fit.referenceLevel, 30);
  EXPECT_EQ(fit.slope, same.slope);
  EXPECT_EQ(fit.referenceLevel, same.referenceLevel);
}

TEST(BeamFit, PassesClearOfAClefChangeInsideTheGroup) {
  // The small bass clef reaches four steps above the middle line, 35; the beam clears it by half a step
  // where the clef stands, from 0.7 to 2.5 heads before its note: first at 36.35, now at 40.35.
  Group changed({{29, 0}, {30, 2}, {31, 4}, {19, 6}});
  changed[3].placed.middleLine = kBassMiddleLine;
  changed[3].clefChange = Clef::bass;
  EXPECT_EQ(changed.fit().referenceLevel, 34);
  EXPECT_EQ(changed.fit().slope, 1);
  // A clef at the group's first note stands before the beam.
  Group before({{19, 0}, {20, 2}});
  before[0].placed.middleLine = kBassMiddleLine;
  before[1].placed.middleLine = kBassMiddleLine;
  const BeamFit plain = before.fit();
  before[0].clefChange = Clef::bass;
  EXPECT_EQ(before.fit().referenceLevel, plain.referenceLevel);
}

TEST(BeamFit, PlacesTupletNumbersOverTheMiddle) {
  Group three({{30, 0}, {31, 2}, {32, 3}});
  three[0].duration = 0;
  three[1].duration = 0;
  const BeamFit fit = three.fit();
  ASSERT_EQ(fit.tuplets.size(), 1);
  EXPECT_EQ(fit.tuplets[0].notes, 3);
  EXPECT_EQ(fit.tuplets[0].numberOffset, 2);

  Group four({{30, 0}, {31, 2}, {32, 3}, {33, 5}});
  for (int i = 0; i < 3; ++i) four[i].duration = 0;
  EXPECT_EQ(four.fit().tuplets[0].numberOffset, 2.5F);
}

}  // namespace
}  // namespace kwt::test
