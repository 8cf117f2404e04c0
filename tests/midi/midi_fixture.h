#pragma once

#include <deque>
#include <map>
#include <string>
#include <variant>

#include "midi/track_event.h"
#include "support/text.h"

// Events written out, so that a test can state a whole stream in one line.

namespace kwt {

struct EventText {
  std::string operator()(const MidiNoteOn& on) const { return concat("on ", on.pitch, " v", on.velocity); }
  std::string operator()(const MidiNoteOff& off) const { return concat("off ", off.pitch); }
  std::string operator()(const MidiTempo& tempo) const {
    return concat("tempo ", tempo.microsecondsPerQuarter);
  }
  std::string operator()(const MidiMeter& meter) const {
    return concat("meter ", meter.numerator, "/2^", meter.denominatorPower);
  }
  std::string operator()(const MidiKey& key) const { return concat("key ", key.sharps); }
};

/// "10 on 60 v127 | 230 off 60": each event's delta and message.
inline std::string textOf(const EventStream& events) {
  std::string text;
  for (const TrackEvent& event : events) {
    if (!text.empty()) text += " | ";
    append(text, event.delta, ' ', std::visit(EventText{}, event.message));
  }
  return text;
}

/// The notes of the tracks of a .mid file, "60@0:230 62@240:230 | 64@0:470": pitch, onset and ticks sounding,
/// a track after the conductor's for each "|", its notes in the order of their note-offs.
inline std::string notesOf(const std::string& mid) {
  const auto byte = [&](std::size_t at) { return static_cast<int>(static_cast<unsigned char>(mid.at(at))); };
  std::string text;
  std::size_t at = 14;
  for (int track = 0; at + 8 <= mid.size(); ++track) {
    const int length = byte(at + 4) << 24 | byte(at + 5) << 16 | byte(at + 6) << 8 | byte(at + 7);
    const std::size_t end = at + 8 + length;
    at += 8;
    if (track > 0) text += track == 1 ? "" : " |";
    std::map<int, std::deque<int>> sounding;
    for (int time = 0; at < end;) {
      int delta = 0;
      do delta = delta << 7 | (byte(at) & 0x7F);
      while ((byte(at++) & 0x80) != 0);
      time += delta;
      const int status = byte(at);
      if (status == 0xFF) {
        at += 3 + byte(at + 2);
      } else if ((status & 0xF0) == 0x90) {
        sounding[byte(at + 1)].push_back(time);
        at += 3;
      } else if ((status & 0xF0) == 0x80) {
        std::deque<int>& onsets = sounding[byte(at + 1)];
        if (track > 0 && !onsets.empty()) {
          append(text, ' ', byte(at + 1), '@', onsets.front(), ':', time - onsets.front());
          onsets.pop_front();
        }
        at += 3;
      } else {
        at += (status & 0xF0) == 0xC0 ? 2 : 3;  // a program change has one data byte, a controller two
      }
    }
    at = end;
  }
  return text;
}

}  // namespace kwt
