/*
 * Compiles short scores and checks what their song.mid plays, mostly as the text from notesOf:
 * pitch@onset:ticks, with a "|" between tracks. A quarter takes 240 ticks and a note is released
 * 10 ticks before its time is up, so a quarter reads 230, a half 470 and a whole 950. The other
 * tests look at meter bytes, the dump, the console and log, and the messages that refuse a score.
 */
#include "harness.h"
#include "midi/midi_fixture.h"
#include "support/number_format.h"

// Scores through the whole compiler, and the notes that their .mid files play.

namespace kwt {
namespace {

std::string notesPlayed(std::string_view music, const Staves& staves = {}) {
  const Outcome outcome = compile(music, staves);
  EXPECT_EQ(outcome.status, 0) << music << '\n' << outcome.console();
  return notesOf(outcome.file("song.mid"));
}

TEST(MidiOutput, NotesSoundInTheKeyWithTheirAccidentals) {
  Staves gMajor;
  gMajor.key = 1;
  EXPECT_EQ(notesPlayed("It90 c4 d e f /", gMajor), " 60@0:230 62@240:230 64@480:230 66@720:230");
  // A natural holds for the bar; the f that ends a bar with a sharp lends it to the next note alone.
  EXPECT_EQ(notesPlayed("It90 fn4 f g fs | f g f e /", gMajor),
            " 65@0:230 65@240:230 67@480:230 66@720:230 66@960:230 67@1200:230 66@1440:230 64@1680:230");
  // Without a key signature the loan can be told from the key: the f at 960 still has 66, the one
  // at 1440 is back at 65.
  EXPECT_EQ(notesPlayed("It90 fs4 f g f | f g f e /"),
            " 66@0:230 66@240:230 67@480:230 66@720:230 66@960:230 67@1200:230 65@1440:230 64@1680:230");
}

TEST(MidiOutput, KeyChangeInsideABlockHoldsFromItsNote) {
  EXPECT_EQ(notesPlayed("It90 f4 f f f | f f K+0+1 f f /"),
            " 65@0:230 65@240:230 65@480:230 65@720:230 65@960:230 65@1200:230 66@1440:230 66@1680:230");
}

TEST(MidiOutput, AMeterBeforeTheFirstNoteIsTheOnlyMeterAtTheStart) {
  Staves pickup;
  pickup.pickup = "1";
  for (const Staves& staves : {Staves{}, pickup}) {
    const Outcome outcome = compile("m3434 It90 c4 c c | c2 c4 /", staves);
    ASSERT_EQ(outcome.status, 0) << outcome.console();
    const std::string mid = outcome.file("song.mid");
    const std::size_t meter = mid.find("\xFF\x58");
    ASSERT_NE(meter, std::string::npos);
    // The explicit length is needed because the text begins with a zero byte, the meter's delta,
    // which would otherwise end it at once.
    EXPECT_EQ(mid.substr(meter - 1, 5), std::string("\x00\xFF\x58\x04\x03", 5)) << staves.pickup;
    EXPECT_EQ(mid.find("\xFF\x58", meter + 1), std::string::npos) << staves.pickup;
    EXPECT_EQ(notesOf(mid), " 60@0:230 60@240:230 60@480:230 60@720:470 60@1200:230");
  }
}

TEST(MidiOutput, TiedAndSlurredRepeatsSoundAsOneNote) {
  // Two halves held as one last 480 + 480 - 10 = 950 ticks; a tie or slur between different
  // pitches, as in the next case, joins nothing.
  EXPECT_EQ(notesPlayed("It90 c2 t c2 t | ( d2 d2 ) /"), " 60@0:950 62@960:950");
  EXPECT_EQ(notesPlayed("It90 c2 t d2 | ( d2 e2 ) /"), " 60@0:470 62@480:470 62@960:470 64@1440:470");
}

TEST(MidiOutput, ChordNotesSoundWithTheirMainNote) {
  // The c after the chord is the one nearest its last note.
  EXPECT_EQ(notesPlayed("It90 c2 ze zg c2 /"), " 60@0:470 64@0:470 67@0:470 72@480:470");
}

TEST(MidiOutput, EachVoiceHasATrackFromTheTopStaffDown) {
  Staves two;
  two.clefs = "bt";
  EXPECT_EQ(notesPlayed("It90 c03 /\ne04 //\ng04 /", two), " 67@0:950 | 64@0:950 | 48@0:950");
}

TEST(MidiOutput, SecondVoiceKeepsTimeThroughBlocksWithoutIt) {
  // The block in the middle has one voice, so the e that returns in the third starts at 2 * 960 =
  // 1920, not at 960.
  EXPECT_EQ(notesPlayed("It90 c0 //\ne0 /\nc0 /\nc0 //\ne0 /"),
            " 64@0:950 64@1920:950 | 60@0:950 60@960:950 60@1920:950");
}

TEST(MidiOutput, MacroPlaysItsBarsAgainAndTheClockGoesOn) {
  EXPECT_EQ(notesPlayed("IMR1 c0 /\nIM d0 /\nIMP1 e0 /"), " 60@0:950 62@960:950 60@1920:950 64@2880:950");
}

TEST(MidiOutput, DumpIsWrittenAfterD) {
  const Outcome outcome = compile("It90d c0 /");
  EXPECT_THAT(outcome.file("song.dbm"), HasSubstr("\"MThd\"   0   0   0   6   0   1   0   2   0  F0\n"));
  EXPECT_EQ(compile("It90 c0 /").file("song.dbm"), "");
}

TEST(MidiOutput, ConsoleAndLogTellOfTheFile) {
  const Outcome outcome = compile("It90 c0 /");
  EXPECT_THAT(outcome.console(), HasSubstr(".tex\n Done with second KWT pass.\n  \n Writing song.mid\n"));
  EXPECT_THAT(
      outcome.log(),
      HasSubstr("Now run TeX\n \nWriting song.mid\nMIDI instrument  0 is   6\n  Bytes used:     9    15\n"));
}

TEST(MidiOutput, WritingPassTracesTheBalancesOfTheFirstTwoChannels) {
  Staves two;
  two.clefs = "bt";
  // The trial passes can show #12086 lines too, so the search starts from the message of the
  // writing pass.
  const auto traced = [](const Outcome& outcome) {
    const std::size_t writing = outcome.console().find("Calling getmidi from getnote");
    const std::size_t line = outcome.console().find("#12086", writing);
    return outcome.console().substr(line, outcome.console().find('\n', line) - line);
  };
  // Before any voice has sounded, the channels are those of the whole piece: the top staff has the first.
  EXPECT_EQ(
      traced(compile("Ib32:96 c0 /\ng0 /", two)),
      concat("#12086 midbc0,1,midibal1,2:", padded(95, 12), padded(31, 12), padded(31, 12), padded(95, 12)));
  // Both voices of the top staff now come first, so the first two numbers are both 95; the last
  // two go by staff from the bottom and stay 31 and 95.
  EXPECT_EQ(
      traced(compile("Ib32:96 c0 /\ng0 //\ne0 /", two)),
      concat("#12086 midbc0,1,midibal1,2:", padded(95, 12), padded(95, 12), padded(31, 12), padded(95, 12)));
}

TEST(MidiOutput, NoFileWithoutACommandOrUnderTheOptimiser) {
  EXPECT_EQ(compile("c0 /").file("song.mid"), "");
  MemoryHost host;
  host.files["song.kwt"] = scoreText("It90 c0 /");
  const Outcome optimised = runOn(std::move(host), {"-o", "song"});
  EXPECT_EQ(optimised.status, 0) << optimised.console();
  EXPECT_EQ(optimised.file("song.mid"), "");
}

TEST(MidiOutput, RefusedAtTheirTrueLine) {
  expectFailures({
      {"IMR1 c0 /\nc0 /", "line 5, bar 1, column 2: You tried to record a MidiMacro while already recording"},
      {"c0 /\nIMP3 c0 /", "line 6, bar 2, column 4: Cannot play a MIDI macro before recording it"},
      {"IMR21 c0 /", "line 5, bar 1, column 5: MidiMacro ID cannot exceed 20"},
      {"It90 c0 /\nb49 b b b /", "line 6, bar 2, column 1: MIDI pitch must be in range 0-127"},
  });
}

}  // namespace
}  // namespace kwt
