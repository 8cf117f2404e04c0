/*
 * Checks the bytes that deltas and track events are written as. encoded() has writeEvent fill a
 * buffer of the longest possible size and keeps as many bytes as it reports.
 */
#include "midi/track_event.h"

#include <array>

#include "input/input_fixture.h"

namespace kwt {
namespace {

Bytes variableLength(int value) {
  Bytes bytes;
  appendVariableLength(bytes, value);
  return bytes;
}

Bytes encoded(const TrackEvent& event, int channel = 0) {
  std::array<std::uint8_t, kLongestEvent> room{};
  const int length = writeEvent(room, event, channel);
  return {room.begin(), room.begin() + length};
}

// Seven bits go in each byte and the high bit marks that more follow, so 128 becomes 0x81, 0x00.
TEST(VariableLength, TakesSevenBitsAByteMostSignificantFirst) {
  const struct {
    int value;
    Bytes bytes;
  } cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {16'383, {0xFF, 0x7F}},
      {16'384, {0x81, 0x80, 0x00}},
      {2'097'151, {0xFF, 0xFF, 0x7F}},
      {2'097'152, {0x81, 0x80, 0x80, 0x00}},
      {268'435'455, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& [value, bytes] : cases) EXPECT_EQ(variableLength(value), bytes) << value;
}

// Four bytes hold 28 bits, so 268'435'455 is the last value that fits.
TEST(VariableLength, StopsTheRunBeyondFourBytesAndBelowZero) {
  for (const int value : {268'435'456, -1}) {
    EXPECT_EQ(fatalTextOf([&] { variableLength(value); }), " Problem in fn. isetvarlen\n") << value;
  }
}

TEST(TrackEvent, NotesCarryTheirChannelAndNoteOffsAreSilent) {
  EXPECT_EQ(encoded({10, MidiNoteOn{60, 127}}), (Bytes{0x0A, 0x90, 60, 127}));
  // 230 is 1 * 128 + 102, hence 0x81, 0x66; channel 10 goes in the low half of the status byte
  // 0x8A.
  EXPECT_EQ(encoded({230, MidiNoteOff{60}}, 10), (Bytes{0x81, 0x66, 0x8A, 60, 0}));
}

TEST(TrackEvent, TempoIsMicrosecondsAQuarter) {
  EXPECT_EQ(encoded({0, MidiTempo{625'000}}), (Bytes{0, 0xFF, 0x51, 3, 0x09, 0x89, 0x68}));
  EXPECT_EQ(encoded({0, MidiTempo{500'000}}), (Bytes{0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20}));
}

TEST(TrackEvent, MeterAndKey) {
  EXPECT_EQ(encoded({0, MidiMeter{3, 2}}), (Bytes{0, 0xFF, 0x58, 4, 3, 2, 24, 8}));
  // The longest event there is: a meter after the longest delta.
  EXPECT_EQ(encoded({268'435'455, MidiMeter{3, 2}}),
            (Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x58, 4, 3, 2, 24, 8}));
  // A negative key is written in two's complement, so -3 becomes 0xFD.
  EXPECT_EQ(encoded({0, MidiKey{-3}}), (Bytes{0, 0xFF, 0x59, 2, 0xFD, 0}));
  EXPECT_EQ(encoded({0, MidiKey{2}}), (Bytes{0, 0xFF, 0x59, 2, 2, 0}));
}

}  // namespace
}  // namespace kwt
