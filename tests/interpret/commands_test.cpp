// Meter, key, clef, bar-sign and volta commands, and the stem rule of bass staves.

#include "interpret/interpret_fixture.h"

namespace kwt {
namespace {

using testing::ElementsAre;

KeyCommand keyChange(int key) {
  return {.kind = KeyCommand::Kind::change, .key = key};
}

// The command sits between two notes, so only the second carries the flag. The state then holds
// both keys, the old -1 and the new 2, and the old one is set in the header and the settings alike
// to give a known start.
TEST(KeyCommands, AKeyChangeTakesEffectAtTheNextNoteOfTheVoice) {
  Score score = scoreWith("t");
  score.header.key = -1;
  score.settings.key = -1;
  Pass pass(score);
  const Block& block = pass.block({note('c', 32, 4), keyChange(2), barEnd(note('d', 32)), voiceEnd()});
  EXPECT_FALSE(block.voices[0].notes[0].keyChange);
  EXPECT_TRUE(block.voices[0].notes[1].keyChange);
  EXPECT_EQ(pass.state.key.previous, -1);
  EXPECT_EQ(pass.state.key.signature, 2);
}

TEST(KeyCommands, LaterKeysAddWhatATranspositionAddedToTheKey) {
  Score score = scoreWith("t");
  score.settings.key = 3;  // "K+2+3" at the top, as the layout pass leaves it
  Pass pass(score);
  KeyCommand change = keyChange(1);
  change.ignoreNaturals = true;
  pass.block({KeyCommand{.kind = KeyCommand::Kind::transposition, .transposition = 2, .key = 3},
              barEnd(note('c', 64, 4)), voiceEnd()});
  pass.block({change, barEnd(note('c', 64)), voiceEnd()});
  // The new key 1 comes out as 4, because the 3 that came with the transposition is added to it.
  EXPECT_EQ(pass.state.key.signature, 4);
  EXPECT_TRUE(pass.state.key.ignoreNaturals);
}

TEST(KeyCommands, InstrumentKeysAfterTheFirstBlockWaitForTheBarWriter) {
  const Score score = scoreWith("tt");
  Pass pass(score);
  // Instrument 1 counts from 0, so this is the second one: transposed by -2, with key 3.
  const KeyCommand instruments{.kind = KeyCommand::Kind::instruments, .instruments = {{1, -2, 3}}};
  const Block& first =
      pass.block({instruments, barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 4)), voiceEnd()});
  EXPECT_TRUE(pass.state.key.instrumentKeys.empty());
  // In the first block the command works at once and leaves nothing waiting. An untransposed c of
  // octave 4 has level 29, and two steps down give 27.
  EXPECT_THAT(levelsOf(first.voices[1]), ElementsAre(27));
  pass.block({instruments, barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 4)), voiceEnd()});
  // In a later block the same command leaves an entry in the state, which stays there after the
  // block is interpreted.
  ASSERT_EQ(pass.state.key.instrumentKeys.size(), 1U);
  EXPECT_EQ(pass.state.key.instrumentKeys[0].instrument, 1);
  EXPECT_EQ(pass.state.key.instrumentKeys[0].key, 3);
}

TEST(MeterCommands, AMeterChangeWaitsForTheBarWriter) {
  const Score score = scoreWith("t");
  Pass pass(score);
  // A whole bar is 64 units, so a bar of 6/8 lasts 48. The block is told this length, since the
  // default is a full 4/4 bar.
  pass.block({MeterCommand{.meter = {6, 8}, .printed = {6, 8}}, barEnd(note('c', 48, 4)), voiceEnd()}, {48});
  EXPECT_EQ(pass.state.meter.meter.numerator, 6);
  EXPECT_EQ(pass.state.meter.printed.denominator, 8);
  // Interpreting stores the new meter but does not clear the flag; that is left to the writing of
  // the bar.
  EXPECT_TRUE(pass.state.meter.changePending);
}

TEST(ClefRegions, AClefBeforeAStaffsFirstNoteReplacesItsOpeningClefAndStartsASegmentBelow) {
  const Score score = scoreWith("tt");
  Pass pass(score);
  const Block& block = pass.block(
      {barEnd(note('c', 64, 4)), voiceEnd(), ClefCommand{Clef::bass}, barEnd(note('c', 64, 3)), voiceEnd()});
  const Staff& upper = block.staves[1];
  // The clef comes at the very start, so it takes the place of the opening region and does not add
  // a second one.
  ASSERT_EQ(upper.clefs.size(), 1U);
  EXPECT_EQ(upper.clefs[0].middleLine, kBassMiddleLine);
  EXPECT_EQ(block.voices[1].notes[0].clefChange, Clef::bass);
  // The segment is marked on the note of the staff below that starts at the same time, while the
  // clef change itself is marked on the note of its own staff.
  EXPECT_TRUE(block.voices[0].notes[0].opensClefSegment);
  EXPECT_FALSE(block.voices[1].notes[0].opensClefSegment);

  const Block& next =
      pass.block({barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 3)), voiceEnd()});
  EXPECT_EQ(next.staves[1].clefs[0].middleLine, kBassMiddleLine);  // the clef holds into the next block
}

TEST(ClefRegions, AClefInsideABarStartsARegionAndASegmentWhereANoteBelowBegins) {
  const Score score = scoreWith("tt");
  Pass pass(score);
  const Block& block =
      pass.block({note('c', 16, 4), note('c', 16), barEnd(note('c', 32)), voiceEnd(), note('c', 32, 4),
                  ClefCommand{Clef::alto}, barEnd(note('c', 32)), voiceEnd()});
  const std::vector<ClefRegion>& clefs = block.staves[1].clefs;
  ASSERT_EQ(clefs.size(), 2U);
  // The upper staff has a note of 32 units before the clef, so its new region starts at 32. Below,
  // the notes start at 0, 16 and 32, which makes the third one, notes[2], open the segment.
  EXPECT_FLOAT_EQ(clefs[1].start, 32);
  EXPECT_EQ(clefs[1].middleLine, kMiddleC);
  EXPECT_TRUE(block.voices[0].notes[2].opensClefSegment);
}

TEST(ClefRegions, AClefAfterAStaffsLastNoteIsShownAtItsFirstNoteOfTheNextBlock) {
  const Score score = scoreWith("tt");
  Pass pass(score);
  // No note of the staff is left to carry the clef, so it must be kept in the state until the next
  // block.
  pass.block(
      {barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 4)), ClefCommand{Clef::bass}, voiceEnd()});
  const Block& next =
      pass.block({barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 3)), voiceEnd()});
  EXPECT_EQ(next.staves[1].clefs[0].middleLine, kBassMiddleLine);
  EXPECT_EQ(next.voices[1].notes[0].clefChange, Clef::bass);
  EXPECT_TRUE(next.voices[0].notes[0].opensClefSegment);

  // Shown once, and a clef that the next block gives itself comes instead.
  const Block& third =
      pass.block({barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 3)), voiceEnd()});
  EXPECT_FALSE(third.voices[1].notes[0].clefChange.has_value());
  // Leaves an alto clef waiting, which the treble clef at the start of the fifth block must
  // replace.
  pass.block(
      {barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 3)), ClefCommand{Clef::alto}, voiceEnd()});
  const Block& fifth = pass.block({barEnd(note('c', 64, 4)), voiceEnd(), ClefCommand{Clef::treble},
                                   barEnd(note('c', 64, 4)), voiceEnd()});
  EXPECT_EQ(fifth.voices[1].notes[0].clefChange, Clef::treble);

  // One written in a second voice takes effect after the first voice's last note, so it is shown alike.
  pass.block({barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 4)), secondVoiceFollows(),
              note('e', 32, 4), ClefCommand{Clef::bass}, barEnd(note('e', 32)), voiceEnd()});
  const Block& seventh =
      pass.block({barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 3)), voiceEnd()});
  EXPECT_EQ(seventh.staves[1].clefs[0].middleLine, kBassMiddleLine);
  EXPECT_EQ(seventh.voices[1].notes[0].clefChange, Clef::bass);
}

TEST(ClefRegions, TheOctaveTrebleClefTransposesItsInstrumentUntilAnotherClef) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block({note('c', 16, 5), ClefCommand{Clef::octaveTreble}, note('c', 16, 5),
                                   ClefCommand{Clef::treble}, note('c', 16, 5), note('c', 16), voiceEnd()});
  // Levels count scale steps, seven to the octave, so the "8" clef lifts 36 to 43. The treble clef
  // takes the shift away again, and the last note, written without an octave, stays at 36.
  EXPECT_THAT(levelsOf(block.voices[0]), ElementsAre(36, 43, 36, 36));
}

TEST(BarSignMarks, SignsGoOnTheNextNoteAndOneThatNoNoteFollowsEndsTheBlock) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block =
      pass.block({note('c', 32, 4), BarSignCommand{.leftRepeat = true, .sign = EndSign::rightRepeat},
                  VoltaCommand{.text = "2", .ends = true, .closed = true}, barEnd(note('d', 32)),
                  BarSignCommand{.sign = EndSign::doubleBar}, voiceEnd()});
  const BarSigns& signs = block.voices[0].notes[1].signs;
  EXPECT_TRUE(signs.leftRepeat && signs.rightRepeat);
  EXPECT_EQ(signs.volta, "2");
  EXPECT_TRUE(signs.voltaEnds && signs.voltaClosed);
  EXPECT_EQ(block.endSign, EndSign::doubleBar);

  const Block& next =
      pass.block({BarSignCommand{.sign = EndSign::finalBar}, barEnd(note('c', 64)), voiceEnd()});
  // A note follows the final bar sign, so the sign belongs to that note. The double bar of the
  // block before must not linger here either.
  EXPECT_EQ(next.endSign, EndSign::none);

  // Marks after the sign that wait for a note do not keep it from ending the block.
  const Block& third = pass.block({barEnd(note('c', 64)), BarSignCommand{.sign = EndSign::rightRepeat},
                                   ClefCommand{Clef::bass}, BarSignCommand{.leftRepeat = true}, voiceEnd()});
  EXPECT_EQ(third.endSign, EndSign::rightRepeat);
}

TEST(BarSignMarks, ALeftRepeatJustBeforeTheLastSlashOpensTheNextBlock) {
  const Score score = scoreWith("t");
  Pass pass(score);
  pass.block({barEnd(note('c', 64, 4)), BarSignCommand{.leftRepeat = true, .sign = EndSign::rightRepeat},
              voiceEnd()});
  const Block& next = pass.block({barEnd(note('c', 64)), voiceEnd()});
  // The sign is split: the right repeat closes the block it was written in, and only the left
  // repeat is carried over to the next first note.
  EXPECT_TRUE(next.voices[0].notes[0].signs.leftRepeat);
  EXPECT_FALSE(next.voices[0].notes[0].signs.rightRepeat);
}

TEST(BlockStyle, OptionsAndTheBassRuleHoldForTheWholeBlockAndTheBlocksAfter) {
  const Score score = scoreWith("t");
  Pass pass(score);
  // Both commands come after the only note and still count for it, because the style belongs to
  // the block and not to a place in it.
  const Block& first = pass.block({barEnd(note('c', 64, 4)), BassRuleCommand{},
                                   OptionsCommand{{{.kind = Option::Kind::dotsBelow}}}, voiceEnd()});
  EXPECT_FALSE(first.style.bassRule);
  EXPECT_TRUE(first.style.dotsBelow);
  // Each command switches the rule over, so two in one block cancel out and it stays off as the
  // first block left it. The dots option is kept without being given again.
  const Block& second = pass.block({BassRuleCommand{}, barEnd(note('c', 64)), BassRuleCommand{}, voiceEnd()});
  EXPECT_FALSE(second.style.bassRule);
  EXPECT_TRUE(second.style.dotsBelow);
}

}  // namespace
}  // namespace kwt
