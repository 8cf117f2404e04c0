/*
 * Writes the TeX that ends one movement and begins the next, and the TeX that opens and closes
 * narrow boxes, both steered by the box phase. changeMovement closes an open box itself and
 * records that in the phase; changeBoxAtSystemStart moves the phase on, opening a requested box or
 * closing an open one. The bar count at the box's opening and the multibar rest counters are
 * shared with the box helpers of the class.
 */
#include "score/score_writer.h"
#include "support/number_format.h"
#include "support/numeric.h"
#include "tex/arguments.h"
#include "tex/key_text.h"

// A movement ends the piece so far and starts another at a system start. A short system or a coda is set in
// a box narrower than the line: the piece stops, a box of the wanted width opens and the piece goes on inside
// it, and at the box's end the bar count is advanced by the bars set inside.

namespace kwt {
namespace {

using Phase = BoxState::Phase;

/// The sign that ends a movement, by its place in "Ddrbz".
int endTypeOf(EndSign sign) {
  switch (sign) {
    case EndSign::none:
    case EndSign::finalBar:
      return 0;
    case EndSign::doubleBar:
      return 1;
    case EndSign::rightRepeat:
      return 2;
    case EndSign::singleBar:
      return 3;
    case EndSign::invisibleBar:
      return 4;
  }
  return 0;
}

}  // namespace

void ScoreWriter::changeMovement(BarOpening& opening) {
  const MovementBreak movement = *state_.movement.pending;
  BoxState& box = state_.box;
  // Takes the stored sign and resets it, so that it ends one movement only. A double bar or right
  // repeat in the opening overrides it.
  int endType = endTypeOf(std::exchange(endSign_, EndSign::none));
  if (opening.signs.doubleBar) {
    endType = 1;
  } else if (opening.signs.rightRepeat) {
    endType = 2;
  }
  if (state_.movement.continuesBarNumbers) document_->line("\\advance\\barno1\\global\\startbarno\\barno%");
  const int instruments = countOf(state_.ensemble.instruments);
  const std::string movementLine =
      concat("\\newmovement", argument(movement.gap), endType, argument(instruments), '%');
  // A coda box is closed before the movement line, a short box after it.
  if (box.phase == Phase::codaOpen) document_->line("\\Endpiece}}%");
  document_->line(movementLine);

  if (box.phase == Phase::shortOpen) {
    document_->line("\\stoppiece}}%");
    box.phase = Phase::shortClosedByMovement;
  } else if (box.phase == Phase::codaOpen) {
    document_->line("\\let\\stoppiece\\holdstop%");
    if (movement.gap >= 1) document_->line("\\vskip", movement.gap, "\\internote%");
    box.phase = Phase::codaClosedByMovement;
  }
  const bool boxClosed =
      box.phase == Phase::shortClosedByMovement || box.phase == Phase::codaClosedByMovement;
  if (boxClosed && !state_.movement.keepsNames) {
    for (int number = 1; number <= instruments; ++number)
      document_->line("\\setname", argument(number), "{}%");
  }
  state_.movement.keepsNames = false;

  // Printed even when no change is pending: writeChangesInSystem may already have taken the change
  // and left its printing to the movement break. Taking it again just regroups the beats by the
  // same meter.
  writeMeter();
  takeMeterChange();
  if (opening.keyChange) {
    // Cleared in the caller's opening, because the new key is written here.
    opening.keyChange = false;
    const int key = state_.key.signature;
    if (!state_.key.instrumentsOnly)
      document_->line("\\generalsignature{", key < 1 ? padded(key, 2) : concat(key), "}%");
    writeInstrumentKeys();
  }
  if (movement.indent) {
    constexpr float kRounding = 0.1F;
    document_->line("\\parindent ", truncated(*movement.indent * line_.lineWidth + kRounding), "pt");
  }
  if (box.phase == Phase::codaClosedByMovement)
    document_->line(boxEndsWithPage_ ? "\\vfill\\eject" : "\\contpiece");
}

// A short box spans one system: the start that finds it requested opens it, and the next start
// closes it.
void ScoreWriter::changeBoxAtSystemStart() {
  BoxState& box = state_.box;
  const std::string_view continuation = "\\makeatletter\\fil@begin\\makeatother";
  switch (box.phase) {
    case Phase::shortRequested:
      openBoxOnNewLine("\\hbox to\\hsize{\\vbox{\\hsize=", box.shortWidth);
      document_->line("\\contpiece");
      document_->line(continuation);
      box.phase = Phase::shortOpen;
      break;
    case Phase::shortOpen:
      // With the box opened at bar count 10, now 14, and one multibar rest of 5 bars inside, the
      // advance is 14 + 5 - 10 - 1 = 8.
      document_->line("\\stoppiece}}\\advance\\barno", barsInBox());
      document_->line("\\contpiece");
      document_->line(continuation);
      box.phase = Phase::none;
      break;
    case Phase::codaRequested:
      // The single brace closes the inner \vbox and leaves the \hbox open, so that enterCodaBox
      // can set the coda beside the short system.
      if (box.codaJoinsShortBox)
        document_->line("\\endpiece}\\advance\\barno", barCount_ - boxFirstBar_, "\\startbarno\\barno%");
      enterCodaBox();
      break;
    case Phase::codaOpen:
      document_->line("\\endpiece}}\\advance\\barno", barsInBox());
      document_->line("\\contpiece");
      document_->line(continuation);
      // Zeroed only after barsInBox has read them for the advance above.
      boxMultibarBars_ = 0;
      boxMultibarRests_ = 0;
      box.phase = Phase::none;
      break;
    // The movement has already closed the braces, so what remains is to start the piece again,
    // with the bar number carried on only if numbering continues.
    case Phase::shortClosedByMovement:
      if (state_.movement.continuesBarNumbers)
        document_->line("\\advance\\barno", barCount_ - boxFirstBar_, "\\startbarno\\barno%");
      document_->line("\\startpiece\\addspace\\afterruleskip%");
      box.phase = Phase::none;
      break;
    case Phase::codaClosedByMovement:
    case Phase::none:
      break;
  }
}

}  // namespace kwt
