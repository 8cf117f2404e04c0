#include <cmath>
#include <cstdlib>

#include "score/figure_drops.h"
#include "score/lay_out_bar.h"
#include "score/score_writer.h"
#include "support/number_format.h"
#include "support/numeric.h"
#include "tex/key_text.h"

// Where a system starts: the system before is closed and its spacing settled, and the line or page break is
// written with whatever changes at it.

namespace kwt {
namespace {

using Phase = BoxState::Phase;

constexpr float kBeamSlopeFactor = 2.98156F;  // with the music size, the line width and the skips of a system
constexpr float kTightStaffFactor = 0.95F;

/// Where the next stop of a slur `id` on the top staff stands: the first that is still to be written, the
/// staff's first voice before its second. A stop on a rest has no level; the search ends there all the same.
std::optional<Level> stopLevelOf(const Block& block, int index, char id) {
  const int top = countOf(block.staves) - 1;
  for (const Voice& line : block.voices) {
    if (line.staff != top) continue;
    for (int note = line.barStart(index); note < countOf(line.notes); ++note) {
      for (const SlurMark& mark : line.notes[note].slurs) {
        if (!mark.isStart && mark.id == id) return mark.level;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::string extraSpaceText(float space) {
  constexpr float kTen = 9.95F;
  const int width = space > kTen ? 4 : space > 0 ? 3 : space > -kTen ? 4 : 5;
  return fixed(space, width, 1);
}

std::string bottomGlueText(float topGlue) {
  constexpr float kTen = 9.95F;
  const float glue = topGlue * kBottomGlueWeight / kTopGlueWeight;
  return fixed(glue, glue < kTen ? 3 : 4, 1);
}

void ScoreWriter::startSystem(Block& block, int index, BarOpening& opening) {
  const bool splitsSlurs =
      state_.page.splitSlurs && slurs_.style() == SlurStyle::postScript && document_->keepsText();
  if (splitsSlurs) slurs_.endBeforeLineBreak(state_.ensemble, document_);
  ++systemsStarted_;
  shiftMultibarRest(block, index);
  const FigureDrops previousDrops = account_.totals.figureDrops;
  if (systemsStarted_ > 1) closeSystem();
  if (layout_->hasFigures) document_->line("\\fixdrop%");
  ++systemsOnPage_;
  readSystem();
  const std::optional<SlurWriter::HighSlur> highSlur = slurs_.takeHighSlur();
  if (systemsStarted_ > 1) {
    if (layout_->hasFigures) addFigureDrops(previousDrops, false, document_);
    raiseBarNumber(block, index, highSlur);
    if (movementPending()) changeMovement(opening);
    writeLineBreak(block, index, opening);
    if (barNumberRaised_) {
      barNumberRaised_ = false;
      document_->line("\\def\\raisebarno{", barNumberBase_, ".5\\internote}%");
    }
    state_.movement.pending.reset();
  }
  if (state_.movement.continuesBarNumbers) {
    document_->line("\\startbarno1");
    state_.movement.continuesBarNumbers = false;
  }
  if (systemsOnPage_ == pageLayout().systemCount) {
    systemsOnPage_ = 0;
    if (state_.box.phase == Phase::shortOpen) boxEndsWithPage_ = true;
  }
  if (splitsSlurs) slurs_.resumeAfterLineBreak(state_.ensemble, document_);
}

void ScoreWriter::closeSystem() {
  const float pointsPerSkip = spacingValue(systemLayout(system_), systemIndent_, line_, account_.totals);
  record_->settled.push_back({systemsStarted_ - 2, pointsPerSkip});
  settleSystem(pointsPerSkip, account_, document_);
}

void ScoreWriter::readSystem() {
  system_ = systemsStarted_ - 1;
  const SystemLayout& system = systemLayout(system_);
  const bool isFirst = systemsStarted_ == 1;
  systemIndent_ = isFirst ? score_->header.indent : system.indent;
  metrics_.isFirst = isFirst;
  metrics_.law = {system.exponent, system.exponentScale};
  metrics_.indent = systemIndent_;
  metrics_.slopeScale =
      static_cast<float>(line_.musicSize) * (kBeamSlopeFactor / line_.lineWidth) * system.noteSkips;
}

/// The bar number stands over the top staff; an up slur there that runs on from the last system lifts it.
void ScoreWriter::raiseBarNumber(const Block& block, int index,
                                 std::optional<SlurWriter::HighSlur> highSlur) {
  const int digits = truncated(std::log10(static_cast<float>(shownBarNumber()) + 0.01F)) + 1;
  barNumberRaise_ = 0;
  if (highSlur && digits >= std::abs(state_.key.signature) && highSlur->level >= 1 && !block.staves.empty()) {
    Level level = highSlur->level;
    if (const std::optional<Level> stop = stopLevelOf(block, index, highSlur->id))
      level = std::max(level, *stop);
    // The clef regions are still those of the bar before (the bar's own come when its notes are taken up),
    // so the middle line is the one in force at its start; in a block's first bar, at the block's start.
    float lastBarStart = 0;
    for (int bar = 0; bar + 1 < index; ++bar) lastBarStart += static_cast<float>(block.barLengths[bar]);
    const Level middle = middleLineAt(block.staves.back(), lastBarStart);
    if (middle + barNumberBase_ - level < 0) barNumberRaise_ = level - middle - barNumberBase_ - 1;
    if (barNumberRaise_ >= 1) {
      barNumberRaised_ = true;
      document_->line("\\def\\raisebarno{", barNumberBase_ + barNumberRaise_, ".5\\internote}%");
    }
  }
  metrics_.barNumberHeight = barNumberBase_ + barNumberRaise_;
}

void ScoreWriter::writeLineBreak(const Block& block, int index, BarOpening& opening) {
  const Phase phase = state_.box.phase;
  if (systemsOnPage_ == 1) {
    changePage(block, index, opening);
  } else if (opening.keyChange) {
    writeKeyChangeAtSystemStart();
  } else if (state_.meter.changePending || (phase != Phase::none && phase != Phase::codaClosedByMovement)) {
    // A box opens or closes here; a meter change then waits for the next bar line.
    if (phase != Phase::none) {
      changeBoxAtSystemStart();
    } else {
      writeMeterChangeAtSystemStart(block, index);
    }
  } else if (phase == Phase::codaClosedByMovement) {
    state_.box.phase = Phase::none;
  } else {
    document_->line("\\alaligne");
  }
}

void ScoreWriter::writeKeyChangeAtSystemStart() {
  document_->line(keyAtBarLine());
  writeInstrumentKeys();
  document_->line("\\advance\\barno-1%");
  const bool withMeter = state_.meter.changePending;
  if (withMeter) {
    takeMeterChange();
    writeMeter();
  }
  writeIgnoreNaturals();
  document_->line("\\xchangecontext\\addspace{-\\afterruleskip}\\zstoppiece\\KWTbarnotrue\\contpiece%");
  if (!withMeter) return;
  document_->line("\\addspace{-\\afterruleskip}%");
  writeMeter();
  writeIgnoreNaturals();
  document_->line("\\zchangecontext");
}

void ScoreWriter::writeMeterChangeAtSystemStart(const Block& block, int index) {
  takeMeterChange();
  writeMeter();
  if (state_.meter.printed.denominator < 1) {
    document_->line("\\alaligne");
    return;
  }
  document_->line("\\let\\bnat\\barnoadd\\def\\barnoadd{\\empty}%");
  document_->line("\\xchangecontext\\addspace{-\\afterruleskip}\\zalaligne\\let\\barnoadd\\bnat");
  writeMeter();
  document_->line("\\addspace{-\\afterruleskip}\\zchangecontext");
  shiftMultibarRest(block, index);
}

void ScoreWriter::changePage(const Block& block, int index, const BarOpening& opening) {
  if (state_.meter.changePending) {
    // The old page ends with the new meter; the change stays pending for the new page.
    beats_ = beatGroupingOf(state_.meter.meter);
    writeMeter();
  }
  const bool boxEnded = endPage(opening);
  writePageBottom();
  openPage(block, index, boxEnded);
}

bool ScoreWriter::endPage(const BarOpening& opening) {
  const Phase phase = state_.box.phase;
  const bool closesBox = boxEndsWithPage_ && (phase == Phase::shortOpen || phase == Phase::codaOpen);
  const std::vector<InstrumentKey> instrumentKeys = state_.key.instrumentKeys;
  if (opening.keyChange) {
    document_->line(keyAtBarLine());
    writeInstrumentKeys();
    writeIgnoreNaturals();
    document_->line("\\zchangecontext\\addspace{-\\afterruleskip}\\zstoppiece\\KWTbarnotrue%");
  } else if (state_.meter.changePending) {
    document_->line("\\xchangecontext\\addspace{-\\afterruleskip}\\let\\bnat\\barnoadd%");
    document_->line("\\def\\barnoadd{\\let\\barnoadd\\bnat}\\zstoppiece%");
  } else if (closesBox) {
    document_->line("\\endpiece}}\\advance\\barno", barsInBox());
    return true;
  } else if (!(boxEndsWithPage_ && phase == Phase::codaClosedByMovement)) {
    document_->line("\\stoppiece%");
  }
  // A box that holds the page's last system ends with the page, after the change that ends its line. What
  // was set inside the box ends with it, so the new key is set again for the new page.
  if (closesBox) {
    document_->line("}}\\advance\\barno", barsInBox());
    if (opening.keyChange) {
      if (!state_.key.instrumentsOnly) document_->line(signatureText(state_.key.signature));
      for (const InstrumentKey& key : instrumentKeys) document_->line(setSignLine(key));
    }
  }
  return closesBox;
}

void ScoreWriter::writePageBottom() {
  BoxState& box = state_.box;
  const bool closedCoda = boxEndsWithPage_ && box.phase == Phase::codaClosedByMovement;
  if (pageSetting_.fills) {
    if (!closedCoda) document_->line("\\vfill\\eject%");
    if (closedCoda || (boxEndsWithPage_ && box.phase == Phase::shortOpen)) {
      if (!closedCoda) document_->line("\\makeatletter\\fil@begin\\makeatother");
      boxEndsWithPage_ = false;
      box.phase = Phase::none;
    }
    return;
  }
  std::optional<PageOptions::ExtraSpace>& extra = state_.page.extraSpace;
  if (extra) writeExtraSpace(extra->before);
  document_->line("\\vskip", bottomGlueText(pageLayout().topGlue), "\\Interligne\\eject%");
  if (extra) {
    writeExtraSpace(extra->after);
    extra.reset();
  }
}

void ScoreWriter::writeExtraSpace(float steps) {
  constexpr float kNoSpace = 1e-6F;  // an amount this small is taken for none
  if (std::abs(steps) > kNoSpace) document_->line("\\null\\vskip", extraSpaceText(steps), "\\Internote%");
}

void ScoreWriter::openPage(const Block& block, int index, bool boxEnded) {
  ++page_;
  pageSetting_ = pageSettingOf(pageLayout().staffDistance, state_.page.mayFill);
  float distance = pageSetting_.staffDistance;
  if (std::optional<float>& factor = state_.page.nextStaffFactor) {
    distance = distance * *factor / state_.page.staffFactor;
    factor.reset();
  }
  const int width = distance < 9.95F ? 3 : distance < 99.95F ? 4 : 5;
  if (score_->settings.tightStaves) distance *= kTightStaffFactor;
  metrics_.staffDistance = distance;
  document_->line("\\interstaff{", fixed(distance, width, 1), "}\\contpiece");
  // A box that the old page has closed is not closed again at the next system start. The new page's first
  // line begins here, before a meter change is shown on it.
  const Phase phase = state_.box.phase;
  if (boxEndsWithPage_ && (phase == Phase::codaOpen || (phase == Phase::shortOpen && boxEnded))) {
    state_.box.phase = Phase::none;
    boxEndsWithPage_ = false;
    document_->line("\\makeatletter\\fil@begin\\makeatother");
  }
  if (state_.meter.changePending) {
    takeMeterChange();
    writeMeter();
    if (state_.meter.printed.denominator >= 1) {
      document_->line("\\newtimes2%");
      shiftMultibarRest(block, index);
    }
  }
  writeTitleLine();
  if (state_.page.slurHeader) document_->line("\\special{header=psslurs.pro}%");
}

}  // namespace kwt
