// Ornaments, figures, literals and lyrics, spaces and shifts, arpeggios and forced beams.

#include "interpret/interpret_fixture.h"

namespace kwt {
namespace {

using testing::ElementsAre;

// Reduces a note's ornaments to their kinds, in stored order, so that a test can compare them as a
// list.
std::vector<OrnamentKind> kindsOf(const Note& note) {
  std::vector<OrnamentKind> kinds;
  for (const Ornament& ornament : note.ornaments) kinds.push_back(ornament.kind);
  return kinds;
}

TEST(OrnamentMarks, RepeatedOrnamentsGoOnEveryLaterNoteUpToOColon) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block(
      {note('c', 16, 4), OrnamentSymbol{.ornament = {.kind = OrnamentKind::staccato}, .repeats = true},
       note('d', 16), note('e', 16), EndOrnamentsSymbol{}, barEnd(note('f', 16)), voiceEnd()});
  const std::vector<Note>& notes = block.voices[0].notes;
  EXPECT_THAT(kindsOf(notes[1]), ElementsAre(OrnamentKind::staccato));
  EXPECT_FALSE(notes[1].marked);  // a repeated ornament asks a beam for no room
  EXPECT_THAT(kindsOf(notes[2]), ElementsAre(OrnamentKind::staccato));
  // The note just before the end sign is marked, although its ornament comes from the same
  // repeated symbol as the one on the note before.
  EXPECT_TRUE(notes[2].marked);
  EXPECT_TRUE(notes[3].ornaments.empty());
}

// The ornament is stored with the chord note written last before it, but the mark that asks a beam
// for room is still set on the main note.
TEST(OrnamentMarks, AnOrnamentAfterAChordNoteGoesOnThatChordNote) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block({barEnd(note('c', 64, 4)), ChordNoteSymbol{.pitch = {'e'}},
                                   OrnamentSymbol{.ornament = {.kind = OrnamentKind::accent}}, voiceEnd()});
  const Note& main = block.voices[0].notes[0];
  EXPECT_TRUE(main.ornaments.empty());
  ASSERT_EQ(main.chord[0].ornaments.size(), 1U);
  EXPECT_TRUE(main.marked);
}

// A delay above zero also makes the figure floating, so the two fields cannot disagree in these
// tests.
FigureSymbol figure(std::string text, int delay = 0) {
  return {.text = std::move(text), .delay = delay, .floating = delay > 0};
}

// A figure's time is the start of the note before it plus its delay. The d starts at 16, so "6"
// stands at 16 and "43" at 16 + 16 = 32. Both belong to the d, though the e starts at 32 as well.
TEST(FiguredVoices, AFigureStandsAtItsNotesStartOrFloatsLater) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block(
      {note('c', 16, 4), note('d', 16), figure("6"), figure("43", 16), barEnd(note('e', 32)), voiceEnd()});
  ASSERT_EQ(block.figures[0].size(), 2U);
  EXPECT_EQ(block.figures[0][0].time, 16);
  EXPECT_EQ(block.figures[0][0].text, "6");
  EXPECT_EQ(block.figures[0][1].time, 32);
  EXPECT_TRUE(block.voices[0].notes[1].figured);
  EXPECT_EQ(block.voices[0].figureLine, 0);
}

// Figures are stored by line, not by voice: the third voice's figure goes into figures[1], and its
// figureLine is 1.
TEST(FiguredVoices, TheFirstOtherFiguredVoiceFillsTheSecondLineAndAThirdStopsTheRun) {
  const Score score = scoreWith("ttt");
  Pass pass(score);
  const Block& block =
      pass.block({barEnd(note('c', 64, 4)), figure("5"), voiceEnd(), barEnd(note('c', 64, 4)), voiceEnd(),
                  barEnd(note('c', 64, 4)), figure("6"), voiceEnd()});
  EXPECT_EQ(block.figures[1].size(), 1U);
  EXPECT_EQ(block.voices[2].figureLine, 1);
  try {
    // The second line still belongs to the third voice from the block before, although that voice
    // has no figure here. The middle voice's figure therefore finds no line left and stops the
    // run.
    pass.block({barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 4)), figure("7"), voiceEnd(),
                barEnd(note('c', 64, 4)), voiceEnd()});
    // Without this the test would pass when nothing is thrown. FAIL returns from the test and
    // throws no FatalError, so the handler below does not catch it.
    FAIL() << "no stop";
  } catch (const FatalError& error) {
    pass.console.add(error.lines);
    pass.console.flush();
    EXPECT_EQ(pass.host.console, "\nFigures not allowed in >1 voice above first\n");
  }
}

// Literals without a place are gathered until the next note and stored on it. Those with a place
// go to the TeX output and leave the gathered text alone, so the two lyrics stay joined although a
// body literal follows them.
TEST(LiteralTexts, LiteralsBeforeOneNoteAreJoinedAndOthersGoWhereTheirBackslashesSay) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block(
      {LiteralSymbol{.text = "\\a"}, LiteralSymbol{.text = "\\b"}, note('c', 32, 4),
       LiteralSymbol{.text = "\\def\\x{1}", .place = LiteralPlace::preamble},
       LiteralSymbol{.text = "\\kwtlyr{la}\\", .isLyric = true},
       LiteralSymbol{.text = "\\kwtlyr{li}\\", .isLyric = true},
       LiteralSymbol{.text = "\\y", .place = LiteralPlace::body}, barEnd(note('d', 32)), voiceEnd()});
  EXPECT_EQ(block.voices[0].notes[0].literal, "\\a\\b");
  EXPECT_EQ(block.voices[0].notes[1].literal, "\\kwtlyr{la}\\\\kwtlyr{li}\\");
  // The preamble text comes out ahead of the line that loads musixlyr, and the body text after it.
  // Two lyrics load the package once.
  EXPECT_EQ(pass.tex(), "\\def\\x{1}%\n\\input musixlyr %\n\\y%\n");
}

// Each half is 71 characters long with its backslash, so joining them gives 142 and throws before
// a note is even reached. A single literal of 141 characters is kept whole.
TEST(LiteralTexts, JoinedLiteralsLongerThanAStoredLineStopTheRun) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const std::string half(70, 'x');
  EXPECT_THROW(pass.block({LiteralSymbol{.text = "\\" + half}, LiteralSymbol{.text = "\\" + half}}),
               FatalError);
  // A fresh Pass is used because the first one stopped in the middle of a block and may still hold
  // the gathered text.
  Pass alone(score);
  const Block& block =
      alone.block({LiteralSymbol{.text = "\\" + half + half}, barEnd(note('c', 64, 4)), voiceEnd()});
  EXPECT_EQ(block.voices[0].notes[0].literal.size(), 141U);
}

TEST(UserSpaces, SpacesShiftsAndRunningShifts) {
  const Score score = scoreWith("t");
  Pass pass(score);
  using Kind = SpaceSymbol::Kind;
  // Spaces and shifts are written before the note that takes them. The space of 4 at the end has
  // no note after it, so it is stored as spaceAfter on the last one.
  const Block& block = pass.block(
      {SpaceSymbol{Kind::space, 3}, note('c', 16, 4), SpaceSymbol{Kind::shift, -2}, note('d', 16),
       SpaceSymbol{Kind::groupStart, 1.5F}, note('e', 8), note('f', 8), note('g', 16),
       SpaceSymbol{Kind::groupEnd}, barEnd(note('a', 16)), SpaceSymbol{Kind::space, 4}, voiceEnd()});
  const std::vector<Note>& notes = block.voices[0].notes;
  EXPECT_EQ(notes[0].spacing.spaceBefore, 3);
  EXPECT_EQ(notes[1].spacing.shift, -2);
  EXPECT_EQ(notes[2].spacing.groupStart, 1.5F);
  // The shift covers notes of one duration: at the quarter a new one of the same amount begins.
  EXPECT_EQ(notes[3].spacing.groupEnd, 1.5F);
  // The quarter g is a run of one note, so it both starts and ends its shift. The end sign after
  // it closes this second run, not the one that the eighths had.
  EXPECT_EQ(notes[4].spacing.groupStart, 1.5F);
  EXPECT_EQ(notes[4].spacing.groupEnd, 1.5F);
  EXPECT_EQ(notes[5].spacing.spaceAfter, 4);
}

// The flag says which head the sign belongs to, while its options stay on the main note. For the
// second note, chord[0] has the flag and the main note holds the left shift of 2.
TEST(ArpeggioMarks, AnArpeggioMarksTheNoteOrItsLastChordNote) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block =
      pass.block({note('c', 32, 4), ArpeggioSymbol{}, barEnd(note('c', 32)), ChordNoteSymbol{.pitch = {'e'}},
                  ArpeggioSymbol{{.leftShift = 2}}, voiceEnd()});
  const std::vector<Note>& notes = block.voices[0].notes;
  EXPECT_TRUE(notes[0].arpeggioOnMainNote);
  EXPECT_FALSE(notes[1].arpeggioOnMainNote);
  EXPECT_TRUE(notes[1].chord[0].arpeggio);
  EXPECT_EQ(notes[1].arpeggio->leftShift, 2);
}

// Times count from the block's start. The beam opens after a c of 32 and covers three eighths of
// 8, so it ends at 32 + 24 = 56. The pause neither ends it nor splits it into two entries; it is
// noted on the e before the pause and the f after it.
TEST(ForcedBeamTimes, ABeamRunsFromItsFirstNoteToTheTimeOfItsEnd) {
  const Score score = scoreWith("t");
  Pass pass(score);
  BeamStartSymbol start{.direction = BeamDirection::up};
  start.options.raise = 3;
  const Block& block = pass.block({note('c', 32, 4), start, note('d', 8), note('e', 8), BeamEndSymbol::pause,
                                   note('f', 8), BeamEndSymbol::end, barEnd(note('g', 8)), voiceEnd()});
  const Voice& voice = block.voices[0];
  ASSERT_EQ(voice.forcedBeams.size(), 1U);
  EXPECT_FLOAT_EQ(voice.forcedBeams[0].start, 32);
  EXPECT_FLOAT_EQ(voice.forcedBeams[0].end, 56);
  EXPECT_EQ(voice.forcedBeams[0].direction, BeamDirection::up);
  // The options of the start sign are stored on the beam's first note, not in the ForcedBeam
  // entry.
  EXPECT_EQ(voice.notes[1].beam.raise, 3);
  EXPECT_TRUE(voice.notes[2].beam.forced && voice.notes[2].beam.pauses);
  EXPECT_TRUE(voice.notes[3].beam.resumes);
  EXPECT_FALSE(voice.notes[4].beam.forced);
}

// The first beam is 16 long, from its start sign to its end sign. That length is then laid end to
// end over the rest of the block, 64 / 16 = 4 beams in all, with no further signs in the input.
TEST(ForcedBeamTimes, ABeamWithAColonRepeatsAtItsLength) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block = pass.block({BeamStartSymbol{.repeats = true}, note('c', 8, 4), note('d', 8),
                                   BeamEndSymbol::end, note('e', 8), note('f', 8), note('g', 8), note('a', 8),
                                   note('b', 8), barEnd(note('c', 8)), voiceEnd()});
  std::vector<std::pair<float, float>> beams;
  for (const ForcedBeam& beam : block.voices[0].forcedBeams) beams.emplace_back(beam.start, beam.end);
  EXPECT_THAT(beams, ElementsAre(std::pair{0.0F, 16.0F}, std::pair{16.0F, 32.0F}, std::pair{32.0F, 48.0F},
                                 std::pair{48.0F, 64.0F}));
}

}  // namespace
}  // namespace kwt
