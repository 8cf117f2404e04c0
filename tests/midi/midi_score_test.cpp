/*
 * Feeds MidiScore hand-made bars and looks for stretches of bytes in the file it returns. Piece
 * holds the Score and creates the MidiScore at the first call of midi, which already reads the
 * score, so header, blocks and collects must be set before that. After it, start, apply,
 * changeMeter and changeKey go between calls of play, each of which hands over one block through
 * startBlock and then addBar and so moves the clock on. files then gives the finished bytes.
 */
#include "midi/midi_score.h"

#include <deque>

#include "input/input_fixture.h"
#include "model/duration.h"
#include "support/numeric.h"

// The MIDI output of pieces built from model values, bar by bar, as the writing pass hands them over.

namespace kwt {
namespace {

// Levels count the steps of the scale; 29 is middle C, so these four sound as 60, 64, 65 and 67
// without a key signature.
constexpr Level kC = 29;
constexpr Level kE = 31;
constexpr Level kF = 32;
constexpr Level kG = 33;

Note note(Level level, int duration = kQuarter) {
  Note made;
  made.level = level;
  made.duration = duration;
  return made;
}

struct VoiceNotes {
  int staff = 0;
  bool isSecond = false;
  std::vector<Note> notes;
};

/// The notes of each track of a .mid file: "60 62 | 64" for two tracks after the conductor's.
std::string trackPitches(const std::string& mid) {
  std::string text;
  std::size_t chunk = mid.find("MTrk");
  chunk = mid.find("MTrk", chunk + 4);
  while (chunk != std::string::npos) {
    const std::size_t next = mid.find("MTrk", chunk + 4);
    // Skips eight bytes of chunk head, three of program change and four of pan, which fits tracks
    // that have no name.
    const std::string track =
        mid.substr(chunk + 15, next == std::string::npos ? std::string::npos : next - chunk - 15);
    if (!text.empty()) text += " |";
    for (std::size_t i = 0; i + 2 < track.size(); ++i) {
      // Takes a byte of 90 to 9F as a note-on without reading the deltas. That holds while no
      // delta reaches 2048 ticks, the first to put such a byte into a delta: 90 00.
      if ((static_cast<unsigned char>(track[i]) & 0xF0) == 0x90)
        append(text, ' ', static_cast<int>(track[i + 1]));
    }
    chunk = next;
  }
  return text;
}

/// A piece of `staves` staves, one instrument each, in 4/4, with an "I" command in its first block.
struct Piece {
  explicit Piece(int staves = 1, MidiCommand command = {}) {
    Header& header = score.header;
    header.instruments.resize(staves);
    header.clefs.resize(staves, Clef::treble);
    header.meter = {4, 4};
    header.barLength = kWhole;
    score.blocks.push_back({.symbols = {{std::move(command), {}}}});
  }

  MidiScore& midi() {
    if (!made) made.emplace(score, console, collects);
    return *made;
  }

  /// A block of one bar in which these voices sound.
  void play(std::vector<VoiceNotes> voices, bool startsWithPickup = false) {
    Block& block = blocks.emplace_back();
    block.startsWithPickup = startsWithPickup;
    for (int staff = 0; staff < countOf(score.header.clefs); ++staff)
      block.staves.push_back({.instrument = staff});
    int length = 0;
    for (VoiceNotes& notes : voices) {
      block.voices.push_back(
          {.staff = notes.staff, .isSecond = notes.isSecond, .notes = std::move(notes.notes)});
    }
    // The voices are complete by now: the bar keeps pointers into block.voices, which another
    // push_back could move.
    BarLayout bar{.block = &block};
    for (int v = 0; v < countOf(block.voices); ++v) {
      Voice& voice = block.voices[v];
      bar.voices.push_back({.voice = &voice, .notes = voice.notes});
      int time = 0;
      for (int n = 0; n < countOf(voice.notes); ++n) {
        bar.events.push_back({v, n, static_cast<float>(time), static_cast<float>(voice.notes[n].duration)});
        time += voice.notes[n].duration;
      }
      length = std::max(length, time);
    }
    // Merges the voices by time. Being stable, the sort leaves notes that start together in the
    // order of their voices: two quarters in voice 0 and a half in voice 1 give 0, 1, 0.
    std::stable_sort(bar.events.begin(), bar.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    block.barLengths = {length};
    bar.length = length;
    midi().startBlock(block);
    midi().addBar(bar);
  }

  std::string mid() { return midi().files("song").at(0).contents; }

  std::string shown() {
    console.flush();
    return host.console;
  }

  Score score;
  bool collects = true;
  std::deque<Block> blocks;
  MemoryHost host;
  Console console{host};
  std::optional<MidiScore> made;
};

MidiCommand commandOf(std::vector<MidiItem> items) {
  return {std::move(items)};
}

TEST(MidiScore, ChannelsRunFromTheTopStaffDownWithASecondVoiceFirst) {
  Piece piece(3);
  piece.midi().start();
  piece.play({{0, false, {note(kC, kWhole)}},
              {1, false, {note(kE, kWhole)}},
              {1, true, {note(kG, kWhole)}},
              {2, false, {note(kF, kWhole)}}});
  // Staff 0 is the bottom one, so the F of staff 2 comes first, and on staff 1 the second voice's
  // G comes before the E.
  EXPECT_EQ(trackPitches(piece.mid()), " 65 | 67 | 64 | 60");
}

TEST(MidiScore, VoiceThatIsSilentInABlockRestsThroughIt) {
  Piece piece(1);
  piece.play({{0, false, {note(kC, kWhole)}}});
  piece.play({{0, false, {note(kC, kWhole)}}, {0, true, {note(kG, kWhole)}}});
  piece.play({{0, false, {note(kC, kWhole)}}});
  piece.play({{0, false, {note(kC, kWhole)}}, {0, true, {note(kG, kWhole)}}});
  const std::string mid = piece.mid();
  const std::size_t second = mid.find("MTrk", mid.find("MTrk") + 4);
  // The second voice starts a whole bar in, and comes back after a bar of rest with its gap made up.
  EXPECT_EQ(mid.substr(second + 15, 18),
            std::string("\x87\x40\x90\x43\x7F\x87\x36\x80\x43\x00\x87\x4A\x90\x43\x7F\x87\x36\x80", 18));
}

TEST(MidiScore, ConductorTakesTheMeterTempoAndKeyInTime) {
  Piece piece(1, commandOf({{.kind = MidiItem::Kind::tempo, .number = 120}}));
  piece.midi().start();
  piece.midi().apply(commandOf({{.kind = MidiItem::Kind::tempo, .number = 120}}));
  piece.play({{0, false, {note(kC, kWhole)}}});
  piece.midi().changeMeter({3, 4});
  piece.midi().changeKey(-3, 0);
  piece.play({{0, false, {note(kC, 48)}}});
  // Durations count 16 to a quarter and 15 ticks each, so the block before takes 48 * 15 = 720
  // ticks; with 240 more the key comes 960 ticks after the last event, again 87 40.
  piece.midi().changeKey(2, 16);
  piece.play({{0, false, {note(kF), note(kF), note(kF)}}});
  const std::string mid = piece.mid();
  EXPECT_THAT(mid,
              HasSubstr(std::string("\x00\xFF\x58\x04\x04\x02\x18\x08\x00\xFF\x51\x03\x07\xA1\x20", 15)));
  EXPECT_THAT(mid,
              HasSubstr(std::string("\x87\x40\xFF\x58\x04\x03\x02\x18\x08\x00\xFF\x59\x02\xFD\x00", 15)));
  // The key of two sharps comes a quarter into the last block, and only its later notes take it.
  EXPECT_THAT(mid, HasSubstr(std::string("\x87\x40\xFF\x59\x02\x02\x00", 7)));
  EXPECT_EQ(trackPitches(mid), " 60 60 65 66 66");
}

TEST(MidiScore, KeyChangeAfterTheLastNoteOfABlockComesBeforeTheNextBlocksKey) {
  Piece piece(1);
  // The offset is the whole length of the coming block, so this key falls due at the same tick as
  // the next one and has to be written first. The second C sounds 61 since two sharps include C
  // and one does not.
  piece.midi().changeKey(1, kWhole);
  piece.play({{0, false, {note(kC, kWhole)}}});
  piece.midi().changeKey(2, 0);
  piece.play({{0, false, {note(kC, kWhole)}}});
  EXPECT_THAT(piece.mid(),
              HasSubstr(std::string("\x87\x40\xFF\x59\x02\x01\x00\x00\xFF\x59\x02\x02\x00\x00", 14)));
  EXPECT_EQ(trackPitches(piece.mid()), " 60 61");
}

TEST(MidiScore, PickupHasAMeterOfItsOwn) {
  Piece piece(1);
  piece.score.header.pickupBeats = 1.5F;
  // One and a half beats of 16 units; at 15 ticks a unit the 4/4 follows 360 ticks later, 82 68.
  piece.score.header.pickupLength = 24;
  piece.midi().start();
  piece.play({{0, false, {note(kC, 24)}}}, true);
  piece.play({{0, false, {note(kC, kWhole)}}});
  // 3/8 for the bar of one and a half beats, then 4/4 after it.
  EXPECT_THAT(piece.mid(),
              HasSubstr(std::string("\x00\xFF\x58\x04\x03\x03\x18\x08\x82\x68\xFF\x58\x04\x04\x02", 15)));
}

TEST(MidiScore, PauseRestsEveryChannelAndAnnouncesItsMeter) {
  Piece piece(2);
  piece.midi().start();
  piece.play({{0, false, {note(kC, kWhole)}}, {1, false, {note(kE, kWhole)}}});
  piece.midi().apply(commandOf({{.kind = MidiItem::Kind::pause, .number = 1.5F}}));
  piece.play({{0, false, {note(kC, kWhole)}}, {1, false, {note(kE, kWhole)}}});
  const std::string mid = piece.mid();
  // A pause of 1.5 beats is announced as 6/16, where the pickup of that length has 3/8; 360 ticks
  // later 4/4 returns.
  EXPECT_THAT(mid,
              HasSubstr(std::string("\x87\x40\xFF\x58\x04\x06\x04\x18\x08\x82\x68\xFF\x58\x04\x04\x02", 16)));
  // Each channel makes up its gap and the pause before its next note: 10 + 360 ticks. The bottom staff has
  // the second channel.
  EXPECT_THAT(mid, HasSubstr(std::string("\x82\x72\x91\x3C", 4)));
  EXPECT_THAT(mid, HasSubstr(std::string("\x82\x72\x90\x40", 4)));
}

TEST(MidiScore, TranspositionAndVelocityOfTheInstrument) {
  Piece piece(1);
  piece.midi().apply(commandOf({{.kind = MidiItem::Kind::transpositions, .values = {7}},
                                {.kind = MidiItem::Kind::velocities, .values = {99}}}));
  piece.play({{0, false, {note(kC, kWhole)}}});
  // Transposition moves the level, not the semitones: 29 + 7 = 36 is the C an octave up, 72 or hex
  // 48.
  EXPECT_THAT(piece.mid(), HasSubstr(std::string("\x00\x90\x48\x63", 4)));
}

TEST(MidiScore, SettingsStartFromTheLastThatTheScoreGives) {
  Piece piece(1);
  piece.score.blocks.push_back(
      {.symbols = {{commandOf({{.kind = MidiItem::Kind::instruments, .values = {40}}}), {}}}});
  piece.play({{0, false, {note(kC, kWhole)}}});
  // The block with the command is never played, yet its instrument 40, hex 28, stands at the head
  // of the track, so it is taken from the score itself.
  EXPECT_THAT(piece.mid(), HasSubstr(std::string("\x00\xC0\x28\x00\xB0\x0A\x40", 7)));
}

TEST(MidiScore, PlayedMacroRepeatsTheBarsAndMovesTheClockOn) {
  using Kind = MidiItem::Kind;
  Piece piece(1);
  piece.midi().start();
  piece.midi().apply(commandOf({{.kind = Kind::record, .number = 1}}));
  piece.play({{0, false, {note(kC, kWhole)}}});
  // Ending the recording makes the conductor write its silent event: 81 3E 00, a note-off on
  // channel 1, which the one voice on channel 0 does not use.
  piece.midi().apply(commandOf({{.kind = Kind::endRecording, .number = 1}}));
  piece.midi().apply(commandOf({{.kind = Kind::play, .number = 1}}));
  piece.midi().changeKey(1, 0);
  piece.play({{0, false, {note(kE, kWhole)}}});
  const std::string mid = piece.mid();
  EXPECT_EQ(trackPitches(mid), " 60 60 64");
  // The conductor reaches the end of the recording with a silent event, then skips the repeat.
  EXPECT_THAT(mid, HasSubstr(std::string("\x87\x40\x81\x3E\x00\x00\xFF\x59\x02\x01\x00", 11)));
}

TEST(MidiScore, SixteenthVoiceIsRefused) {
  Piece piece(15);
  std::vector<VoiceNotes> voices;
  for (int staff = 0; staff < 15; ++staff) voices.push_back({staff, false, {note(kC, kWhole)}});
  // One more than the fifteen channels left once percussion is skipped; sixteen staves, in the
  // last line, fail as soon as the MidiScore is made.
  voices.push_back({3, true, {note(kE, kWhole)}});
  const std::optional<Failure> failure = failureOf([&] { piece.play(voices); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, "Sorry but MIDI does not work with more than 15 voices!");
  EXPECT_TRUE(failureOf([] { Piece(16).midi(); }));
}

TEST(MidiScore, StavesOfTheInstrumentsMustComeToThoseOfTheHeader) {
  Piece piece(3);
  piece.score.header.instruments = {{"", 1}, {"", 1}};
  EXPECT_EQ(fatalTextOf([&] { piece.midi(); }), " Screwup!\n");
  piece.score.header.instruments = {{"", 3}, {"", 2}};
  EXPECT_EQ(fatalTextOf([&] { piece.midi(); }), "");
}

TEST(MidiScore, MeterTooWideForItsEventIsRefusedWhereItStands) {
  Piece piece(1);
  const SourcePosition where{.line = 7, .column = 3};
  // A beat count goes into one byte of the meter event, so 256 does not fit. The failure comes
  // from making the MidiScore, before a bar is played, and carries the symbol's own line and
  // column.
  piece.score.blocks.push_back({.symbols = {{MeterCommand{{256, 4}, {256, 4}}, where}}});
  const std::optional<Failure> failure = failureOf([&] { piece.midi(); });
  EXPECT_EQ(failure, (Failure{"A MIDI meter can have at most 255 beats!", 7, 3}));
}

TEST(MidiScore, TwentyOneChordNotesStopTheRun) {
  Piece piece(1);
  Note chord = note(kC, kWhole);
  chord.chord.resize(20, ChordNote{{}, kE});
  piece.play({{0, false, {chord}}});
  chord.chord.emplace_back();
  EXPECT_EQ(fatalTextOf([&] {
              piece.play({{0, false, {chord}}});
            }),
            "\n 21 chord notes is too many for midi processor\n");
}

TEST(MidiScore, FifteenChannelsLeaveThePercussionChannelToTheConductor) {
  using Kind = MidiItem::Kind;
  Piece piece(15);
  piece.midi().apply(commandOf({{.kind = Kind::record, .number = 1}}));
  std::vector<VoiceNotes> voices;
  for (int staff = 0; staff < 15; ++staff) voices.push_back({staff, false, {note(kC, kWhole)}});
  piece.play(voices);
  piece.midi().apply(commandOf({{.kind = Kind::endRecording, .number = 1}}));
  // The voices take channels 0 to 8 and 10 to 15, which leaves 9 to the conductor. The recording
  // is there to make it write a channel event, 89 3E 00, in which that shows.
  EXPECT_THAT(piece.mid(), HasSubstr(std::string("\x87\x40\x89\x3E\x00", 5)));
}

TEST(MidiScore, WritesTheFileAfterSayingSo) {
  Piece piece(1);
  piece.play({{0, false, {note(kC, kWhole)}}});
  const std::vector<OutputFile> files = piece.midi().files("song");
  ASSERT_EQ(files.size(), 1U);
  EXPECT_EQ(files[0].path, "song.mid");
  EXPECT_THAT(piece.shown(), HasSubstr("\n Writing song.mid\n"));
  EXPECT_THAT(piece.console.logText(), HasSubstr("\nWriting song.mid\n"));
}

TEST(MidiScore, TrialPassesCollectNothingButShowTheTraces) {
  Piece piece(1);
  piece.collects = false;
  piece.midi().apply(commandOf(
      {{.kind = MidiItem::Kind::tempo, .number = 90}, {.kind = MidiItem::Kind::balances, .values = {40}}}));
  piece.play({{0, false, {note(kC, kWhole)}}});
  EXPECT_TRUE(piece.midi().files("song").empty());
  EXPECT_EQ(piece.shown(),
            concat(" #11946 In getmidi,durg:t\n"
                   " #11946 In getmidi,durg:b\n"
                   " #12077 set midibal to",
                   padded(40, 12), "\n #12086 midbc0,1,midibal1,2:", padded(0, 12), padded(0, 12),
                   padded(40, 12), padded(64, 12), "\n #11946 In getmidi,durg: \n"));
}

TEST(MidiScore, ScoreWithoutMidiCommandWritesNoFile) {
  Piece piece(1);
  // Takes away the command that Piece puts in, before midi reads the score; then not even a trace
  // is shown.
  piece.score.blocks.front().symbols.clear();
  piece.play({{0, false, {note(kC, kWhole)}}});
  EXPECT_TRUE(piece.midi().files("song").empty());
  EXPECT_EQ(piece.shown(), "");
}

}  // namespace
}  // namespace kwt
