// Notes, rests and tuplets as the voices of a block hold them.

#include "interpret/interpret_fixture.h"

namespace kwt {
namespace {

using testing::ElementsAre;

// Three notes in the time of the nominal duration, a quarter unless told otherwise. In the tests
// the notes before the last have duration 0 and the last carries the whole length.
TupletSymbol triplet(int nominal = kQuarter) {
  return {.count = 3, .nominal = nominal};
}

TEST(VoiceNotes, BarsAreSpansOfTheVoicesNotes) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block(
      {note('c', 32, 4), barEnd(note('d', 32)), barEnd(note('e', 64)), voiceEnd()}, {kWhole, kWhole});
  // Each entry is the index just past a bar's last note: the first bar holds notes 0 and 1, the
  // second holds note 2. A bar starts where the one before it ends.
  EXPECT_THAT(block.voices[0].barEnds, ElementsAre(2, 3));
  EXPECT_EQ(block.voices[0].notes[2].duration, kWhole);
}

// Without an offset a rest stands at -4 in the first voice and at 2 in the second voice of a
// shared staff. A written offset replaces the default and is not added to it: 2 gives a height of
// 2, not -4 + 2 = -2.
TEST(VoiceNotes, RestsTakeTheirDefaultPlaceByVoice) {
  const Score score = scoreWith("t");
  Pass pass(score);
  NoteSymbol raised = rest(16);
  raised.options.restOffset = 2;
  const Block& block = pass.block({rest(16), raised, note('c', 16, 4), barEnd(rest(16)), secondVoiceFollows(),
                                   barEnd(rest(64)), voiceEnd()});
  const std::vector<Note>& first = block.voices[0].notes;
  EXPECT_EQ(first[0].restHeight(), -4);
  EXPECT_EQ(first[1].restHeight(), 2);
  EXPECT_EQ(first[3].restHeight(), -4);
  EXPECT_EQ(block.voices[1].notes[0].restHeight(), 2);
  EXPECT_TRUE(block.voices[0].sharesStaff);
  EXPECT_TRUE(block.voices[1].sharesStaff);
}

// The voices are stored in the order of the input, but their numbers are not: the three staves
// reserve 1 to 3 for their first voices, so the second voices take 4 and 5.
TEST(VoiceNotes, SecondVoicesAreNumberedAfterTheStavesInTheOrderThatTheyAppear) {
  const Score score = scoreWith("ttt");
  Pass pass(score);
  const Block& block =
      pass.block({barEnd(note('c', 64, 4)), secondVoiceFollows(), barEnd(note('c', 64, 4)), voiceEnd(),
                  barEnd(note('c', 64, 4)), secondVoiceFollows(), barEnd(note('c', 64, 4)), voiceEnd(),
                  barEnd(note('c', 64, 4)), voiceEnd()});
  std::vector<int> numbers;
  for (const Voice& voice : block.voices) numbers.push_back(voice.number);
  EXPECT_THAT(numbers, ElementsAre(1, 4, 2, 5, 3));
  // This is an index into block.voices, not a voice number: the second staff's first voice comes
  // after both voices of the first staff.
  EXPECT_EQ(block.staves[1].firstVoice, 2);
}

// The note that carries the ending change still has the sticky length of 12; the default returns
// with the note after it.
TEST(VoiceNotes, AStickyStemLengthHoldsUntilLColon) {
  const Score score = scoreWith("t");
  Pass pass(score);
  NoteSymbol sticky = note('c', 16, 4);
  sticky.stemChange = StemChange{.halfSteps = 12, .startsSticky = true};
  NoteSymbol ends = note('e', 16);
  ends.stemChange = StemChange{};
  const Block& block = pass.block({sticky, note('d', 16), ends, barEnd(note('f', 16)), voiceEnd()});
  std::vector<std::optional<int>> lengths;
  for (const Note& written : block.voices[0].notes) lengths.push_back(written.stemChange);
  EXPECT_THAT(lengths, ElementsAre(12, 12, 12, std::nullopt));
}

// The zero durations keep the first two notes at the group's start, and the 16 on the third moves
// the time on once for the whole group. The levels chain through the group as they do outside it.
TEST(TupletGroups, TheLeadCarriesTheTupletAndTheTimeAdvancesAtTheLastNote) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block({triplet(), note('c', 0, 4), note('d', 0), note('e', 16),
                                   KeyCommand{.key = 1}, note('f', 16), barEnd(note('g', 32)), voiceEnd()});
  const std::vector<Note>& notes = block.voices[0].notes;
  EXPECT_TRUE(notes[0].tuplet.has_value());
  EXPECT_FALSE(notes[1].tuplet.has_value());
  EXPECT_TRUE(notes[2].inTuplet);
  EXPECT_FALSE(notes[3].inTuplet);
  EXPECT_THAT(levelsOf(block.voices[0]), ElementsAre(29, 30, 31, 32, 33));
  // The key command is written after the group, so the change is noted on the first note that
  // follows it.
  EXPECT_TRUE(notes[3].keyChange);
}

// The flag is on the group's lead. With c, rest, rest the one sounding note comes before the end,
// and the lead is unbeamed. With rest, rest, c the sounding note is the last, and the lead, here a
// rest, keeps the flag off.
TEST(TupletGroups, AGroupWithOneSoundingNoteBeforeItsEndIsNotBeamed) {
  const Score score = scoreWith("t");
  Pass alone(score);
  const Block& leadAlone =
      alone.block({triplet(), note('c', 0, 4), rest(0), rest(16), barEnd(rest(48)), voiceEnd()});
  EXPECT_TRUE(leadAlone.voices[0].notes[0].unbeamed);

  Pass last(score);
  NoteSymbol restLead = rest(0);
  const Block& lastAlone =
      last.block({triplet(), restLead, rest(0), note('c', 16, 4), barEnd(rest(48)), voiceEnd()});
  EXPECT_FALSE(lastAlone.voices[0].notes[0].unbeamed);
}

TEST(TupletGroups, AClefChangeInsideTheGroupStartsAtItsShareOfTheGroup) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block({triplet(), note('c', 0, 4), note('d', 0), ClefCommand{Clef::bass},
                                   note('e', 16), barEnd(rest(48)), voiceEnd()});
  const std::vector<ClefRegion>& clefs = block.staves[0].clefs;
  ASSERT_EQ(clefs.size(), 2U);
  // Two of the three notes come before the change in a group that lasts 16. Their share is 2 * 16
  // / 3, about 10.67, and the region starts at the whole number 10.
  EXPECT_FLOAT_EQ(clefs[1].start, 10);
  EXPECT_EQ(clefs[1].middleLine, kBassMiddleLine);
  // The change is recorded twice, as a region of the staff and on the note that follows it. Both
  // must agree.
  EXPECT_EQ(block.voices[0].notes[2].clefChange, Clef::bass);
}

// The input has no beam signs; the tremolo alone adds the forced beam, which spans its quarter.
// The lead is flagged as unbeamed, the second note as forced, and the note after the group is left
// out.
TEST(TupletGroups, ATwoNoteTremoloLiesUnderABeamOfItsOwn) {
  const Score score = scoreWith("t");
  Pass pass(score);
  TupletSymbol tremolo{.count = 2, .nominal = kQuarter};
  tremolo.tuplet.tremolo = TwoNoteTremolo{.beams = 0, .strokes = 3};
  const Block& block =
      pass.block({tremolo, note('c', 0, 4), note('e', 16), barEnd(note('g', 48)), voiceEnd()});
  const Voice& voice = block.voices[0];
  ASSERT_EQ(voice.forcedBeams.size(), 1U);
  EXPECT_FLOAT_EQ(voice.forcedBeams[0].end, kQuarter);
  EXPECT_TRUE(voice.notes[0].unbeamed);
  EXPECT_TRUE(voice.notes[1].beam.forced);
  EXPECT_FALSE(voice.notes[2].beam.forced);
}

}  // namespace
}  // namespace kwt
