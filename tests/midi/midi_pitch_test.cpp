#include "midi/midi_pitch.h"

#include "harness.h"

namespace kwt {
namespace {

TEST(MidiPitch, LevelsOfTheScaleFromMiddleC) {
  std::vector<int> pitches;
  for (Level level = 29; level <= 36; ++level) pitches.push_back(plainPitch(level));
  EXPECT_THAT(pitches, ElementsAre(60, 62, 64, 65, 67, 69, 71, 72));
}

TEST(MidiPitch, KeySignatureRaisesOrLowersItsLetters) {
  const struct {
    Level level;
    int sharps;
    int pitch;
  } cases[] = {
      {32, 2, 66},  {29, 2, 61},  {33, 2, 67},                 // f and c sharp in D, g not
      {35, -3, 70}, {31, -3, 63}, {34, -3, 68}, {30, -3, 62},  // b, e and a flat in E flat, d not
      {28, 7, 60},  {25, 1, 54},                               // b sharp; f sharp below middle C
      {-1, -7, 8},                                             // below level 0 the letters go on
  };
  for (const auto& [level, sharps, pitch] : cases) {
    EXPECT_EQ(plainPitch(level) + keyShift(level, sharps), pitch) << level << " in " << sharps;
  }
}

TEST(MidiPitch, AccidentalsInSemitones) {
  EXPECT_EQ(semitonesOf(AccidentalKind::flat), -1);
  EXPECT_EQ(semitonesOf(AccidentalKind::sharp), 1);
  EXPECT_EQ(semitonesOf(AccidentalKind::natural), 0);
  EXPECT_EQ(semitonesOf(AccidentalKind::doubleFlat), -2);
  EXPECT_EQ(semitonesOf(AccidentalKind::doubleSharp), 2);
}

}  // namespace
}  // namespace kwt
