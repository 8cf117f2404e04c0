// Which slur marks start and which end, with the levels they take; the pairing of hairpins.

#include "interpret/interpret_fixture.h"

namespace kwt {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The parts of a slur mark that decide the pairing: a start and its end have the same serial.
// Other fields, such as the shape, are left out so that they do not affect a comparison.
struct MarkSummary {
  char id;
  bool isStart;
  int serial;
  std::optional<Level> level;

  // ElementsAre compares its elements with ==, so the struct needs this operator.
  bool operator==(const MarkSummary&) const = default;
};

// Flattens a voice's marks in note order, and in stored order within a note. The note itself is
// lost, so tests that care about it look at the slurs of that note.
std::vector<MarkSummary> marksOf(const Voice& voice) {
  std::vector<MarkSummary> marks;
  for (const Note& written : voice.notes) {
    for (const SlurMark& mark : written.slurs)
      marks.push_back({mark.id, mark.isStart, mark.serial, mark.level});
  }
  return marks;
}

// An "s" belongs to the note before it whether it starts or ends, and it toggles. After g at 33
// the first starts serial 1 and the second ends it on the same note; the one after the last c, at
// 36, starts serial 2. A "(" waits for the next note.
TEST(SlurPairing, AnOpeningMarkBelongsToTheNextNoteAndAClosingOneToTheLast) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block({slur('('), note('c', 16, 4), note('e', 16), slur(')'), note('g', 16),
                                   slur('s'), slur('s'), barEnd(note('c', 16)), slur('s'), voiceEnd()});
  EXPECT_THAT(marksOf(block.voices[0]),
              ElementsAre(MarkSummary{' ', true, 0, 29}, MarkSummary{' ', false, 0, 31},
                          MarkSummary{' ', true, 1, 33}, MarkSummary{' ', false, 1, 33},
                          MarkSummary{' ', true, 2, 36}));
  EXPECT_TRUE(block.voices[0].notes[0].slurs[0].isStart);
}

// The tie and the slur are open at the same time, and both are unnamed. The "}" takes the slur,
// although the tie began on an earlier note, and the "t" after it takes the tie.
TEST(SlurPairing, FontTiesPairOnlyWithTiesAndBracesWithSlurs) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block({note('c', 16, 4), slur('('), slur('t'), note('c', 16), slur('}'),
                                   slur('t'), barEnd(note('d', 32)), voiceEnd()});
  const std::vector<SlurMark>& first = block.voices[0].notes[0].slurs;
  const std::vector<SlurMark>& second = block.voices[0].notes[1].slurs;
  // The size must be checked before the marks are read by index.
  ASSERT_EQ(second.size(), 3U);
  EXPECT_EQ(first[0].id, kUnnamedTie);
  EXPECT_TRUE(first[0].isStart);
  EXPECT_EQ(second[0].id, kUnnamedSlur);  // the "(" before the second note
  EXPECT_TRUE(second[0].isStart);
  EXPECT_FALSE(second[1].isStart);  // "}" ends it, in the form of a tie
  EXPECT_TRUE(second[1].tieForm);
  EXPECT_EQ(second[1].serial, second[0].serial);
  EXPECT_FALSE(second[2].isStart);
  EXPECT_EQ(second[2].serial, first[0].serial);
}

// Both voices use the id 1, so the id alone cannot tell the slurs apart. Serial 0 goes to the
// first voice's start and 1 to the second's, and each end in the next block finds the start of its
// own line.
TEST(SlurPairing, SlursStayOpenIntoTheNextBlockAndEachVoiceLinePairsItsOwn) {
  const Score score = scoreWith("t");
  Pass pass(score);
  pass.block({slur('(', '1'), barEnd(note('c', 64, 4)), secondVoiceFollows(), slur('(', '1'),
              barEnd(note('c', 64, 3)), voiceEnd()});
  const Block& next = pass.block({barEnd(note('d', 64)), slur(')', '1'), secondVoiceFollows(),
                                  barEnd(note('d', 64)), slur(')', '1'), voiceEnd()});
  EXPECT_THAT(marksOf(next.voices[0]), ElementsAre(MarkSummary{'1', false, 0, 30}));
  EXPECT_THAT(marksOf(next.voices[1]), ElementsAre(MarkSummary{'1', false, 1, 23}));
}

// Normally a mark pairs within its own voice line. With eitherVoice set, the end in the second
// voice takes serial 0 from the first voice's start, at its own level, e3 at 24.
TEST(SlurPairing, APostScriptStartWithXIsEndedFromTheOtherVoice) {
  Score score = scoreWith("t");
  score.settings.slurStyle = SlurStyle::postScript;
  Pass pass(score);
  SlurSymbol start = slur('(', 'A');
  start.options.eitherVoice = true;
  const Block& block = pass.block({start, barEnd(note('c', 64, 4)), secondVoiceFollows(),
                                   barEnd(note('e', 64, 3)), slur(')', 'A'), voiceEnd()});
  EXPECT_THAT(marksOf(block.voices[1]), ElementsAre(MarkSummary{'A', false, 0, 24}));
}

TEST(SlurPairing, AMarkAfterAChordNoteTakesItsLevelAndOneBeforeARestTheNextNotes) {
  const Score score = scoreWith("t");
  Pass pass(score);
  // The second "(" comes directly after the ")" that ended the first, and both are unnamed. It
  // therefore opens a new slur, which starts on the rest and ends on the e.
  const Block& block = pass.block({note('c', 16, 4), ChordNoteSymbol{.pitch = {'e'}}, slur('('),
                                   ChordNoteSymbol{.pitch = {'g'}}, slur(')'), slur('('), rest(16),
                                   note('e', 16), slur(')'), barEnd(rest(16)), voiceEnd()});
  const std::vector<Note>& notes = block.voices[0].notes;
  ASSERT_EQ(notes[0].slurs.size(), 2U);
  EXPECT_EQ(notes[0].slurs[0].level, 33);  // "(" written before the chord note g starts on it
  EXPECT_TRUE(notes[0].slurs[0].onChordNote);
  EXPECT_FALSE(notes[0].slurs[1].isStart);
  EXPECT_EQ(notes[0].slurs[1].level, 33);
  ASSERT_EQ(notes[1].slurs.size(), 1U);
  EXPECT_EQ(notes[1].slurs[0].level, 31);  // on the rest, at the level of the note after it
  EXPECT_EQ(notes[2].slurs[0].level, 31);
}

TEST(SlurPairing, NewPostScriptStartsTakeTheDefaultCurvature) {
  Score score = scoreWith("t");
  score.settings.slurStyle = SlurStyle::postScript;
  Pass pass(score);
  // The options must be read before the slur signs, because a start takes the default curvature
  // that holds when it is read. Two raises make that default 5.
  const Option curvatureUp{.kind = Option::Kind::postScriptSlurs, .slurSettings = {{'+', 'c'}, {'+', 'c'}}};
  SlurSymbol flat = slur('(', '2');
  flat.options.shape = 1;
  const Block& block = pass.block({OptionsCommand{{curvatureUp}}, slur('(', '1'), flat, note('c', 16, 4),
                                   slur(')', '1'), barEnd(note('d', 48)), voiceEnd()});
  const std::vector<SlurMark>& marks = block.voices[0].notes[0].slurs;
  EXPECT_EQ(marks[0].shape, 5);
  // A shape written on the sign itself wins over the default.
  EXPECT_EQ(marks[1].shape, 1);
  EXPECT_EQ(marks[2].shape, std::nullopt);  // an end
}

// A dynamic that carries just a hairpin kind. Whether it opens or ends a hairpin is not written in
// the symbol; the interpreter decides from what is open.
DynamicSymbol hairpin(DynamicKind kind) {
  return {.dynamic = {.kind = kind}};
}

// A crescendo and a decrescendo can be open on one staff together because each voice line keeps
// its own. In the next block the crescendo in the first voice finds that line's hairpin open and
// ends it.
TEST(HairpinPairing, TheSecondOfAVoiceEndsTheFirstAlsoInALaterBlock) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& first =
      pass.block({barEnd(note('c', 64, 4)), hairpin(DynamicKind::crescendo), secondVoiceFollows(),
                  barEnd(note('c', 64, 3)), hairpin(DynamicKind::decrescendo), voiceEnd()});
  EXPECT_FALSE(first.voices[0].notes[0].dynamics[0].endsHairpin);
  EXPECT_FALSE(first.voices[1].notes[0].dynamics[0].endsHairpin);
  EXPECT_TRUE(first.voices[0].notes[0].marked);
  const Block& next = pass.block({barEnd(note('c', 64)), hairpin(DynamicKind::crescendo), voiceEnd()});
  EXPECT_TRUE(next.voices[0].notes[0].dynamics[0].endsHairpin);
}

// In the first block the upper staff's second voice is number 3. In the next block 3 goes to the
// bottom staff's second voice, and the upper one becomes 4. Pairing by number would end the
// hairpin on the wrong staff.
TEST(HairpinPairing, AHairpinBelongsToItsStaffAndVoiceLineWhateverNumberTheVoiceHas) {
  const Score score = scoreWith("tt");
  Pass pass(score);
  pass.block({barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 4)), secondVoiceFollows(),
              barEnd(note('c', 64, 4)), hairpin(DynamicKind::crescendo), voiceEnd()});
  // Now the bottom staff has a second voice too, which takes the number that the open hairpin's voice had.
  const Block& next =
      pass.block({barEnd(note('c', 64)), secondVoiceFollows(), barEnd(note('c', 64)),
                  hairpin(DynamicKind::crescendo), voiceEnd(), barEnd(note('c', 64)), secondVoiceFollows(),
                  barEnd(note('c', 64)), hairpin(DynamicKind::crescendo), voiceEnd()});
  EXPECT_EQ(next.voices[1].number, 3);
  EXPECT_FALSE(next.voices[1].notes[0].dynamics[0].endsHairpin);
  EXPECT_TRUE(next.voices[3].notes[0].dynamics[0].endsHairpin);
}

// An open hairpin can be ended by a second one of the same kind. The other kind in the same voice
// line is an error, and the message goes into the lines of the exception.
TEST(HairpinPairing, OpeningOneKindWhileTheOtherIsOpenStopsTheRun) {
  const Score score = scoreWith("t");
  Pass pass(score);
  try {
    pass.block({note('c', 32, 4), hairpin(DynamicKind::crescendo), barEnd(note('d', 32)),
                hairpin(DynamicKind::decrescendo), voiceEnd()});
    FAIL() << "no stop";
  } catch (const FatalError& error) {
    EXPECT_THAT(error.lines.logText(), HasSubstr("Started one kind of hairpin while other is on"));
  }
}

}  // namespace
}  // namespace kwt
