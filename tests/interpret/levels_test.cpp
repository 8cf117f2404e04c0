// The levels of notes, chord notes and graces: the octave digit, the nearest-level rule and where each voice
// line starts in a block.

#include "interpret/interpret_fixture.h"

namespace kwt {
namespace {

using testing::ElementsAre;

// A level counts diatonic steps, so an octave is 7: c4 is 29 and c5 is 36. Only the first note has
// a digit. The closing c follows b at 35 and becomes 36, one step away, not 29.
TEST(NoteLevels, EachNoteWithoutOctaveIsTheNearestToTheOneBefore) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block({note('c', 8, 4), note('d', 8), note('e', 8), note('f', 8), note('g', 8),
                                   note('a', 8), note('b', 8), barEnd(note('c', 8)), voiceEnd()});
  EXPECT_THAT(levelsOf(block.voices[0]), ElementsAre(29, 30, 31, 32, 33, 34, 35, 36));
}

// The sign is applied after the nearest level is found. From e at 31 the nearest c is 29, and +1
// makes it 36. From there the nearest g is 33, and -1 makes it 26. A digit ignores the note before
// it, so c5 is 36 even after 26.
TEST(NoteLevels, OctaveSignsMoveTheNearestLevelAndTheFirstNoteStartsFromMiddleC) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block(
      {note('e', 16), note('c', 16, {}, 1), note('g', 16, {}, -1), barEnd(note('c', 16, 5)), voiceEnd()});
  EXPECT_THAT(levelsOf(block.voices[0]), ElementsAre(31, 36, 26, 36));
}

TEST(NoteLevels, AnOctaveDigitOnARestInATupletPlacesTheNotesAfterItAsFromAD) {
  const Score score = scoreWith("t");
  Pass pass(score);
  NoteSymbol high = rest(0);
  high.pitch = {'r', 6};
  const Block& block =
      pass.block({TupletSymbol{.count = 3, .nominal = kQuarter}, note('c', 0, 4), high, note('g', kQuarter),
                  note('c', kQuarter), barEnd(note('c', kHalf)), voiceEnd()});
  // From d6 (44) the nearest g is g6; from a c6 it would be g5.
  const std::vector<Level> levels = levelsOf(block.voices[0]);
  // The lead and the rest are skipped. The following c goes to 50, since 47 is three steps from 50
  // and four from 43.
  EXPECT_THAT(std::vector<Level>(levels.begin() + 2, levels.end()), ElementsAre(47, 50, 50));
}

// The g shows the chain: from e at 31 it is 33, whereas measured from the main note at 29 the
// nearer g would be 26. A digit breaks the chain, as c6 at 43 does.
TEST(NoteLevels, ChordNotesChainFromTheMainNote) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block =
      pass.block({barEnd(note('c', 64, 4)), ChordNoteSymbol{.pitch = {'c'}}, ChordNoteSymbol{.pitch = {'e'}},
                  ChordNoteSymbol{.pitch = {'g'}}, ChordNoteSymbol{.pitch = {'c', 6}}, voiceEnd()});
  std::vector<Level> chord;
  for (const ChordNote& head : block.voices[0].notes[0].chord) chord.push_back(head.level);
  EXPECT_THAT(chord, ElementsAre(29, 31, 33, 43));
}

// The state carried between blocks is kept per voice line, so one Pass must interpret all three
// blocks in order.
TEST(NoteLevels, ASecondVoiceStartsWhereTheStaffsSecondVoiceEndedOrElseWhereItsFirstVoiceStarted) {
  const Score score = scoreWith("t");
  Pass pass(score);
  pass.block({note('c', 32, 5), barEnd(note('e', 32)), voiceEnd()});  // ends at 38
  const Block& second =
      pass.block({barEnd(note('c', 64)), secondVoiceFollows(), barEnd(note('a', 64)), voiceEnd()});
  EXPECT_THAT(levelsOf(second.voices[0]), ElementsAre(36));
  // From 38 the nearest a is 41; measured from the first voice's c at 36 it would be 34.
  EXPECT_THAT(levelsOf(second.voices[1]), ElementsAre(41));  // nearest to 38, where the first voice started
  const Block& third =
      pass.block({barEnd(note('g', 64)), secondVoiceFollows(), barEnd(note('b', 64)), voiceEnd()});
  EXPECT_THAT(levelsOf(third.voices[0]), ElementsAre(33));
  // Starting again from the first voice's start, 36, would give 35 instead.
  EXPECT_THAT(levelsOf(third.voices[1]), ElementsAre(42));  // nearest to 41, where it ended
}

TEST(NoteLevels, GracesBeforeAVoicesFirstNoteStartFromItsStartLevelAndMoveIt) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block({GraceSymbol{.notes = {{.pitch = {'b', {}, -1}}, {.pitch = {'a'}}}},
                                   barEnd(note('c', 64)), voiceEnd()});
  const Note& main = block.voices[0].notes[0];
  ASSERT_EQ(main.graces.size(), 1U);
  // The nearest b to 29 is 28, and the octave sign takes 7 off it.
  EXPECT_EQ(main.graces[0].notes[0].level, 21);  // an octave below the b nearest to middle C
  EXPECT_EQ(main.graces[0].notes[1].level, 20);
  // The main c is measured from the last grace at 20, which gives 22. Without the graces it would
  // be 29.
  EXPECT_EQ(main.level, 22);
}

// The command stands in the first instrument's stretch, yet the second instrument moves too: 29
// becomes 31 and 22 becomes 24.
TEST(NoteLevels, ATranspositionMovesEveryNoteOfEveryInstrument) {
  Score score = scoreWith("tb");
  score.settings.key = 3;
  Pass pass(score);
  const Block& block =
      pass.block({KeyCommand{.kind = KeyCommand::Kind::transposition, .transposition = 2, .key = 3},
                  barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 3)), voiceEnd()});
  EXPECT_THAT(levelsOf(block.voices[0]), ElementsAre(31));
  EXPECT_THAT(levelsOf(block.voices[1]), ElementsAre(24));
}

TEST(NoteLevels, TheOctaveTrebleClefOfTheHeaderSoundsAnOctaveLowerInEveryPass) {
  const Score score = scoreWith("8");
  // Both passes read the same score. A shift of 7 that was kept in the score would add up, giving
  // 43 in the first pass and 50 in the second.
  for (int passes = 0; passes < 2; ++passes) {
    Pass pass(score);
    const Block& block = pass.block({barEnd(note('c', 64, 5)), voiceEnd()});
    EXPECT_THAT(levelsOf(block.voices[0]), ElementsAre(43));
    EXPECT_TRUE(pass.state.ensemble.staves[0].octaveSymbol);
  }
}

}  // namespace
}  // namespace kwt
