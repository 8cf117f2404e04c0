#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "interpret/score_state.h"
#include "markings/slurs.h"
#include "model/bar_layout.h"
#include "model/duration.h"
#include "model/note_site.h"
#include "notation/settings.h"
#include "notes/bar_writer.h"
#include "support/console.h"
#include "support/errors.h"
#include "support/memory_host.h"
#include "support/numeric.h"
#include "tex/pen.h"

// Bars built by hand, for the writers of notes and markings while no score reaches them whole.

namespace kwt {

inline constexpr Level kTrebleMiddle = 35;

inline Note noteAt(Level level, int duration = kQuarter) {
  Note note;
  note.level = level;
  note.duration = duration;
  note.placed.middleLine = kTrebleMiddle;
  note.placed.spacingDuration = static_cast<float>(duration);
  return note;
}

inline Note restOf(int duration = kQuarter) {
  Note rest = noteAt(0, duration);
  rest.isRest = true;
  return rest;
}

inline SlurMark slurMark(int serial, bool isStart, std::optional<Level> level, char id = kUnnamedSlur) {
  SlurMark mark;
  mark.serial = serial;
  mark.isStart = isStart;
  mark.level = level;
  mark.id = id;
  return mark;
}

/// A block of one staff with one or two voices. Each voice has room for 64 notes, so that a note added
/// stays where it is.
inline Block oneStaffBlock(int voiceCount) {
  constexpr std::size_t kRoom = 64;
  Block block;
  block.staves.push_back(Staff{});
  for (int v = 0; v < voiceCount; ++v) {
    Voice& voice = block.voices.emplace_back();
    voice.isSecond = v == 1;
    voice.sharesStaff = voiceCount == 2;
    voice.number = v + 1;
    voice.notes.reserve(kRoom);
  }
  return block;
}

/// What a fatal error raised by `step` shows on the console, and in the log; empty if it raises none.
struct FatalText {
  std::string console;
  std::string log;
};

template <class Step>
FatalText fatalTextOf(Step step) {
  MemoryHost host;
  Console console(host);
  std::string log;
  try {
    step();
  } catch (const FatalError& error) {
    console.add(error.lines);
    log = error.lines.logText();
  }
  console.flush();
  return {host.console, log};
}

/// One staff of one or two voices, whose notes are added before the first site is asked for.
class OneBar {
 public:
  explicit OneBar(int voiceCount = 1) : block(oneStaffBlock(voiceCount)) { bar.block = &block; }

  Note& add(Note note, int voice = 0) {
    std::vector<Note>& notes = block.voices[voice].notes;
    notes.push_back(std::move(note));
    return notes.back();
  }

  NoteSite site(int index, int voice = 0) {
    if (bar.voices.empty()) {
      for (Voice& v : block.voices) bar.voices.push_back({&v, v.notes, {}});
    }
    return NoteSite{bar, voice, index};
  }

  /// What has been written, pieces run together, and lines that end in "%" too.
  std::string text() {
    pen.line.flushBare();
    std::string body = document.text();
    if (!body.empty() && body.back() == '\n') body.pop_back();
    for (std::size_t at = body.find("%\n"); at != std::string::npos; at = body.find("%\n", at))
      body.erase(at, 2);
    return body;
  }

  Block block;
  BarLayout bar;
  TexDocument document{true};
  Pen pen{document};
};

/// The beams that a note of this value carries in a group: 1 for an eighth.
inline int levelsOf(int duration) {
  return 4 - floorLog2(duration);
}

/// A tuplet of `count` notes that last `total` together, from `first` on.
inline void makeTuplet(std::vector<Note>& notes, int first, int count, int total) {
  notes[first].tuplet = Tuplet{};
  for (int i = first; i < first + count; ++i) {
    notes[i].inTuplet = true;
    notes[i].duration = i + 1 == first + count ? total : 0;
    notes[i].placed.spacingDuration = static_cast<float>(total) / static_cast<float>(count);
  }
}

/// The time that spacing gives a note: its own, or its share of a tuplet.
inline float spacingOf(const Note& made) {
  return made.placed.spacingDuration > 0 ? made.placed.spacingDuration : static_cast<float>(made.duration);
}

/// A staff of one or two voices, in one segment whose step is its shortest note.
class BarFixture {
 public:
  explicit BarFixture(int voiceCount = 1) : block(oneStaffBlock(voiceCount)) {
    block.staves[0].clefs.push_back({0, kTrebleMiddle});
    state.ensemble.instruments.push_back({0, 0, 1});
    state.ensemble.staves.push_back({0});
    system.headWidth = 6;
    system.pointsPerSkip = 10;
    system.barSkip = 1;
    system.slopeScale = 3;
  }

  Note& add(Note made, int voice = 0) {
    block.voices[voice].notes.push_back(std::move(made));
    return block.voices[voice].notes.back();
  }

  /// Puts notes `first` to `last` of a voice under one beam.
  void beam(int first, int last, Stem stem = Stem::up, int voice = 0) {
    groups.push_back({voice, {first, last, stem}});
  }

  /// Lays the bar out: the notes' times and places, one event each, the beam groups.
  BarLayout& layOut() {
    bar = BarLayout{&block, 0, 0, 0, {}, {}, {}};
    float step = 1e9F;
    for (Voice& voice : block.voices) {
      bar.voices.push_back({&voice, voice.notes, {}});
      for (const Note& made : voice.notes) step = std::min(step, spacingOf(made));
    }
    for (const auto& [voice, group] : groups) {
      bar.voices[voice].beams.push_back(group);
      for (int i = group.first; i <= group.last; ++i) {
        Note& member = block.voices[voice].notes[i];
        if (!member.placed.multiplicity) member.placed.multiplicity = levelsOf(std::max(member.duration, 1));
      }
    }
    for (int v = 0; v < countOf(block.voices); ++v) {
      float time = 0;
      for (int i = 0; i < countOf(block.voices[v].notes); ++i) {
        Note& made = block.voices[v].notes[i];
        made.placed.time = time;
        made.placed.position = time / step * law.skips(step);
        made.placed.spacingDuration = spacingOf(made);
        bar.events.push_back({v, i, time, made.placed.spacingDuration});
        time += made.placed.spacingDuration;
      }
      bar.length = std::max(bar.length, nearest(time));
    }
    std::stable_sort(bar.events.begin(), bar.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time - kTolerance; });
    for (int e = 0; e < countOf(bar.events); ++e) bar.noteOf(bar.events[e]).placed.event = e;
    bar.segments.push_back({0, countOf(bar.events) - 1, 0, step, 1});
    system.law = law;
    return bar;
  }

  /// Writes the bar, and gives what it wrote.
  std::string write() {
    layOut();
    SlurWriter slurs(SlurStyle::font);
    BarWriter writer(settings, state, slurs, document, console);
    writer.startBlock(block);
    end = writer.write(bar, place, system, totals);
    std::string body = document.text();
    if (!body.empty() && body.back() == '\n') body.pop_back();
    return body;
  }

  Block block;
  BarLayout bar;
  std::vector<std::pair<int, BeamGroup>> groups;
  SpacingLaw law;
  Settings settings;
  ScoreState state;
  SystemMetrics system;
  SystemTotals totals;
  BarPlace place;
  BarEnd end;
  MemoryHost host;
  Console console{host};
  TexDocument document{true};
};

}  // namespace kwt
