#include "score/system_rater.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "score/score_writer.h"
#include "score/writing_pass.h"
#include "support/numeric.h"

namespace kwt {
namespace {

/// Below this many systems, layouts are rated by whole passes.
constexpr int kFewestSystemsToRemember = 8;

/// Everything that a writing pass carries from one system to the next. Its parts refer to one another, and
/// to the pass they were taken from, so a state is only compared with states of that pass and put back
/// there. It leaves out the emptied notes of written bars.
struct PassState {
  PassState(TexDocument passDocument, MidiScore passMidi, ScoreWriter passWriter)
      : document(std::move(passDocument)),
        midi(std::move(passMidi)),
        writer(std::move(passWriter)),
        writtenNotes(this->writer.takeOutWrittenNotes()) {}

  void putBack(TexDocument& liveDocument, MidiScore& liveMidi, ScoreWriter& liveWriter) const {
    liveDocument = document;
    liveMidi = midi;
    liveWriter = writer;
    liveWriter.putBackWrittenNotes(writtenNotes);
  }

  TexDocument document;
  MidiScore midi;
  ScoreWriter writer;
  std::vector<int> writtenNotes;  // taken out of each voice of the open block

  bool operator==(const PassState& other) const = default;
};

/// The layout as all of the pass reads it: everything but the values of its systems and pages.
Layout frameOf(const Layout& layout) {
  Layout frame = layout;
  frame.systems.assign(layout.systems.size(), {});
  frame.pages.assign(layout.pages.size(), {});
  return frame;
}

/// What the writing of a system read of the layout, with the values it found.
struct LayoutSeen {
  std::vector<std::pair<int, SystemLayout>> systems;
  std::vector<std::pair<int, int>> systemStarts;
  std::vector<std::pair<int, PageLayout>> pages;

  LayoutSeen(const LayoutReads& reads, const Layout& layout) {
    for (const int index : reads.systems) systems.emplace_back(index, layout.systems[index]);
    for (const int index : reads.systemStarts)
      systemStarts.emplace_back(index, layout.systems[index].firstBar);
    for (const int index : reads.pages) pages.emplace_back(index, layout.pages[index]);
  }

  /// Whether `layout` holds the same values there. Its frame is that of the layout seen.
  bool isSeenIn(const Layout& layout) const {
    return std::ranges::all_of(systems,
                               [&](const auto& read) { return layout.systems[read.first] == read.second; }) &&
           std::ranges::all_of(
               systemStarts,
               [&](const auto& read) { return layout.systems[read.first].firstBar == read.second; }) &&
           std::ranges::all_of(pages,
                               [&](const auto& read) { return layout.pages[read.first] == read.second; });
  }
};

/// What writing one system gave, from a known state.
struct SystemRun {
  LayoutSeen seen;
  std::vector<SettledSystem> settled;
  Transcript said;
  std::optional<int> next;  // the state reached at the first bar of the next system; none at the end
};

}  // namespace

/// The pass that writes, and the states it has been in. The first state is that of a pass not yet started.
struct SystemRater::Memory {
  Memory(const Score& score, const Layout& layout, Console& console)
      : frame(frameOf(layout)),
        midi(score, console, false),
        writer(score, layout, record, "", document, midi, console, false) {
    states.emplace_back(document, midi, writer);
    runsFrom.emplace_back();
  }

  /// Puts the pass in a known state, reading `layout` from there on.
  void enter(int state, const Layout& layout) {
    if (state != liveState) {
      states[state].putBack(document, midi, writer);
      liveState = state;
    }
    writer.useLayout(layout, record);
  }

  /// A run from `state` that read of its layout what `layout` holds there, if one is known.
  const SystemRun* knownRun(int state, const Layout& layout) const {
    const std::vector<SystemRun>& runs = runsFrom[state];
    const auto known =
        std::ranges::find_if(runs, [&](const SystemRun& run) { return run.seen.isSeenIn(layout); });
    return known == runs.end() ? nullptr : &*known;
  }

  /// Writes the next system from `state` under `layout`, and keeps what that gave.
  const SystemRun& writeRun(int state, const Layout& layout, Console& console) {
    enter(state, layout);
    record = {};
    console.startRecording();
    const bool goesOn = writer.writeSystem();
    SystemRun run{LayoutSeen(record.reads, layout), record.settled, console.takeRecording(), std::nullopt};
    // At the end of the piece there is no state to go on from.
    liveState = goesOn ? learnState() : -1;
    if (goesOn) run.next = liveState;
    runsFrom[state].push_back(std::move(run));
    return runsFrom[state].back();
  }

  /// The number of the state that the pass is in now, which becomes known if it is new.
  int learnState() {
    std::vector<int>& candidates = statesAt[{writer.systemsStarted(), writer.barsStarted()}];
    PassState now(document, midi, writer);
    for (const int candidate : candidates) {
      if (states[candidate] == now) return candidate;
    }
    states.push_back(std::move(now));
    runsFrom.emplace_back();
    candidates.push_back(countOf(states) - 1);
    return countOf(states) - 1;
  }

  Layout frame;
  PassRecord record;
  TexDocument document{false};
  MidiScore midi;
  ScoreWriter writer;
  int liveState = 0;
  std::vector<PassState> states;
  std::vector<std::vector<SystemRun>> runsFrom;  // by state: what writing the next system gave from there
  std::map<std::pair<int, int>, std::vector<int>> statesAt;  // by systems and bars started
};

SystemRater::SystemRater(const Score& score, Console& console) : score_(score), console_(console) {}

SystemRater::~SystemRater() = default;

std::vector<float> SystemRater::rate(const Layout& layout, Transcript& said) {
  // With few systems the search rates few layouts, and keeping the states costs more than writing each
  // system again. Every part of the pass reads the frame of the layout, so nothing written under another
  // frame is known.
  const bool remembers = countOf(layout.systems) >= kFewestSystemsToRemember;
  if (remembers && !memory_) memory_ = std::make_unique<Memory>(score_, layout, console_);
  if (!remembers || !(frameOf(layout) == memory_->frame)) {
    console_.startRecording();
    std::vector<float> spacings = rateSystems(score_, layout, console_);
    said.add(console_.takeRecording());
    return spacings;
  }
  Memory& memory = *memory_;

  std::vector<SettledSystem> settled;
  for (std::optional<int> state = 0; state;) {
    const SystemRun* run = memory.knownRun(*state, layout);
    if (run) {
      ++known_;
      console_.add(run->said);
    } else {
      ++written_;
      run = &memory.writeRun(*state, layout, console_);
    }
    settled.insert(settled.end(), run->settled.begin(), run->settled.end());
    said.add(run->said);
    state = run->next;
  }
  return spacingsOf(settled, countOf(layout.systems));
}

}  // namespace kwt
