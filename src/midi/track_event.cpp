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

std::uint8_t byteOf(int value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

void appendAll(Bytes& bytes, std::initializer_list<int> values) {
  for (const int value : values) bytes.push_back(byteOf(value));
}

struct MessageWriter {
  Bytes& bytes;
  int channel;

  void operator()(const MidiNoteOn& on) const {
    appendAll(bytes, {kNoteOn + channel, on.pitch, on.velocity});
  }
  void operator()(const MidiNoteOff& off) const { appendAll(bytes, {kNoteOff + channel, off.pitch, 0}); }
  void operator()(const MidiTempo& tempo) const {
    const int micros = tempo.microsecondsPerQuarter;
    appendAll(bytes, {kMetaEvent, kTempoType, 3, micros >> 16, micros >> 8, micros});
  }
  void operator()(const MidiMeter& meter) const {
    appendAll(bytes, {kMetaEvent, kMeterType, 4, meter.numerator, meter.denominatorPower, kClocksPerClick,
                      kThirtySecondsPerQuarter});
  }
  void operator()(const MidiKey& key) const {
    appendAll(bytes, {kMetaEvent, kKeyType, 2, key.sharps, kMajor});
  }
};

}  // namespace

void appendVariableLength(Bytes& bytes, int value) {
  if (value < 0 || value > kLargestVariableLength) throw FatalError("Problem in fn. isetvarlen");
  constexpr int kLowBits = 0x7F;
  constexpr int kMoreFollows = 0x80;
  // The groups of seven bits above the lowest, where the number reaches them.
  for (const int shift : {21, 14, 7}) {
    if ((value >> shift) != 0)
      bytes.push_back(static_cast<std::uint8_t>(((value >> shift) & kLowBits) | kMoreFollows));
  }
  bytes.push_back(static_cast<std::uint8_t>(value & kLowBits));
}

void appendEvent(Bytes& bytes, const TrackEvent& event, int channel) {
  appendVariableLength(bytes, event.delta);
  std::visit(MessageWriter{bytes, channel}, event.message);
}

}  // namespace kwt
