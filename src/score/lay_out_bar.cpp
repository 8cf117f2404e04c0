/*
 * Merges the notes of a bar's voices into one time-ordered event list, cuts it into segments of
 * even spacing, turns those into horizontal positions and then forms the beam groups. The order of
 * these steps matters: cutting reads the merged events and jump targets, placing reads the
 * segments, and beaming reads the times that merging wrote into the notes. The bar's voices are
 * spans over the block's own notes, so times, positions and beam settings land in the block
 * itself. The cursors and jump targets pass between steps through the shared room.
 */
#include "score/lay_out_bar.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "support/errors.h"
#include "support/numeric.h"

namespace kwt {
namespace {

/// The working state of one bar's layout.
class BarBuilder {
 public:
  BarBuilder(BarLayout& bar, BarLayoutRoom& room, Console& console)
      : bar_(bar), room_(room), console_(console) {}

  void mergeEvents();
  void cutSegments();
  void placeEvents(const SpacingLaw& law);
  void addBeams(BeatGrouping beats);

 private:
  void addEvent(int voice, int note, float time);
  void startVoice(int voice);
  void takeNext(int voice);
  void giveTupletBeam(int voice);
  void markJumpedBeam(int event);
  bool opensSegment(int event) const;
  void moveClefBoundary(int& last, int first);
  float gap(int event) const { return gapAfter(bar_.events, event); }
  void addForcedBeams(int voice, std::vector<SlotMask>& forced);

  BarLayout& bar_;
  BarLayoutRoom& room_;
  Console& console_;
};

// Appends an event and links it with its note both ways: the event holds voice and note index, the
// note holds the event's index. Event times count from the bar's start, while clef regions count
// from the block's, hence the added bar start for the middle line. A note without a spacing
// duration stops the run.
void BarBuilder::addEvent(int voice, int note, float time) {
  const std::span<Note> notes = bar_.voices[voice].notes;
  const std::optional<float> spacing = spacingDuration(notes, note);
  if (!spacing) {
    throw FatalError(Transcript()
                         .print()
                         .report("Probable misplaced barline or incorrect meter, stopping")
                         .say("ivx,ip:", bar_.voices[voice].voice->number, note + 1));
  }
  const float duration = *spacing;
  bar_.events.push_back({voice, note, time, duration});
  NotePlacement& placed = notes[note].placed;
  placed.event = countOf(bar_.events) - 1;
  placed.time = time;
  placed.spacingDuration = duration;
  placed.multiplicity.reset();
  const Staff& staff = bar_.block->staves[bar_.voices[voice].voice->staff];
  placed.middleLine = middleLineAt(staff, static_cast<float>(bar_.start) + time);
}

// Puts the voice's first note at time 0. A voice whose first note fills the bar, or is its only
// note, is finished at once; an empty voice keeps the finished start of a fresh cursor.
void BarBuilder::startVoice(int voice) {
  MergeCursor& cursor = room_.cursors[voice];
  const std::span<Note> notes = bar_.voices[voice].notes;
  if (notes.empty()) return;
  addEvent(voice, 0, 0);
  cursor.taken = 1;
  cursor.nextStart = bar_.events.back().duration;
  if (notes[0].duration == 0) {
    cursor.tupletStart = 0.0F;
    giveTupletBeam(voice);
  }
  if (nearlyEqual(cursor.nextStart, static_cast<float>(bar_.length)) || notes.size() == 1)
    cursor.nextStart = MergeCursor::kFinished;
}

void BarBuilder::takeNext(int voice) {
  MergeCursor& cursor = room_.cursors[voice];
  const std::span<Note> notes = bar_.voices[voice].notes;
  const int index = cursor.taken++;
  const float start = cursor.nextStart;
  addEvent(voice, index, start);
  // Advanced before the tuplet test because giveTupletBeam reads it as the end of the tuplet's
  // first note.
  cursor.nextStart =
      cursor.taken == countOf(notes) ? MergeCursor::kFinished : start + bar_.events.back().duration;

  // A duration of 0 marks the notes of a tuplet before its last, and the last carries the duration
  // of the whole. With the bar at 64, the tuplet starting at 8 and a last note of 16, the tuplet's
  // own beam ends at 64 + 16 + 8 = 88.
  const Note& note = notes[index];
  if (note.duration == 0 && !cursor.tupletStart) {
    cursor.tupletStart = start;
    giveTupletBeam(voice);
  } else if (note.duration > 0 && cursor.tupletStart) {
    if (cursor.tupletBeam) {
      cursor.forcedBeams[*cursor.tupletBeam].end =
          static_cast<float>(bar_.start) + static_cast<float>(note.duration) + *cursor.tupletStart;
    }
    cursor.tupletStart.reset();
    cursor.tupletBeam.reset();
  }
  if (note.beam.jumpsIn) markJumpedBeam(countOf(bar_.events) - 1);
}

/// A tuplet that no forced beam covers gets one of its own, from its first note to its last.
void BarBuilder::giveTupletBeam(int voice) {
  // Covered means that the first note's end lies strictly inside a forced beam: for a first note
  // from 8 to 13, a beam from 0 to 8 does not count, one from 8 to 24 does. The early break relies
  // on the beams being ordered by start.
  MergeCursor& cursor = room_.cursors[voice];
  std::vector<ForcedBeam>& beams = cursor.forcedBeams;
  const float firstNoteEnd = static_cast<float>(bar_.start) + cursor.nextStart;
  for (const ForcedBeam& beam : beams) {
    if (beam.start > firstNoteEnd + kTolerance) break;
    if (beam.start < firstNoteEnd + kTolerance && firstNoteEnd + kTolerance < beam.end) return;
  }
  const float start = static_cast<float>(bar_.start) + *cursor.tupletStart;
  // Inserted behind beams with the same start, which keeps the order. The end equals the start
  // until takeNext meets the tuplet's last note. The stored index stays valid because a voice has
  // one open tuplet at a time, so nothing is inserted meanwhile.
  auto place = beams.end();
  while (place != beams.begin() && std::prev(place)->start > start + kTolerance) --place;
  cursor.tupletBeam = static_cast<int>(place - beams.begin());
  beams.insert(place, {start, start, BeamDirection::automatic});
}

/// A beam that resumes in another voice starts a segment at the earliest event of its time.
void BarBuilder::markJumpedBeam(int event) {
  int target = event;
  const float time = bar_.events[event].time;
  // Events at equal times are merged in voice order, so one of the first voice is already the
  // earliest of its time.
  if (bar_.events[event].voice != 0) {
    for (int earlier = event - 1; earlier >= 0 && bar_.events[earlier].time >= time - kTolerance; --earlier) {
      if (nearlyEqual(bar_.events[earlier].time, time)) target = earlier;
    }
  }
  room_.jumpTargets.push_back(target);
}

// Repeatedly takes the note with the earliest next start. The tolerance in the comparison lets the
// lowest voice win a tie, even when tuplet arithmetic leaves starts slightly apart. If the chosen
// voice is finished, all are, since its start is the smallest.
void BarBuilder::mergeEvents() {
  const int voiceCount = countOf(bar_.voices);
  room_.cursors.assign(voiceCount, {});
  room_.jumpTargets.clear();
  for (int voice = 0; voice < voiceCount; ++voice) {
    // Copies, so that beams added for tuplets do not reach the voice's own list. Beams of later
    // bars come along too; addForcedBeams stops at the bar's end.
    for (const ForcedBeam& beam : bar_.voices[voice].voice->forcedBeams) {
      if (beam.start > static_cast<float>(bar_.start) - kTolerance)
        room_.cursors[voice].forcedBeams.push_back(beam);
    }
  }
  for (int voice = 0; voice < voiceCount; ++voice) startVoice(voice);
  while (voiceCount > 0) {
    int chosen = 0;
    for (int voice = 1; voice < voiceCount; ++voice) {
      if (room_.cursors[voice].nextStart < room_.cursors[chosen].nextStart - kTolerance) chosen = voice;
    }
    if (nearlyEqual(room_.cursors[chosen].nextStart, MergeCursor::kFinished)) break;
    takeNext(chosen);
  }
}

/// Bar signs, key changes and segnos in the first voice, clef changes and resumed beams end a segment
/// before them.
bool BarBuilder::opensSegment(int event) const {
  const Note& note = bar_.noteOf(bar_.events[event]);
  if (note.opensClefSegment || std::ranges::find(room_.jumpTargets, event) != room_.jumpTargets.end())
    return true;
  if (bar_.events[event].voice != 0) return false;
  const BarSigns& signs = note.signs;
  return signs.leftRepeat || signs.rightRepeat || signs.doubleBar || signs.finalBar || note.keyChange ||
         note.segno.has_value();
}

/// Notes that sound together with a clef-change note go with it into the next segment.
void BarBuilder::moveClefBoundary(int& last, int first) {
  // Walks back over events with no time between them. If events 4, 5 and 6 start together and 6
  // has the clef change, `last` goes from 5 to 3 and the mark from 6 to 4. Clearing the old mark
  // keeps the next segment from being cut again at 6. When the whole segment sounds together, the
  // boundary stays.
  int earlier = last;
  while (earlier >= first && gap(earlier) <= kTolerance) --earlier;
  if (earlier < first || earlier == last) return;
  bar_.noteOf(bar_.events[last + 1]).opensClefSegment = false;
  bar_.noteOf(bar_.events[earlier + 1]).opensClefSegment = true;
  last = earlier;
}

// Grows a segment while the gaps between successive times and their squeeze stay equal. A step
// below the tolerance means that no gap has been found yet. For events at 0, 0, 8, 16 and 20 with
// equal squeeze, the first segment takes events 0 to 2 with step 8, and the gap of 4 after event 3
// starts another.
void BarBuilder::cutSegments() {
  const int lastEvent = countOf(bar_.events) - 1;
  if (lastEvent < 0) return;
  Segment segment{0, 0, 0, 0, 1};
  int event = 0;
  const auto startNext = [&](int first) {
    segment = {first, first, bar_.events[first].time, gap(first), 1};
    if (segment.step > kTolerance) segment.squeeze = squeezeFactor(bar_.events, first, segment.step);
    event = first;
  };
  while (true) {
    std::optional<int> end;
    if (event == lastEvent || opensSegment(event + 1)) {
      if (event < lastEvent && bar_.noteOf(bar_.events[event + 1]).opensClefSegment)
        moveClefBoundary(event, segment.firstEvent);
      // No gap was found before the boundary, so the gap after the last event becomes the step.
      if (segment.step < kTolerance) segment = {segment.firstEvent, event, segment.start, gap(event), 1};
      end = event;
    } else if (segment.step < kTolerance) {
      segment.step = gap(event);
      if (segment.step >= kTolerance) {
        segment.squeeze = squeezeFactor(bar_.events, event, segment.step);
        segment.lastEvent = event;
      } else {
        ++event;
      }
    } else if (gap(event + 1) < kTolerance) {
      // An event sounding together with the next is passed over without extending `lastEvent`. If
      // the gap after the group then differs, the segment ends before the group, and startNext
      // sets `event` back to its beginning.
      ++event;
    } else if (nearlyEqual(gap(event + 1), segment.step) &&
               nearlyEqual(squeezeFactor(bar_.events, event + 1, segment.step), segment.squeeze)) {
      segment.lastEvent = ++event;
    } else {
      end = segment.lastEvent;
    }
    if (!end) continue;
    segment.lastEvent = *end;
    segment.start = bar_.events[segment.firstEvent].time;
    bar_.segments.push_back(segment);
    if (*end == lastEvent) return;
    startNext(*end + 1);
  }
}

// Relies on the segments covering the events in order without holes. Events that sound together
// share a position; the step after a segment's last event is added at once, so the next segment
// starts from there with its own step.
void BarBuilder::placeEvents(const SpacingLaw& law) {
  float position = 0;
  float step = 0;
  int segment = 0;
  for (int event = 0; event < countOf(bar_.events); ++event) {
    const Segment& current = bar_.segments[segment];
    if (event == current.firstEvent) {
      step = law.skips(current.step, current.squeeze);
    } else if (gap(event - 1) > kTolerance) {
      position += step;
    }
    bar_.noteOf(bar_.events[event]).placed.position = position;
    if (event == current.lastEvent) {
      position += step;
      ++segment;
    }
  }
}

void BarBuilder::addForcedBeams(int voice, std::vector<SlotMask>& forced) {
  const float barEnd = static_cast<float>(bar_.start + bar_.length);
  const std::span<Note> notes = bar_.voices[voice].notes;
  // A slot is two time units. In a bar of 64 with two groups each group has 16 slots, and a beam
  // from 16 to 32 takes slots 8 to 15 of the first; in the second the upper limit is -1, so none
  // are set.
  const int groupSlots = bar_.length / countOf(forced) / 2;
  constexpr int kLastSlot = 63;
  for (const ForcedBeam& beam : room_.cursors[voice].forcedBeams) {
    if (beam.start > barEnd - kTolerance) break;
    const int start = nearest(kTolerance + beam.start - static_cast<float>(bar_.start));
    const int end = nearest(kTolerance + beam.end - static_cast<float>(bar_.start));
    int first = 0;
    while (first < countOf(notes) && nearest(kTolerance + notes[first].placed.time) != start) ++first;
    int last = first;
    while (last < countOf(notes) && !nearlyEqual(notes[last].placed.time + notes[last].placed.spacingDuration,
                                                 static_cast<float>(end)))
      ++last;
    // Also reached when no note starts at the beam's start, because the search for the end then
    // begins past the last note. The beam is skipped with a message.
    if (last >= countOf(notes)) {
      console_.print().print("Timing problem w/ forced beams").log("Timing problem w/ forced beams");
      continue;
    }
    addBeamGroup(bar_, voice, first, last, beam.direction);
    for (int group = 0; group < countOf(forced); ++group) {
      const int from = std::max(0, start / 2 - group * groupSlots);
      const int to = std::min({groupSlots - 1, (end - 2) / 2 - group * groupSlots, kLastSlot});
      for (int slot = from; slot <= to; ++slot) forced[group] |= SlotMask{1} << slot;
    }
    if (notes[first].isRest) {
      for (int i = first + 1; i <= last; ++i) {
        notes[i].beam.raise = notes[first].beam.raise;
        notes[i].beam.slope = notes[first].beam.slope;
        notes[i].beam.extraLevels = notes[first].beam.extraLevels;
      }
    }
  }
}

void BarBuilder::addBeams(BeatGrouping beats) {
  // The repeat signs inside the bar, which the first voice carries.
  std::vector<int>& repeats = room_.repeats;
  repeats.clear();
  if (!bar_.voices.empty()) {
    const std::span<const Note> notes = bar_.voices[0].notes;
    // Starts at the second note, since a repeat at the first lies at the bar's start, not inside
    // it.
    for (int i = 1; i < countOf(notes); ++i) {
      if (notes[i].signs.leftRepeat || notes[i].signs.rightRepeat)
        repeats.push_back(nearest(notes[i].placed.time));
    }
  }
  std::vector<SlotMask>& forced = room_.forcedSlots;
  for (int voice = 0; voice < countOf(bar_.voices); ++voice) {
    bar_.voices[voice].beams.clear();
    forced.assign(beats.groups, 0);
    // Must come before the automatic beams, which are given the slots taken here.
    addForcedBeams(voice, forced);
    addAutomaticBeams(bar_, voice, beats, forced, repeats, room_.units, console_);
  }
}

void startBar(Block& block, int index, BarLayout& bar) {
  bar.block = &block;
  bar.index = index;
  bar.start = 0;
  for (int earlier = 0; earlier < index; ++earlier) bar.start += block.barLengths[earlier];
  bar.length = block.barLengths[index];
  bar.events.clear();
  bar.segments.clear();
  // The voices of the bar before keep the room of their beam lists.
  bar.voices.resize(block.voices.size());
  for (int i = 0; i < countOf(block.voices); ++i) {
    Voice& voice = block.voices[i];
    // A voice that runs out before this bar gets an empty span: a start of 10 with 8 notes gives 8
    // to 8. The spans point into the block's note vectors, which must not be resized while the
    // layout is in use.
    const int first = std::min(voice.barStart(index), countOf(voice.notes));
    const int end = std::clamp(voice.barEnd(index), first, countOf(voice.notes));
    BarVoice& barVoice = bar.voices[i];
    barVoice.voice = &voice;
    barVoice.notes = std::span<Note>(voice.notes).subspan(first, end - first);
    barVoice.beams.clear();
  }
}

}  // namespace

// The last region that has started wins, so regions must be in time order; one starting exactly at
// the given time counts. Before the first region its line applies, and without clefs the result is
// 0.
Level middleLineAt(const Staff& staff, float timeInBlock) {
  Level middle = staff.clefs.empty() ? 0 : staff.clefs.front().middleLine;
  for (const ClefRegion& region : staff.clefs) {
    if (region.start < timeInBlock + kTolerance) middle = region.middleLine;
  }
  return middle;
}

void layOutBar(Block& block, int index, BeatGrouping beats, const SpacingLaw& law, Console& console,
               BarLayout& bar, BarLayoutRoom& room) {
  startBar(block, index, bar);
  BarBuilder builder(bar, room, console);
  builder.mergeEvents();
  builder.cutSegments();
  builder.placeEvents(law);
  builder.addBeams(beats);
}

}  // namespace kwt
