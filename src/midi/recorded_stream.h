#pragma once

#include <optional>
#include <vector>

#include "midi/track_event.h"

namespace kwt {

/// Events of a stream from `begin` up to, not including, `end`.
struct EventRange {
  int begin = 0;
  int end = 0;

  bool operator==(const EventRange& other) const = default;
};

/// The events of one track, with the stretches that MIDI macros record. Playing a macro does not copy its
/// events: the stream is written as a list of sections, and the played stretch is one of them.
class RecordedStream {
 public:
  void append(const TrackEvent& event) { events_.push_back(event); }
  const EventStream& events() const { return events_; }
  int size() const { return static_cast<int>(events_.size()); }
  bool isEmpty() const { return events_.empty(); }

  /// Takes back the events from `index` on, to write them anew. Nothing before the last macro command can
  /// change, since a section may hold it.
  EventStream takeFrom(int index);
  bool canChangeFrom(int index) const { return index >= fixedUpTo_; }

  void startRecording(int macro);
  void endRecording(int macro);
  void play(int macro);
  bool hasMacro(int macro) const;

  /// The sections in the order in which they sound.
  std::vector<EventRange> sections() const;

  bool operator==(const RecordedStream& other) const = default;

 private:
  EventStream events_;
  std::vector<EventRange> closedSections_;
  int openSectionBegin_ = 0;
  std::vector<std::optional<int>> recordingStarts_;  // by macro number
  std::vector<std::optional<EventRange>> macros_;    // by macro number
  int fixedUpTo_ = 0;
};

}  // namespace kwt
