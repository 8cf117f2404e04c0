/*
 * Keeps a track's events in one list and describes what sounds as index ranges over it, so each
 * macro command fixes the events before it in place.
 */
#include "midi/recorded_stream.h"

namespace kwt {
namespace {

template <class Item>
Item& grownTo(std::vector<Item>& items, int index) {
  if (index >= static_cast<int>(items.size())) items.resize(index + 1);
  return items[index];
}

}  // namespace

EventStream RecordedStream::takeFrom(int index) {
  EventStream taken(events_.begin() + index, events_.end());
  events_.resize(index);
  return taken;
}

void RecordedStream::startRecording(int macro) {
  grownTo(recordingStarts_, macro) = size();
  fixedUpTo_ = size();
}

void RecordedStream::endRecording(int macro) {
  const std::optional<int> start = grownTo(recordingStarts_, macro);
  // Without a recorded start the macro becomes an empty range at the end.
  grownTo(macros_, macro) = EventRange{start.value_or(size()), size()};
  fixedUpTo_ = size();
}

void RecordedStream::play(int macro) {
  // With 10 events, a macro over 2 to 6 and no earlier play, the sections become 0-10, 2-6 and an
  // open one from 10.
  closedSections_.push_back({openSectionBegin_, size()});
  closedSections_.push_back(grownTo(macros_, macro).value_or(EventRange{}));
  openSectionBegin_ = size();
  fixedUpTo_ = size();
}

bool RecordedStream::hasMacro(int macro) const {
  return macro < static_cast<int>(macros_.size()) && macros_[macro].has_value();
}

std::vector<EventRange> RecordedStream::sections() const {
  std::vector<EventRange> all = closedSections_;
  all.push_back({openSectionBegin_, size()});
  return all;
}

}  // namespace kwt
