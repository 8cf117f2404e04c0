/*
 * Adds notes, rests and slur ends to a NoteStream and compares the MIDI events that come out,
 * written as text. A Channel keeps the stream together with the touch and in-memory console its
 * notes are added with, so a test can change key or gap before the first note. The number ahead of
 * an on or off is the delta in ticks, 240 to a quarter. The order of calls matters: slurs are
 * marked before their note, and accidentals are carried before the next bar starts.
 */
#include "midi/note_stream.h"

#include "input/input_fixture.h"
#include "midi/midi_fixture.h"
#include "model/duration.h"

namespace kwt {
namespace {

// Levels count scale steps, not semitones: in C major 29 sounds as pitch 60, 30 as 62 and 32 as
// 65.
constexpr Level kC = 29;
constexpr Level kD = 30;
constexpr Level kF = 32;

SoundingHead head(Level level, std::optional<AccidentalKind> accidental = {}) {
  return {level, accidental, {}};
}

/// One channel, with a gap of 10 ticks in C major.
struct Channel {
  void note(Level level, float duration = kQuarter, std::optional<AccidentalKind> accidental = {}) {
    stream.addNote(head(level, accidental), {}, duration, touch, console);
  }
  // The stop is listed ahead of the start, so a note in the middle of a chain ends one slur before
  // it begins the next at the same level.
  void tiedNote(bool isStart, bool isStop, Level level) {
    std::vector<SlurEnd> ends;
    if (isStop) ends.push_back({false, level});
    if (isStart) ends.push_back({true, level});
    stream.markSlurs(ends, false);
    note(level);
  }
  std::string events() const { return textOf(stream.stream().events()); }

  NoteStream stream;
  Touch touch{.key = 0, .gap = 10, .velocity = 127};
  MemoryHost host;
  // Must stay below host, since members are initialised in the order of declaration and the
  // console is built from the host.
  Console console{host};
};

TEST(NoteStream, NoteStopsOneGapEarlyAndTheNextStartsOneGapLate) {
  Channel channel;
  channel.note(kC);
  channel.note(kD);
  EXPECT_EQ(channel.events(), "0 on 60 v127 | 230 off 60 | 10 on 62 v127 | 230 off 62");
}

TEST(NoteStream, RestsBecomeTheDelayOfTheNextNote) {
  Channel channel;
  channel.stream.addRest(kQuarter);
  channel.note(kC);
  channel.stream.addRest(kEighth);
  channel.stream.addRest(kEighth);
  channel.note(kC);
  EXPECT_EQ(channel.events(), "240 on 60 v127 | 230 off 60 | 250 on 60 v127 | 230 off 60");
}

TEST(NoteStream, SeptupletsAddUpSevenAtATime) {
  // Seven notes of 32/7 must take exactly 480 ticks though one is about 68.57: the offs add up to
  // 4 * 59 + 3 * 58 = 410, and seven gaps of 10 make up the rest.
  const struct {
    float duration;
    std::string_view offDeltas;
  } cases[] = {
      {32.0F / 7, "59 59 59 59 58 58 58 59"},  // 480 ticks for seven, and the eighth begins the next seven
      {16.0F / 7, "24 24 24 24 24 25 25 24"},
  };
  for (const auto& [duration, offDeltas] : cases) {
    Channel channel;
    for (int i = 0; i < 8; ++i) channel.note(kC, duration);
    std::string deltas;
    for (const TrackEvent& event : channel.stream.stream().events()) {
      if (std::holds_alternative<MidiNoteOff>(event.message))
        append(deltas, deltas.empty() ? "" : " ", event.delta);
    }
    EXPECT_EQ(deltas, offDeltas);
  }
}

// A duration of 1 is 15 ticks, less than the gap of 20. The note gives up 7 of them and sounds for
// 8, so the next still starts at 15.
TEST(NoteStream, NoteShorterThanTheGapLosesHalfItsLengthAndTheChannelKeepsTime) {
  Channel channel;
  channel.touch.gap = 20;
  channel.note(kC, 1);
  channel.note(kC, 1);
  EXPECT_EQ(channel.events(), "0 on 60 v127 | 8 off 60 | 7 on 60 v127 | 8 off 60");
}

TEST(NoteStream, ChordSoundsItsNotesWithTheMainNote) {
  Channel channel;
  channel.note(kC);
  const std::vector<SoundingHead> chord = {head(kF), head(33)};
  channel.stream.addNote(head(kC), chord, kHalf, channel.touch, channel.console);
  EXPECT_EQ(
      channel.events(),
      "0 on 60 v127 | 230 off 60 | 10 on 60 v127 | 0 on 65 v127 | 0 on 67 v127 | 470 off 60 | 0 off 65 | "
      "0 off 67");
}

TEST(NoteStream, SlurBetweenEqualPitchesIsOneHeldNote) {
  Channel channel;
  channel.tiedNote(true, false, kC);
  channel.tiedNote(false, true, kC);
  channel.note(kD);
  EXPECT_EQ(channel.events(), "0 on 60 v127 | 470 off 60 | 10 on 62 v127 | 230 off 62");
}

TEST(NoteStream, TieRestartedOnTheSamePitchHoldsThreeNotes) {
  Channel channel;
  channel.tiedNote(true, false, kC);
  channel.tiedNote(true, true, kC);
  channel.tiedNote(false, true, kC);
  EXPECT_EQ(channel.events(), "0 on 60 v127 | 710 off 60");
}

TEST(NoteStream, SlurToAnotherPitchOrOverARestTiesNothing) {
  Channel slurred;
  slurred.tiedNote(true, false, kC);
  slurred.tiedNote(false, true, kD);
  EXPECT_EQ(slurred.events(), "0 on 60 v127 | 230 off 60 | 10 on 62 v127 | 230 off 62");

  Channel overRest;
  overRest.tiedNote(true, false, kC);
  overRest.stream.addRest(kQuarter);
  overRest.tiedNote(false, true, kC);
  EXPECT_EQ(overRest.events(), "0 on 60 v127 | 230 off 60 | 250 on 60 v127 | 230 off 60");
}

// Key 1 has an F sharp, so this level sounds as 66 by itself. An absolute accidental ignores that
// and gives 65 or 66; a relative one starts from 66, so a natural changes nothing and a sharp
// gives 67.
TEST(NoteStream, AccidentalReplacesTheKeysUnlessAccidentalsAreRelative) {
  const struct {
    AccidentalKind accidental;
    bool relative;
    int pitch;
  } cases[] = {
      {AccidentalKind::natural, false, 65},
      {AccidentalKind::sharp, false, 66},
      {AccidentalKind::natural, true, 66},
      {AccidentalKind::sharp, true, 67},
  };
  for (const auto& [accidental, relative, pitch] : cases) {
    Channel channel;
    channel.touch.key = 1;
    channel.touch.relativeAccidentals = relative;
    channel.note(kF, kQuarter, accidental);
    EXPECT_EQ(channel.events(), concat("0 on ", pitch, " v127 | 230 off ", pitch)) << relative;
  }
}

// The sharp reaches the next bar because carryAccidentals is called before startBar. There it
// lasts while the same pitch is repeated; the D in between ends it, so the last C is back at 60.
TEST(NoteStream, AccidentalHoldsForTheBarAndCarriesOnlyToNotesThatFollowIt) {
  Channel channel;
  channel.note(kC, kQuarter, AccidentalKind::sharp);
  channel.note(kC);
  channel.stream.carryAccidentals(head(kC), {}, false);
  channel.stream.startBar();
  channel.note(kC);  // the first note of the next bar still uses it
  channel.note(kC);  // and so does one right after
  channel.note(kD);
  channel.note(kC);
  std::string pitches;
  for (const TrackEvent& event : channel.stream.stream().events()) {
    if (const auto* on = std::get_if<MidiNoteOn>(&event.message)) append(pitches, on->pitch, ' ');
  }
  EXPECT_EQ(pitches, "61 61 61 61 62 60 ");
}

TEST(NoteStream, RestEndsCarriedAccidentals) {
  Channel channel;
  channel.note(kC, kQuarter, AccidentalKind::flat);
  channel.stream.carryAccidentals(head(kC, AccidentalKind::flat), {}, false);
  channel.stream.startBar();
  channel.stream.addRest(kQuarter);
  channel.note(kC);
  EXPECT_EQ(channel.events(), "0 on 59 v127 | 230 off 59 | 250 on 60 v127 | 230 off 60");
}

// carryTime turns the waiting rest into a note off for pitch 62, which is not sounding, placed 10
// ticks before the next note. A quarter rest at the start thus gives 230 and then 10; after a note
// that stopped 10 early, the half rest gives 480 and then 10.
TEST(NoteStream, PendingRestCarriedAsASilentEvent) {
  Channel channel;
  channel.stream.addRest(kQuarter);
  channel.stream.carryTime(10);
  channel.note(kC);
  channel.stream.addRest(kHalf);
  channel.stream.carryTime(10);
  channel.note(kD);
  EXPECT_EQ(channel.events(),
            "230 off 62 | 10 on 60 v127 | 230 off 60 | 480 off 62 | 10 on 62 v127 | 230 off 62");
}

// Level 68 is 39 steps above the C at 60, five octaves and a fifth, which is 60 + 60 + 7 = 127;
// one step more leaves the range.
TEST(NoteStream, PitchBeyondMidiIsAnInputError) {
  Channel channel;
  const std::optional<Failure> failure = failureOf([&] { channel.note(69); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, "MIDI pitch must be in range 0-127!");
  EXPECT_FALSE(failureOf([&] { channel.note(68); }));  // 127
}

}  // namespace
}  // namespace kwt
