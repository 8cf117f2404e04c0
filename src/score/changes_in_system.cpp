#include "score/score_writer.h"
#include "support/number_format.h"
#include "tex/key_text.h"
#include "tex/meter_text.h"

// The bar line of a bar inside a system, with the key, meter or coda that starts at it.

namespace kwt {

void ScoreWriter::writeChangesInSystem(const Block& block, int index, const BarOpening& opening) {
  if (opening.keyChange) {
    writeKeyChangeInSystem(block, index);
  } else if (state_.box.phase == BoxState::Phase::codaRequested) {
    openCodaInSystem();
  } else if (state_.meter.changePending) {
    takeMeterChange();
    if (movementPending()) return;  // the movement break prints the meter
    writeMeter();
    if (state_.meter.printed.denominator >= 1) {
      document_->line("\\newtimes0%");
      shiftMultibarRest(block, index);
    } else {
      document_->line("\\xbar");
    }
  } else {
    document_->line("\\xbar");
  }
}

void ScoreWriter::writeKeyChangeInSystem(const Block& block, int index) {
  if (state_.meter.changePending) {
    takeMeterChange();
    writeMeter();
    if (!state_.key.instrumentsOnly) document_->line(signatureText(state_.key.signature));
    writeInstrumentKeys();
    writeIgnoreNaturals();
    document_->line("\\xchangecontext%");
  } else {
    document_->line(keyAtBarLine());
    writeInstrumentKeys();
    writeIgnoreNaturals();
    document_->line("\\zchangecontext\\addspace{-.5\\afterruleskip}%");
  }
  shiftMultibarRest(block, index);
}

void ScoreWriter::openCodaInSystem() {
  BoxState& box = state_.box;
  if (box.codaJoinsShortBox) document_->line("\\endpiece}\\advance\\barno", barsInBox());
  if (box.hideCodaNumber) {
    document_->line("\\nobarno");
    box.hideCodaNumber = false;
  }
  enterCodaBox();
}

/// A coda shares the line of the short system whose box is still open. Otherwise (a system start or a page
/// end has closed that box, or it never opened) it gets a box of its own at the right margin, so that the
/// groups its end closes are its own.
void ScoreWriter::enterCodaBox() {
  BoxState& box = state_.box;
  if (box.codaJoinsShortBox) {
    document_->line("\\hfill\\vbox{\\hsize=", fixed(box.codaWidth, 3, 2), "\\hsize%");
  } else {
    openBoxOnNewLine("\\hbox to\\hsize{\\hfill\\vbox{\\hsize=", box.codaWidth);
  }
  document_->line("\\contpiece");
  document_->line("\\makeatletter\\fil@begin\\makeatother");
  box.phase = BoxState::Phase::codaOpen;
}

void ScoreWriter::openBoxOnNewLine(std::string_view opening, float width) {
  document_->line("\\stoppiece\\parindent 0pt");
  document_->line("\\vskip\\parskip");
  document_->line(opening, fixed(width, 3, 2), "\\hsize%");
  boxFirstBar_ = barCount_;
  boxMultibarBars_ = 0;
  boxMultibarRests_ = 0;
}

/// The bars set inside the open box, each multibar rest counted by the bars it stands for.
int ScoreWriter::barsInBox() const {
  return barCount_ + boxMultibarBars_ - boxFirstBar_ - boxMultibarRests_;
}

/// From here on the bars are beamed by the new meter.
void ScoreWriter::takeMeterChange() {
  beats_ = beatGroupingOf(state_.meter.meter);
  state_.meter.changePending = false;
}

void ScoreWriter::writeMeter() {
  if (const std::optional<std::string> meter = meterLine(state_.meter.printed)) document_->line(*meter);
}

void ScoreWriter::writeInstrumentKeys() {
  for (const InstrumentKey& key : state_.key.instrumentKeys) document_->line(setSignLine(key));
  state_.key.instrumentKeys.clear();
}

void ScoreWriter::writeIgnoreNaturals() {
  if (state_.key.ignoreNaturals) document_->line("\\ignorenats%");
}

std::string ScoreWriter::keyAtBarLine() const {
  return concat("\\xbar\\addspace{-\\afterruleskip}",
                state_.key.instrumentsOnly ? "%" : signatureText(state_.key.signature));
}

}  // namespace kwt
