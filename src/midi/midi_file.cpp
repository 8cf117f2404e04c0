/*
 * Lays out a Standard MIDI File in memory and, on request, a text dump of it. writeMidiFiles puts
 * down the header chunk, the conductor's track and then the note tracks. Each stream is first
 * encoded once, with the offset of each event, and its sections are then picked out as spans into
 * those bytes. A chunk's length stands before its data, so the sizes are summed before a track is
 * written. One FileWriter gathers both outputs, and the order of calls on it is the order of the
 * bytes.
 */
#include "midi/midi_file.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "midi/track_event.h"
#include "support/numeric.h"
#include "support/text.h"
#include "support/version.h"

namespace kwt {
namespace {

constexpr int kFormat = 1;
constexpr std::uint8_t kTextType = 0x01;
constexpr std::uint8_t kTrackNameType = 0x03;
constexpr std::uint8_t kEndOfTrackType = 0x2F;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kController = 0xB0;
constexpr std::uint8_t kPanController = 0x0A;
constexpr std::string_view kProducedBy = ".mid, produced by KWT ";
constexpr int kCountsPerLine = 10;

using ByteSpan = std::span<const std::uint8_t>;

/// A stream's bytes, and where in them each event begins.
struct EncodedStream {
  Bytes bytes;
  std::vector<int> starts;  // one for each event, and the end
};

/// Each event is written straight into room for the longest, and the bytes are cut to what was written.
EncodedStream encode(const RecordedStream& stream, int channel) {
  EncodedStream encoded;
  // writeEvent takes a span of the full kLongestEvent bytes, so even the last event needs that
  // much room, however short it turns out.
  encoded.bytes.resize(kLongestEvent * stream.events().size());
  encoded.starts.reserve(stream.events().size() + 1);
  const std::span<std::uint8_t> room(encoded.bytes);
  std::size_t length = 0;
  for (const TrackEvent& event : stream.events()) {
    encoded.starts.push_back(static_cast<int>(length));
    length += writeEvent(room.subspan(length).first<kLongestEvent>(), event, channel);
  }
  // This extra offset lets a section that runs to the end of the stream look up its end like any
  // other.
  encoded.starts.push_back(static_cast<int>(length));
  encoded.bytes.resize(length);
  return encoded;
}

/// The bytes as they sound: section after section, so that a played macro comes again.
std::vector<ByteSpan> playedSections(const RecordedStream& stream, const EncodedStream& encoded) {
  std::vector<ByteSpan> played;
  for (const EventRange& section : stream.sections()) {
    if (section.end <= section.begin) continue;
    const int begin = encoded.starts[section.begin];
    // The span points into encoded.bytes, so the encoded stream must outlive the result. A section
    // listed twice gives the same span twice, without a copy.
    played.push_back(ByteSpan(encoded.bytes).subspan(begin, encoded.starts[section.end] - begin));
  }
  return played;
}

int lengthOf(std::span<const ByteSpan> sections) {
  int length = 0;
  for (const ByteSpan section : sections) length += countOf(section);
  return length;
}

Bytes bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

Bytes metaEvent(std::uint8_t type, const Bytes& data) {
  // The leading 0 is the delta time. Three bytes of text with type 0x01 give 0, kMetaEvent, 1, 3
  // and then the text.
  Bytes event = {0, kMetaEvent, type};
  appendVariableLength(event, countOf(data));
  event.insert(event.end(), data.begin(), data.end());
  return event;
}

Bytes lengthBytes(int length) {
  // The high byte comes first, as MIDI chunk lengths require: 300 becomes 0, 0, 1, 44.
  return {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
          static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
}

std::string hexadecimal(int value, int width) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string digits;
  // The test comes after the first digit so that 0 still gives one. At width 4, 10 becomes three
  // blanks and A.
  do {
    digits.insert(digits.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value > 0);
  return std::string(std::max(0, width - countOf(digits)), ' ') + digits;
}

/// The .mid bytes and, when asked for, the same bytes as text.
class FileWriter {
 public:
  explicit FileWriter(bool dumps) : dumps_(dumps) {}

  /// Bytes of the file, shown together on one line of the dump after `label`.
  void write(ByteSpan bytes, std::string_view label = {}) {
    mid_.append(bytes.begin(), bytes.end());
    if (!dumps_) return;
    std::string line(label);
    for (const std::uint8_t byte : bytes) line += hexadecimal(byte, 4);
    dump(line);
  }

  /// Bytes shown in the dump as the text that they are.
  void writeText(std::string_view text) { mid_ += text; }

  /// Bytes shown one a line.
  void writeEach(std::span<const ByteSpan> sections) {
    for (const ByteSpan bytes : sections) {
      mid_.append(bytes.begin(), bytes.end());
      if (!dumps_) continue;
      for (const std::uint8_t byte : bytes) dump(hexadecimal(byte, 4));
    }
  }

  void dump(std::string_view line) {
    if (!dumps_) return;
    dbm_ += line;
    dbm_ += '\n';
  }

  // The text is moved out, so this is to be called once, after all writing is done.
  std::string takeMid() { return std::move(mid_); }
  std::string takeDbm() { return std::move(dbm_); }

 private:
  bool dumps_;
  std::string mid_;
  std::string dbm_;
};

// The first 0 is the delta time and the last is the length of the event's data, which is empty.
const Bytes kEndOfTrack = {0, kMetaEvent, kEndOfTrackType, 0};

void writeHeader(FileWriter& file, int trackCount) {
  file.writeText("MThd");
  // After the chunk length of 6 come the format, the track count and the ticks per quarter, two
  // bytes each with the high byte first.
  file.write(Bytes{0, 0, 0, 6, 0, kFormat, static_cast<std::uint8_t>(trackCount >> 8),
                   static_cast<std::uint8_t>(trackCount), kTicksPerQuarter >> 8, kTicksPerQuarter & 0xFF},
             "\"MThd\"");
}

void writeConductor(FileWriter& file, const MidiFileContents& contents, std::span<const ByteSpan> played) {
  const std::string text = concat(contents.jobName, kProducedBy, kVersion);
  const Bytes textEvent = metaEvent(kTextType, bytesOf(text));
  // The event is split here so that the dump can show its head as numbers and its text as text.
  const Bytes textHead(textEvent.begin(), textEvent.end() - countOf(text));
  file.writeText("MTrk");
  // The length takes in the whole text event, although only its head goes into the next write.
  // Whatever is written to the track below must be counted here.
  Bytes head = lengthBytes(countOf(textEvent) + lengthOf(played) + countOf(kEndOfTrack));
  head.insert(head.end(), textHead.begin(), textHead.end());
  file.write(head, "\"MTrk\"");
  file.writeText(text);
  // The file has its text already; these two lines go to the dump alone, split after the job name.
  file.dump(concat('"', contents.jobName, '"'));
  file.dump(concat('"', kProducedBy, kVersion, '"'));
  file.writeEach(played);
  file.write(kEndOfTrack);
}

void writeTrack(FileWriter& file, int index, const MidiTrack& track, std::span<const ByteSpan> played,
                Console& console) {
  const auto channelByte = [&](std::uint8_t status) {
    // A channel message holds its channel in the low four bits, so 0xC0 on channel 2 becomes 0xC2.
    // A channel above 15 would run into the status bits.
    return static_cast<std::uint8_t>(status + track.channel);
  };
  // Both messages have a delta time of 0 and stand ahead of the played events, so the program and
  // pan are set before the first note.
  const Bytes settings = {0,
                          channelByte(kProgramChange),
                          static_cast<std::uint8_t>(track.program),
                          0,
                          channelByte(kController),
                          kPanController,
                          static_cast<std::uint8_t>(track.pan)};
  // Without a name the event stays empty, adds nothing to the length and is not written.
  const Bytes nameEvent = track.name.empty() ? Bytes{} : metaEvent(kTrackNameType, bytesOf(track.name));
  file.writeText("MTrk");
  Bytes head = lengthBytes(countOf(settings) + countOf(nameEvent) + lengthOf(played) + countOf(kEndOfTrack));
  head.insert(head.end(), settings.begin(), settings.end());
  file.write(head, concat("icm=", hexadecimal(index, 2), " \"MTrk\""));
  console.say("#25294 In writemidi, midbc:", track.pan);
  if (!nameEvent.empty()) {
    file.write(ByteSpan(nameEvent).first(nameEvent.size() - track.name.size()));
    file.writeText(track.name);
    file.dump(concat('"', track.name, '"'));
  }
  console.report(concat("MIDI instrument ", padded(index, 2), " is ", padded(track.program, 3)));
  file.writeEach(played);
  file.write(kEndOfTrack);
}

/// The size of each stream as it was filled, the conductor's last, ten to a line.
void reportSizes(Console& console, const std::vector<int>& sizes) {
  std::string line = "  Bytes used:";
  for (int i = 0; i < countOf(sizes); ++i) {
    // A full line goes out only when another size follows, so ten sizes make one line and eleven
    // make two.
    if (i > 0 && i % kCountsPerLine == 0) {
      console.print(line).log(line);
      line.clear();
    }
    line += padded(sizes[i], 6);
  }
  console.print(line).log(line);
}

}  // namespace

std::vector<OutputFile> writeMidiFiles(const MidiFileContents& contents, Console& console) {
  FileWriter file(contents.dump);
  // The conductor takes the one track more.
  writeHeader(file, countOf(contents.tracks) + 1);
  std::vector<int> sizes;

  // The conductor needs a channel as well, because its silent events are note-offs, which are
  // channel messages.
  const EncodedStream conductor = encode(*contents.conductor, contents.conductorChannel);
  writeConductor(file, contents, playedSections(*contents.conductor, conductor));
  for (int i = 0; i < countOf(contents.tracks); ++i) {
    const MidiTrack& track = contents.tracks[i];
    const EncodedStream encoded = encode(*track.stream, track.channel);
    writeTrack(file, i, track, playedSections(*track.stream, encoded), console);
    // This is the size of the encoded stream, not of the track: a macro that is played again
    // lengthens the track but is counted once here.
    sizes.push_back(countOf(encoded.bytes));
  }
  sizes.push_back(countOf(conductor.bytes));
  reportSizes(console, sizes);

  std::vector<OutputFile> files = {{contents.jobName + ".mid", file.takeMid()}};
  if (contents.dump) files.push_back({contents.jobName + ".dbm", file.takeDbm()});
  return files;
}

}  // namespace kwt
