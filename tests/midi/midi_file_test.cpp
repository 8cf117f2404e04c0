/*
 * Compares, byte for byte, what writeMidiFiles makes of streams built by hand, along with its
 * console and log text. OneNote owns the streams and a MidiFileContents that points at them, so a
 * test first changes the contents or adds events and then calls write or mid. Each such call
 * writes the file anew and reports again, so a test that reads the report through shown writes
 * just once.
 */
#include "midi/midi_file.h"

#include "harness.h"
#include "midi/channel_map.h"
#include "support/text.h"

namespace kwt {
namespace {

std::string hexOf(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    // A plain char can be negative, and a byte such as 89 would then index in front of the digits.
    const auto value = static_cast<unsigned char>(byte);
    if (!text.empty()) text += ' ';
    text += kDigits[value / 16];
    text += kDigits[value % 16];
  }
  return text;
}

int lengthAt(const std::string& file, std::size_t position) {
  int length = 0;
  for (std::size_t i = position; i < position + 4; ++i)
    length = length * 256 + static_cast<unsigned char>(file[i]);
  return length;
}

/// A file of one quarter-note C on one track, in the job "song", with a tempo on the conductor track.
struct OneNote {
  OneNote() {
    conductor.append({0, MidiTempo{625'000}});
    notes.append({0, MidiNoteOn{60, 127}});
    notes.append({230, MidiNoteOff{60}});
    // The contents hold the addresses of this object's own streams, so a copied OneNote would
    // still point at those of the first.
    contents = {.jobName = "song",
                .conductor = &conductor,
                .conductorChannel = 1,
                .tracks = {{.stream = &notes, .channel = 0, .program = 6, .pan = 64}}};
  }

  std::vector<OutputFile> write() { return writeMidiFiles(contents, console); }
  std::string mid() { return write().at(0).contents; }
  std::string shown() {
    console.flush();
    return host.console;
  }

  RecordedStream conductor;
  RecordedStream notes;
  MidiFileContents contents;
  MemoryHost host;
  Console console{host};
};

constexpr std::string_view kHeader = "4D 54 68 64 00 00 00 06 00 01 00 02 00 F0";
constexpr int kConductorStreamBytes = 7;
// Four bytes of note-on and five of note-off, since the delta of 230 takes two: 1 * 128 + 102,
// written 81 66.
constexpr int kNoteStreamBytes = 9;

TEST(MidiFile, HeaderConductorAndNoteTrackByteForByte) {
  OneNote file;
  const std::string mid = file.mid();
  const std::string conductor = "4D 54 72 6B 00 00 00 2E 00 FF 01 1F " +
                                hexOf("song.mid, produced by KWT 1.00 ") +
                                " 00 FF 51 03 09 89 68 00 FF 2F 00";
  const std::string track =
      "4D 54 72 6B 00 00 00 14 00 C0 06 00 B0 0A 40 00 90 3C 7F 81 66 80 3C 00 00 FF 2F 00";
  EXPECT_EQ(hexOf(mid), concat(kHeader, ' ', conductor, ' ', track));
  // The 35 are four bytes in front of the text, its 27 fixed characters and the four bytes that
  // end the track; 7 + 4 + 35 = 46, the 2E above.
  EXPECT_EQ(lengthAt(mid, 18), kConductorStreamBytes + 4 + 35);  // the job name's four characters and 35
}

TEST(MidiFile, ReportsEachTrackAndTheBytesOfEachStream) {
  OneNote file;
  file.write();
  EXPECT_EQ(file.shown(),
            " #25294 In writemidi, midbc:          64\n"
            " MIDI instrument  0 is   6\n"
            "  Bytes used:     9     7\n");
  EXPECT_EQ(file.console.logText(), "MIDI instrument  0 is   6\n  Bytes used:     9     7\n");
}

TEST(MidiFile, NamedInstrumentHasATrackName) {
  OneNote file;
  file.contents.tracks[0].name = "Violin";
  const std::string mid = file.mid();
  const std::size_t track = mid.rfind("MTrk");
  // Besides the notes: program change 3, pan 4, name 10 and track end 4. The name starts at 15,
  // after 8 bytes of chunk head, the program and the pan.
  EXPECT_EQ(lengthAt(mid, track + 4), kNoteStreamBytes + 21);
  EXPECT_EQ(hexOf(mid.substr(track + 15, 10)), "00 FF 03 06 " + hexOf("Violin"));
}

TEST(MidiFile, ChannelIndexNineSkipsThePercussionChannel) {
  OneNote file;
  file.contents.tracks[0].channel = midiChannelOf(9);
  const std::string mid = file.mid();
  const std::string track = hexOf(mid.substr(mid.rfind("MTrk")));
  for (const std::string_view status : {"CA", "BA", "9A", "8A"}) EXPECT_THAT(track, HasSubstr(status));
  EXPECT_THAT(track, Not(HasSubstr(" 90 ")));
  EXPECT_EQ(midiChannelOf(8), 8);
  EXPECT_EQ(midiChannelOf(14), 15);
}

TEST(MidiFile, PlayedMacroRepeatsItsEventsAndCountsThemTwice) {
  OneNote file;
  file.notes.startRecording(1);
  file.notes.append({10, MidiNoteOn{62, 127}});
  file.notes.append({230, MidiNoteOff{62}});
  file.notes.endRecording(1);
  file.notes.play(1);
  const std::string mid = file.mid();
  const std::size_t track = mid.rfind("MTrk");
  const std::string played = "0A 90 3E 7F 81 66 80 3E 00";
  EXPECT_EQ(hexOf(mid.substr(track + 15)),
            concat("00 90 3C 7F 81 66 80 3C 00 ", played, ' ', played, " 00 FF 2F 00"));
  // Recorded events sound as they are recorded and again when played; the 11 are program change,
  // pan and track end.
  EXPECT_EQ(lengthAt(mid, track + 4), kNoteStreamBytes + 2 * 9 + 11);
  EXPECT_THAT(file.shown(), HasSubstr("  Bytes used:    18     7\n"));  // as stored, once
}

TEST(MidiFile, ByteCountsTakeTenToALine) {
  OneNote file;
  // The ten copies share one stream by its address, and the conductor's count is the eleventh.
  file.contents.tracks.resize(10, file.contents.tracks[0]);
  file.write();
  EXPECT_THAT(file.shown(),
              HasSubstr("  Bytes used:     9     9     9     9     9     9     9     9     9     9\n"
                        "     7\n"));
}

TEST(MidiFile, LongJobNameKeepsTheFileWhole) {
  OneNote file;
  file.contents.jobName = std::string(120, 'j');
  const std::string mid = file.mid();
  EXPECT_EQ(hexOf(mid.substr(22, 4)), "00 FF 01 81");  // 147 characters of text take two bytes
  const std::size_t track = mid.rfind("MTrk");
  // The conductor's events start at 22, after 14 bytes of file header and eight of chunk head, and
  // must fill the space up to the next chunk even with the longer text length.
  EXPECT_EQ(lengthAt(mid, 18), static_cast<int>(track) - 22);
}

TEST(MidiFile, DumpShowsTheSameBytesOneALine) {
  OneNote file;
  file.contents.dump = true;
  const std::vector<OutputFile> files = file.write();
  ASSERT_EQ(files.size(), 2U);
  EXPECT_EQ(files[1].path, "song.dbm");
  EXPECT_EQ(files[1].contents,
            "\"MThd\"   0   0   0   6   0   1   0   2   0  F0\n"
            "\"MTrk\"   0   0   0  2E   0  FF   1  1F\n"
            "\"song\"\n"
            "\".mid, produced by KWT 1.00 \"\n"
            "   0\n  FF\n  51\n   3\n   9\n  89\n  68\n"
            "   0  FF  2F   0\n"
            "icm= 0 \"MTrk\"   0   0   0  14   0  C0   6   0  B0   A  40\n"
            "   0\n  90\n  3C\n  7F\n  81\n  66\n  80\n  3C\n   0\n"
            "   0  FF  2F   0\n");
}

}  // namespace
}  // namespace kwt
