#include "score/writing_pass.h"

#include <algorithm>
#include <cmath>

#include "score/figure_drops.h"
#include "score/lay_out_bar.h"
#include "score/score_writer.h"
#include "score/titles.h"
#include "support/number_format.h"
#include "support/numeric.h"

namespace kwt {

std::vector<float> writeScore(const Score& score, const Layout& layout, const std::string& jobName,
                              TexDocument& document, MidiScore& midi, Console& console, bool verbose) {
  return ScoreWriter(score, layout, jobName, document, midi, console, verbose).write();
}

std::vector<float> rateSystems(const Score& score, const Layout& layout, Console& console) {
  TexDocument document(false);
  MidiScore midi(score, console, false);
  return writeScore(score, layout, "", document, midi, console, false);
}

ScoreWriter::ScoreWriter(const Score& score, const Layout& layout, std::string jobName, TexDocument& document,
                         MidiScore& midi, Console& console, bool verbose)
    : score_(score),
      layout_(layout),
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
      beats_(beatGroupingOf(state_.meter.meter)),
      spacings_(layout.systems.size()) {}

std::vector<float> ScoreWriter::write() {
  start();
  EndSign blockEnd = EndSign::none;
  for (const ScannedBlock& scanned : score_.blocks) {
    Block& block = interpreter_.interpret(scanned);
    endSign_ = blockEnd;
    writeBlock(block);
    blockEnd = block.endSign;
  }
  interpreter_.interpretTail(score_.tail);
  endSign_ = blockEnd;
  bars_.finish();
  endPiece();
  return spacings_;
}

void ScoreWriter::start() {
  constexpr int kRaisedBarNumberKey = 3;
  midi_.start();
  pageSetting_ = pageSettingOf(pageLayout().staffDistance, !score_.settings.neverFillFirstPage);
  metrics_.headWidth = layout_.headWidth;
  metrics_.barSkip = layout_.barSkip;
  metrics_.staffDistance = pageSetting_.staffDistance;
  if (layout_.hasFigures) startFigureDrops(document_);
  if (score_.header.pickupBeats > 0 && !score_.settings.dropsPickup) barNumberOffset_ = -1;
  if (layout_.key == kRaisedBarNumberKey && score_.header.topClefIsLetterT) ++barNumberBase_;
  metrics_.barNumberHeight = barNumberBase_;
  writePreamble(jobName_, score_, layout_, pageSetting_, document_);
  writeOpeningLines();
  if (verbose_) console_.startProgress();
}

void ScoreWriter::writeOpeningLines() {
  constexpr int kSmallMusic = 16;
  const bool small = score_.settings.musicSize == kSmallMusic;
  if (layout_.hasFigures && small) document_.line("\\def\\figfont{\\eightrm}%");
  if (score_.settings.hasSlashedFigures)
    document_.line("\\font\\ligfont=cmrj at ", small ? "8" : "10", "pt%");
  if (score_.header.pickupLength != 0 && !score_.settings.dropsPickup)
    document_.line("\\advance\\barno by -1");
}

const PageLayout& ScoreWriter::pageLayout() const {
  // The layout plans every page that a system starts on; past its last the last one holds.
  const int last = countOf(layout_.pages) - 1;
  return layout_.pages[std::clamp(page_, 0, std::max(last, 0))];
}

void ScoreWriter::writeBlock(Block& block) {
  midi_.startBlock(block);
  bars_.startBlock(block);
  if (barCount_ == 0) {
    writeTitleLine();
    if (state_.page.slurHeader) document_.line("\\special{header=psslurs.pro}%");
  }
  for (int index = 0; index < block.barCount(); ++index) writeBar(block, index);
  firstBlock_ = false;
}

void ScoreWriter::writeTitleLine() {
  const Ensemble& ensemble = state_.ensemble;
  const PageTop top{pageLayout().topGlue, pageSetting_.fills && state_.page.mayFill,
                    ensemble.separatorsUpTo(std::max(ensemble.staffCount() - 1, 0))};
  writeTitles(state_.title, top, document_, console_);
}

void ScoreWriter::writeBar(Block& block, int index) {
  ++barCount_;
  const bool startsSystem = systemsStarted_ < countOf(layout_.systems) &&
                            barCount_ - 1 == layout_.systems[systemsStarted_].firstBar;
  place_ = {startsSystem, 0};
  BarOpening opening = writeBarPrologue(block, index, startsSystem);
  if (startsSystem) {
    startSystem(block, index, opening);
  } else {
    writeChangesInSystem(block, index, opening);
  }
  if (leftRepeatAtSystemStart_) {
    document_.line("\\advance\\barno-1\\leftrepeat");
    leftRepeatAtSystemStart_ = false;
  }
  if (state_.page.equalSystems && startsSystem) {
    if (systemsOnPage_ == 1) {
      document_.line("\\starteq%");
    } else if (pageLayout().systemCount == systemsOnPage_ + 1) {
      document_.line("\\endeq%");
    }
  }
  layOutBar(block, index, beats_, metrics_.law, console_, bar_);
  previousEnd_ = bars_.write(bar_, place_, metrics_, account_.totals);
  if (block.isMultibarRest(index) && state_.box.phase != BoxState::Phase::none) {
    boxMultibarBars_ += block.multibarRest->count;
    ++boxMultibarRests_;
  }
  midi_.addBar(bar_);
  writeBarEndSpace(block, index);
}

/// An "X" space before "/" or "|" is a hard space after the bar.
void ScoreWriter::writeBarEndSpace(const Block& block, int index) {
  float space = 0;
  for (const Voice& voice : block.voices) {
    const int end = std::min(voice.barEnd(index), countOf(voice.notes));
    if (end <= voice.barStart(index)) continue;
    space = std::max(space, voice.notes[end - 1].spacing.spaceAfter.value_or(0));
  }
  if (space <= 0) return;
  document_.line("\\hardspace{", fixed(space, 5, 1), "pt}%");
  account_.totals.fixedPoints -= space;
}

Note* ScoreWriter::firstNote(Block& block, int voice, int index) {
  if (voice >= countOf(block.voices)) return nullptr;
  Voice& line = block.voices[voice];
  const int first = line.barStart(index);
  return first < line.barEnd(index) && first < countOf(line.notes) ? &line.notes[first] : nullptr;
}

void ScoreWriter::shiftMultibarRest(const Block& block, int index) {
  constexpr float kShiftPerPoint = -0.2F;
  if (block.isMultibarRest(index))
    place_.multibarRestShift = kShiftPerPoint * static_cast<float>(line_.musicSize);
}

}  // namespace kwt
