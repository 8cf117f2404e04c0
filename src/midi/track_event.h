#pragma once

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

// Events as the tracks of a MIDI file hold them. They stay typed until the file is written.

namespace kwt {

using Bytes = std::vector<std::uint8_t>;

/// Ticks in a quarter note, and so in each sixty-fourth a quarter of that.
inline constexpr int kTicksPerQuarter = 240;
inline constexpr int kTicksPerSixtyFourth = 15;

/// The status byte that opens a meta event: tempo, meter, key, text, track name, end of track.
inline constexpr std::uint8_t kMetaEvent = 0xFF;

/// The largest number that four bytes of seven bits can hold.
inline constexpr int kLargestVariableLength = (1 << 28) - 1;

struct MidiNoteOn {
  int pitch = 0;
  int velocity = 0;

  bool operator==(const MidiNoteOn& other) const = default;
};

/// The pitch of a silent note-off that only carries time. Nothing sounds on it at that moment.
inline constexpr int kTimeCarrierPitch = 62;

/// Also the silent event that only carries time.
struct MidiNoteOff {
  int pitch = 0;

  bool operator==(const MidiNoteOff& other) const = default;
};

struct MidiTempo {
  int microsecondsPerQuarter = 0;

  bool operator==(const MidiTempo& other) const = default;
};

struct MidiMeter {
  int numerator = 0;
  int denominatorPower = 0;  // 2 for quarters

  bool operator==(const MidiMeter& other) const = default;
};

struct MidiKey {
  int sharps = 0;  // negative for flats

  bool operator==(const MidiKey& other) const = default;
};

using MidiMessage = std::variant<MidiNoteOn, MidiNoteOff, MidiTempo, MidiMeter, MidiKey>;

struct TrackEvent {
  int delta = 0;  // ticks since the event before
  MidiMessage message;

  bool operator==(const TrackEvent& other) const = default;
};

using EventStream = std::vector<TrackEvent>;

/// The variable-length form of a number: seven bits a byte, the most significant first, every byte but
/// the last with its top bit set. A number below 0 or above four bytes stops the run.
void appendVariableLength(Bytes& bytes, int value);

/// The most bytes that an event takes: a delta of four bytes and a meter event.
inline constexpr std::size_t kLongestEvent = 11;

/// Writes the event's bytes at the start of `room` and returns how many they are; note events go to
/// `channel`, 0 to 15.
int writeEvent(std::span<std::uint8_t, kLongestEvent> room, const TrackEvent& event, int channel);

}  // namespace kwt
