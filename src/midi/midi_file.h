#pragma once

#include <string>
#include <vector>

#include "midi/recorded_stream.h"
#include "support/console.h"
#include "support/host.h"

namespace kwt {

/// A note track: one channel, with the instrument that sounds on it.
struct MidiTrack {
  const RecordedStream* stream = nullptr;
  int channel = 0;  // MIDI channel, 0 to 15
  int program = 0;  // General MIDI, from 0
  int pan = 0;
  std::string name;  // of the instrument; none if empty
};

struct MidiFileContents {
  std::string jobName;
  const RecordedStream* conductor = nullptr;
  int conductorChannel = 0;  // of its silent events
  std::vector<MidiTrack> tracks;
  bool dump = false;  // "d": the bytes also go into a text file, one a line
};

/// The job's .mid file, a Standard MIDI File of format 1: the conductor track, then one track for each
/// channel. With `dump` also the .dbm file. Reports each track's instrument and the size of each stream.
std::vector<OutputFile> writeMidiFiles(const MidiFileContents& contents, Console& console);

}  // namespace kwt
