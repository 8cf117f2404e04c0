/*
 * Drives a writing pass over the score, one system for each call of writeSystem. Blocks are
 * interpreted one at a time, and each bar is laid out, typeset and passed to the MIDI score before
 * the next is begun. The layout accessors here note the indices they read in the PassRecord, which
 * also collects the spacings settled on the way. rateSystems takes the same steps with a document
 * that keeps no text.
 */
#include "score/writing_pass.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "score/figure_drops.h"
#include "score/lay_out_bar.h"
#include "score/score_writer.h"
#include "score/titles.h"
#include "support/number_format.h"
#include "support/numeric.h"

namespace kwt {

// A system that never settled keeps 0, and if one is listed twice the later entry wins. Each index
// must lie below systemCount.
std::vector<float> spacingsOf(std::span<const SettledSystem> settled, int systemCount) {
  std::vector<float> spacings(systemCount);
  for (const SettledSystem& system : settled) spacings[system.system] = system.pointsPerSkip;
  return spacings;
}

std::vector<float> writeScore(const Score& score, const Layout& layout, const std::string& jobName,
                              TexDocument& document, MidiScore& midi, Console& console, bool verbose) {
  PassRecord record;
  ScoreWriter(score, layout, record, jobName, document, midi, console, verbose).write();
  return spacingsOf(record.settled, countOf(layout.systems));
}

std::vector<float> rateSystems(const Score& score, const Layout& layout, Console& console) {
  TexDocument document(false);
  MidiScore midi(score, console, false);
  return writeScore(score, layout, "", document, midi, console, false);
}

ScoreWriter::ScoreWriter(const Score& score, const Layout& layout, PassRecord& record, std::string jobName,
                         TexDocument& document, MidiScore& midi, Console& console, bool verbose)
    : score_(score),
      layout_(layout),
      record_(record),
      jobName_(std::move(jobName)),
      document_(document),
      midi_(midi),
      console_(console),
      verbose_(verbose),
      state_(initialState(score)),
      interpreter_(score, layout, state_, document, midi, console),
      slurs_(score.settings.slurStyle),
      bars_(score.settings, state_, slurs_, document, console),
      line_{layout.lineWidth, score.settings.musicSize, layout.barSkip},
      beats_(beatGroupingOf(state_.meter.meter)) {}

void ScoreWriter::write() {
  while (writeSystem()) {
  }
}

// Returns true when it stops before the first bar of a further system, and false once the tail is
// written. The call that writes the last system is thus also the one that returns false.
bool ScoreWriter::writeSystem() {
  if (!started_) {
    start();
    started_ = true;
  }
  // The test comes last because the condition that ended the previous call still holds at entry;
  // tested first, it would end this call before any bar. If the next system starts at bar 4,
  // counted from 0, the loop ends when barCount_ reaches 4.
  do {
    if (!blockOpen_) {
      if (nextBlock_ == countOf(score_->blocks)) {
        finishPiece();
        return false;
      }
      openBlock(score_->blocks[nextBlock_++]);
    }
    Block& block = interpreter_.block();
    if (nextBar_ < block.barCount()) writeBar(block, nextBar_++);
    if (nextBar_ == block.barCount()) closeBlock(block);
  } while (!nextBarStartsSystem());
  if (!document_->keepsText()) forgetWrittenBars();
  return true;
}

/// Nothing reads the notes of a bar once it is written, nor a block once all its bars are. A trial pass
/// empties them at each system start, so that passes that come to a system alike are in the same state
/// there; the pass that writes the document keeps no states.
void ScoreWriter::forgetWrittenBars() {
  Block& block = interpreter_.block();
  if (!blockOpen_) {
    block = Block{};
    return;
  }
  for (Voice& voice : block.voices) {
    const int end = notesWritten(voice);
    // Emptied notes stay in the vector, so the note indices of later bars still hold. With
    // barsForgotten_ at 2 and nextBar_ at 5, bars 2 to 4 are emptied; a voice whose notes run out
    // earlier is cut at its end.
    const int start = std::min(voice.barStart(barsForgotten_), end);
    std::fill(voice.notes.begin() + start, voice.notes.begin() + end, Note{});
  }
  barsForgotten_ = nextBar_;
}

// Removes the notes already written and returns how many each voice lost, so that
// putBackWrittenNotes can shift the rest back to their indices. Of 30 notes with 12 written, 18
// stay and the count is 12. With no block open nothing is removed.
std::vector<int> ScoreWriter::takeOutWrittenNotes() {
  std::vector<int> counts;
  for (Voice& voice : interpreter_.block().voices) {
    counts.push_back(blockOpen_ ? notesWritten(voice) : 0);
    // A new vector, so that the room of the notes taken out is given back.
    voice.notes = std::vector<Note>(std::make_move_iterator(voice.notes.begin() + counts.back()),
                                    std::make_move_iterator(voice.notes.end()));
  }
  return counts;
}

// Fills the gap with empty notes, not the old ones. The voices must stand in the same order as
// when the counts were made.
void ScoreWriter::putBackWrittenNotes(const std::vector<int>& counts) {
  std::vector<Voice>& voices = interpreter_.block().voices;
  for (int voice = 0; voice < countOf(counts); ++voice) {
    std::vector<Note>& notes = voices[voice].notes;
    notes.insert(notes.begin(), counts[voice], Note{});
  }
}

int ScoreWriter::notesWritten(const Voice& voice) const {
  return std::min(voice.barStart(nextBar_), countOf(voice.notes));
}

// The bound is tested first: once all systems have started, systemStart would read past the end of
// the list.
bool ScoreWriter::nextBarStartsSystem() const {
  return systemsStarted_ < systemCount() && barCount_ == systemStart(systemsStarted_);
}

void ScoreWriter::start() {
  constexpr int kRaisedBarNumberKey = 3;
  midi_->start();
  pageSetting_ = pageSettingOf(pageLayout().staffDistance, !score_->settings.neverFillFirstPage);
  metrics_.headWidth = layout_->headWidth;
  metrics_.barSkip = layout_->barSkip;
  metrics_.staffDistance = pageSetting_.staffDistance;
  if (layout_->hasFigures) startFigureDrops(document_);
  if (score_->header.pickupBeats > 0 && !score_->settings.dropsPickup) barNumberOffset_ = -1;
  if (layout_->key == kRaisedBarNumberKey && score_->header.topClefIsLetterT) ++barNumberBase_;
  metrics_.barNumberHeight = barNumberBase_;
  writePreamble(jobName_, score_, layout_, pageSetting_, document_);
  writeOpeningLines();
  if (verbose_) console_->startProgress();
}

void ScoreWriter::writeOpeningLines() {
  constexpr int kSmallMusic = 16;
  const bool small = score_->settings.musicSize == kSmallMusic;
  if (layout_->hasFigures && small) document_->line("\\def\\figfont{\\eightrm}%");
  if (score_->settings.hasSlashedFigures)
    document_->line("\\font\\ligfont=cmrj at ", small ? "8" : "10", "pt%");
  if (score_->header.pickupLength != 0 && !score_->settings.dropsPickup)
    document_->line("\\advance\\barno by -1");
}

const PageLayout& ScoreWriter::pageLayout() const {
  // The layout plans every page that a system starts on; past its last the last one holds.
  const int last = countOf(layout_->pages) - 1;
  const int page = std::clamp(page_, 0, std::max(last, 0));
  // The clamped index is noted, as the one really read: with 3 pages, page_ at 5 notes page 2.
  noteRead(record_->reads.pages, page);
  return layout_->pages[page];
}

const SystemLayout& ScoreWriter::systemLayout(int index) const {
  noteRead(record_->reads.systems, index);
  return layout_->systems[index];
}

int ScoreWriter::systemStart(int index) const {
  noteRead(record_->reads.systemStarts, index);
  return layout_->systems[index].firstBar;
}

int ScoreWriter::systemCount() const {
  return countOf(layout_->systems);
}

// Drops only a repeat of the latest entry, as when bar after bar asks for the same system start.
// Reads of 4, 4, 5, 4 leave 4, 5, 4, so a list may hold duplicates.
void ScoreWriter::noteRead(std::vector<int>& reads, int index) {
  if (reads.empty() || reads.back() != index) reads.push_back(index);
}

void ScoreWriter::openBlock(const ScannedBlock& scanned) {
  Block& block = interpreter_.interpret(scanned);
  blockOpen_ = true;
  nextBar_ = 0;
  barsForgotten_ = 0;
  endSign_ = blockEnd_;
  midi_->startBlock(block);
  bars_.startBlock(block);
  if (barCount_ == 0) {
    writeTitleLine();
    if (state_.page.slurHeader) document_->line("\\special{header=psslurs.pro}%");
  }
}

void ScoreWriter::closeBlock(const Block& block) {
  blockOpen_ = false;
  // Copied out because a trial pass may empty the block before openBlock or finishPiece asks for
  // its sign.
  blockEnd_ = block.endSign;
  firstBlock_ = false;
}

void ScoreWriter::finishPiece() {
  interpreter_.interpretTail(score_->tail);
  endSign_ = blockEnd_;
  bars_.finish();
  endPiece();
}

void ScoreWriter::writeTitleLine() {
  const Ensemble& ensemble = state_.ensemble;
  const PageTop top{pageLayout().topGlue, pageSetting_.fills && state_.page.mayFill,
                    ensemble.separatorsUpTo(std::max(ensemble.staffCount() - 1, 0))};
  writeTitles(state_.title, top, document_, console_);
}

void ScoreWriter::writeBar(Block& block, int index) {
  // Asked before barCount_ goes up, while it is still the index of this bar. For a system that
  // starts at bar 4 the comparison is 4 == 4; after the increment it would fail.
  const bool startsSystem = nextBarStartsSystem();
  ++barCount_;
  place_ = {startsSystem, 0};
  BarOpening opening = writeBarPrologue(block, index, startsSystem);
  if (startsSystem) {
    startSystem(block, index, opening);
  } else {
    writeChangesInSystem(block, index, opening);
  }
  if (leftRepeatAtSystemStart_) {
    document_->line("\\advance\\barno-1\\leftrepeat");
    leftRepeatAtSystemStart_ = false;
  }
  if (state_.page.equalSystems && startsSystem) {
    if (systemsOnPage_ == 1) {
      document_->line("\\starteq%");
    } else if (pageLayout().systemCount == systemsOnPage_ + 1) {
      document_->line("\\endeq%");
    }
  }
  BarLayout& bar = *bar_;
  // Fills the bar that bars_.write and midi_ then read, so it has to come first.
  layOutBar(block, index, beats_, metrics_.law, console_, bar, *barRoom_);
  previousEnd_ = bars_.write(bar, place_, metrics_, account_.totals);
  if (block.isMultibarRest(index) && state_.box.phase != BoxState::Phase::none) {
    boxMultibarBars_ += block.multibarRest->count;
    ++boxMultibarRests_;
  }
  midi_->addBar(bar);
  writeBarEndSpace(block, index);
  // Reset first, so that a bar without segments leaves none instead of the previous bar's.
  lastSegment_.reset();
  if (!bar.segments.empty()) lastSegment_ = bar.segments.back();
}

/// An "X" space before "/" or "|" is a hard space after the bar.
void ScoreWriter::writeBarEndSpace(const Block& block, int index) {
  float space = 0;
  for (const Voice& voice : block.voices) {
    const int end = std::min(voice.barEnd(index), countOf(voice.notes));
    if (end <= voice.barStart(index)) continue;
    // The widest request among the voices wins: 3 and 5 give 5. A voice without a note in this bar
    // asks for nothing.
    space = std::max(space, voice.notes[end - 1].spacing.spaceAfter.value_or(0));
  }
  if (space <= 0) return;
  document_->line("\\hardspace{", fixed(space, 5, 1), "pt}%");
  account_.totals.fixedPoints -= space;
}

// Null if the voice does not exist or has no note in this bar. The pointer leads into the voice's
// vector and must not be kept once takeOutWrittenNotes has replaced it.
Note* ScoreWriter::firstNote(Block& block, int voice, int index) {
  if (voice >= countOf(block.voices)) return nullptr;
  Voice& line = block.voices[voice];
  const int first = line.barStart(index);
  return first < line.barEnd(index) && first < countOf(line.notes) ? &line.notes[first] : nullptr;
}

void ScoreWriter::shiftMultibarRest(const Block& block, int index) {
  // The shift grows with the music size: 20 gives -4, 16 gives -3.2.
  constexpr float kShiftPerPoint = -0.2F;
  if (block.isMultibarRest(index))
    place_.multibarRestShift = kShiftPerPoint * static_cast<float>(line_.musicSize);
}

}  // namespace kwt
