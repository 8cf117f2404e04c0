/*
 * Measures the natural width of one bar. The notes of all voices are first merged into one list in
 * time order, which is then cut into runs of equal step and squeeze; each run adds its skips to
 * the width and its steps to a category. The lists live in the caller's `MeasuringRoom` and are
 * cleared at the start of each measurement, so nothing carries over from bar to bar. A note
 * without a spacing duration, or too many notes, ends the work with a fatal error.
 */
#include "layout/bar_width.h"

#include <span>

#include "layout/spacing_law.h"
#include "support/errors.h"
#include "support/numeric.h"

namespace kwt {
namespace {

constexpr int kMostEventsInBar = 600;

/// A run of events that advance by one step under one squeeze. Both ends belong to it.
struct Run {
  int first = 0;
  int last = 0;
  std::optional<float> step;
  float squeeze = 1;
};

// `barEnds` holds, for each bar, the index after its last note, counted from the start of the
// block. With ends 4 and 7, bar 1 has the notes 4 to 6. A voice with fewer bars gives an empty
// span.
std::span<const TimedNote> notesOfBar(const VoiceRhythm& voice, int bar) {
  if (bar >= countOf(voice.barEnds)) return {};
  const int begin = bar == 0 ? 0 : voice.barEnds[bar - 1];
  return std::span(voice.notes).subspan(begin, voice.barEnds[bar] - begin);
}

float spacingDurationOf(std::span<const TimedNote> notes, int voice, int index) {
  if (const std::optional<float> duration = spacingDuration(notes, index)) return *duration;
  Transcript lines;
  lines.print().report("Probable misplaced barline or incorrect meter, stopping");
  lines.say("ivx,ip:", voice + 1, index + 1);
  throw FatalError(lines);
}

// The check comes before the insertion, so 600 events fit and the next one throws.
void addEvent(std::vector<Event>& events, const Event& event) {
  if (countOf(events) == kMostEventsInBar) {
    Transcript lines;
    lines.report(" ").report("Cannot have more than 600 notes per bar, stopping");
    throw FatalError(lines);
  }
  events.push_back(event);
}

/// Fills `room.events` with all notes of the bar in time order; notes that start together follow the order of
/// the voices.
void mergeEvents(const BlockRhythm& rhythm, int bar, int length, MeasuringRoom& room) {
  std::vector<VoiceProgress>& voices = room.voices;
  std::vector<Event>& events = room.events;
  voices.clear();
  events.clear();
  for (const VoiceRhythm& voice : rhythm.voices) voices.push_back({notesOfBar(voice, bar)});
  const auto take = [&](int voice, int note, float time) {
    VoiceProgress& progress = voices[voice];
    const float duration = spacingDurationOf(progress.notes, voice, note);
    addEvent(events, {voice, note, time, duration});
    // A voice is finished when its notes run out or when a note ends at the bar's end; without a
    // next start the loop below passes it over.
    const bool lastNote = note + 1 == countOf(progress.notes) || nearlyEqual(time + duration, length);
    progress.taken = note;
    progress.nextStart = lastNote ? std::nullopt : std::optional(time + duration);
  };

  for (int voice = 0; voice < countOf(voices); ++voice) {
    if (!voices[voice].notes.empty()) take(voice, 0, 0);
  }
  while (true) {
    std::optional<int> earliest;
    float earliestStart = 0;
    for (int voice = 0; voice < countOf(voices); ++voice) {
      const std::optional<float>& start = voices[voice].nextStart;
      if (start && (!earliest || *start < earliestStart)) {
        earliest = voice;
        earliestStart = *start;
      }
    }
    if (!earliest) return;
    take(*earliest, voices[*earliest].taken + 1, earliestStart);
  }
}

/// Cuts the bar into runs. Events that sound together with the next decide nothing.
class RunFinder {
 public:
  explicit RunFinder(const std::vector<Event>& events) : events_(events) {}

  /// The run that starts at event `first`. The runs after the first take their step at once.
  Run runFrom(int first) const {
    Run run{first, first};
    // A first event that sounds together with the next has no usable step; the loop then looks for
    // one further on.
    if (first > 0 && gap(first) > kTolerance) startStep(run, first);
    const int lastEvent = countOf(events_) - 1;
    int n = first;
    while (n != lastEvent) {
      if (!run.step) {
        if (gap(n) >= kTolerance) {
          startStep(run, n);
        } else {
          ++n;
        }
      } else if (gap(n + 1) < kTolerance) {
        // `last` stays behind while such events are passed over. If the step then changes, they
        // open the next run: with gaps 1, 1, 0, 2 and equal squeezes, the first run ends at event
        // 1 and the second starts at event 2.
        ++n;
      } else if (continuesRun(run, n + 1)) {
        run.last = ++n;
      } else {
        return run;
      }
    }
    // No step was found before the last event, as in a bar with a single note, so the last event's
    // own gap serves.
    if (!run.step) {
      run.step = gap(lastEvent);
      run.squeeze = 1;
    }
    run.last = lastEvent;
    return run;
  }

 private:
  // `first` stays where it is, so events passed over before the step was found still belong to the
  // run.
  void startStep(Run& run, int event) const {
    run.step = gap(event);
    run.squeeze = squeezeFactor(events_, event, *run.step);
    run.last = event;
  }

  bool continuesRun(const Run& run, int event) const {
    return nearlyEqual(gap(event), *run.step) &&
           nearlyEqual(squeezeFactor(events_, event, *run.step), run.squeeze);
  }

  float gap(int event) const { return gapAfter(events_, event); }

  const std::vector<Event>& events_;
};

/// Steps of the same length and squeeze share a category.
void addToCategories(std::vector<SpaceCategory>& categories, const SpaceCategory& added) {
  for (SpaceCategory& category : categories) {
    if (nearlyEqual(category.step, added.step) && nearlyEqual(category.squeeze, added.squeeze)) {
      category.count += added.count;
      return;
    }
  }
  categories.push_back(added);
}

void addRun(BarWidth& width, const Run& run, const std::vector<Event>& events, int length) {
  const bool endsBar = run.last + 1 == countOf(events);
  const float end = endsBar ? static_cast<float>(length) : events[run.last + 1].time;
  const float step = *run.step;
  // The steps are counted from the time covered, since events that sound together would make a
  // count of events too high. A run from 0 to 2 with step 0.5 has 4 steps; rounding removes the
  // float error.
  const int count = nearest((end - events[run.first].time) / step);
  width.skips += static_cast<float>(count) * naturalSkips(run.squeeze * step);
  addToCategories(width.categories, {step, run.squeeze, count});
  // Squeezed runs are left out, so a bar with no other runs has no shortest step.
  if (nearlyEqual(run.squeeze, 1) && (!width.shortestStep || step < *width.shortestStep))
    width.shortestStep = step;
}

}  // namespace

BarWidth measureBar(const BlockRhythm& rhythm, int bar, int length, MeasuringRoom& room) {
  mergeEvents(rhythm, bar, length, room);
  const std::vector<Event>& events = room.events;
  BarWidth width;
  if (events.empty()) return width;

  const RunFinder runs(events);
  for (int first = 0; first < countOf(events);) {
    const Run run = runs.runFrom(first);
    addRun(width, run, events, length);
    // The runs join without gaps or overlap, and since `last` is at least `first`, each pass moves
    // on.
    first = run.last + 1;
  }
  return width;
}

}  // namespace kwt
