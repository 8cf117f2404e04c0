#pragma once

#include <string>
#include <vector>

#include "model/bar_layout.h"
#include "model/duration.h"
#include "model/note_site.h"
#include "support/console.h"
#include "support/errors.h"
#include "support/memory_host.h"
#include "support/numeric.h"
#include "tex/pen.h"

// A bar built by hand, for the writers of notes and markings while no score reaches them whole.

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
  static constexpr std::size_t kRoom = 64;

  explicit OneBar(int voiceCount = 1) {
    block.staves.push_back(Staff{});
    for (int v = 0; v < voiceCount; ++v) {
      Voice voice;
      voice.isSecond = v == 1;
      voice.sharesStaff = voiceCount == 2;
      voice.number = v + 1;
      block.voices.push_back(voice);
      block.voices.back().notes.reserve(kRoom);  // so that a note added stays where it is
    }
    bar.block = &block;
  }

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

}  // namespace kwt
