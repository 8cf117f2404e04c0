/*
 * Turns typed events into the bytes of a MIDI track. An event goes out as its delta in
 * variable-length form, then its message, whose type picks the overload that lays out the bytes.
 * The length of a number is found before it is written, since its groups go out from the highest
 * down.
 */
#include "midi/track_event.h"

#include "support/errors.h"

namespace kwt {
namespace {

constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kTempoType = 0x51;
constexpr std::uint8_t kMeterType = 0x58;
constexpr std::uint8_t kKeyType = 0x59;
constexpr std::uint8_t kClocksPerClick = 24;
constexpr std::uint8_t kThirtySecondsPerQuarter = 8;
constexpr std::uint8_t kMajor = 0;

// Keeps the low eight bits, so a negative count of sharps comes out in two's complement: -3
// becomes 0xFD.
std::uint8_t byteOf(int value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

constexpr int kBitsPerGroup = 7;
constexpr int kLowBits = 0x7F;
constexpr int kMoreFollows = 0x80;

/// The bytes of a variable-length number: one for each group of seven bits that it reaches.
int variableLengthOf(int value) {
  if (value < 0 || value > kLargestVariableLength) throw FatalError("Problem in fn. isetvarlen");
  int length = 1;
  while ((value >> (kBitsPerGroup * length)) != 0) ++length;
  return length;
}

/// Fills room that is large enough, byte after byte.
class ByteWriter {
 public:
  explicit ByteWriter(std::span<std::uint8_t> room) : room_(room) {}

  void put(int value) { room_[next_++] = byteOf(value); }
  void putAll(std::initializer_list<int> values) {
    for (const int value : values) put(value);
  }

  /// The groups of seven bits above the lowest where the number reaches them, then the lowest.
  void putVariableLength(int value, int length) {
    // 240 has two groups: 1 goes out as 0x81, then 112 as 0x70. A number up to 127 skips the loop.
    for (int group = length - 1; group > 0; --group)
      put(((value >> (kBitsPerGroup * group)) & kLowBits) | kMoreFollows);
    put(value & kLowBits);
  }

  int written() const { return static_cast<int>(next_); }

 private:
  std::span<std::uint8_t> room_;
  std::size_t next_ = 0;
};

// Holds the caller's writer by reference, so that its count includes the message.
struct MessageWriter {
  ByteWriter& bytes;
  int channel;

  // The channel fills the low four bits of the status byte; a number above 15 would change the
  // kind of message.
  void operator()(const MidiNoteOn& on) const { bytes.putAll({kNoteOn + channel, on.pitch, on.velocity}); }
  void operator()(const MidiNoteOff& off) const { bytes.putAll({kNoteOff + channel, off.pitch, 0}); }
  void operator()(const MidiTempo& tempo) const {
    const int micros = tempo.microsecondsPerQuarter;
    // Three bytes from the highest down, each cut to its low eight bits by put: 500000 gives 0x07,
    // 0xA1, 0x20.
    bytes.putAll({kMetaEvent, kTempoType, 3, micros >> 16, micros >> 8, micros});
  }
  void operator()(const MidiMeter& meter) const {
    bytes.putAll({kMetaEvent, kMeterType, 4, meter.numerator, meter.denominatorPower, kClocksPerClick,
                  kThirtySecondsPerQuarter});
  }
  void operator()(const MidiKey& key) const { bytes.putAll({kMetaEvent, kKeyType, 2, key.sharps, kMajor}); }
};

}  // namespace

void appendVariableLength(Bytes& bytes, int value) {
  const int length = variableLengthOf(value);
  const std::size_t at = bytes.size();
  bytes.resize(at + length);
  // The span is taken after the resize, which may move the bytes.
  ByteWriter(std::span(bytes).subspan(at)).putVariableLength(value, length);
}

int writeEvent(std::span<std::uint8_t, kLongestEvent> room, const TrackEvent& event, int channel) {
  ByteWriter bytes(room);
  bytes.putVariableLength(event.delta, variableLengthOf(event.delta));
  std::visit(MessageWriter{bytes, channel}, event.message);
  return bytes.written();
}

}  // namespace kwt
