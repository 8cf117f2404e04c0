#include <string_view>

#include "score/figure_drops.h"
#include "score/score_writer.h"
#include "support/number_format.h"

// The end of the piece: the last system is settled, and the closing bar line and page end are written.

namespace kwt {
namespace {

/// A heavy double bar cannot close the piece, which then ends as if no sign were given. The warning lists
/// the signs that can, and after the colon the one that was met.
constexpr std::string_view kHeavyClosingBarWarning = R"(R? , ? not "d","r",or"b","z"; rptfq2:D)";

/// The last bar line, in the form of the sign that ended the last block.
std::string_view closingBarText(EndSign sign) {
  switch (sign) {
    case EndSign::rightRepeat:
      return "\\setrightrepeat\\endpiece";
    case EndSign::doubleBar:
      return "\\setdoublebar\\endpiece";
    case EndSign::singleBar:
      return "\\endpiece";
    case EndSign::invisibleBar:
      return "\\setzalaligne\\Endpiece";
    case EndSign::none:
    case EndSign::finalBar:
      break;
  }
  return "\\Endpiece";
}

}  // namespace

void ScoreWriter::endPiece() {
  const FigureDrops drops = account_.totals.figureDrops;
  if (system_ >= 0) {
    const float pointsPerSkip = spacingValue(systemLayout(system_), systemIndent_, line_, account_.totals);
    record_->settled.push_back({systemCount() - 1, pointsPerSkip});
    if (document_->keepsText()) settleSystem(pointsPerSkip, account_, document_);
  }
  if (!document_->keepsText()) return;
  if (voltaOpen_) document_->line("\\endvoltabox");
  writeFinalBar();
  if (pageSetting_.fills) {
    document_->line("\\vfill\\eject\\endmuflex");
  } else {
    if (const std::optional<PageOptions::ExtraSpace>& extra = state_.page.extraSpace)
      writeExtraSpace(extra->before);
    document_->line("\\vskip", bottomGlueText(pageLayout().topGlue), "\\Interligne\\eject\\endmuflex");
  }
  document_->line("\\bye");
  if (layout_->hasFigures) addFigureDrops(drops, true, document_);
}

void ScoreWriter::writeFinalBar() {
  // Only an open box has groups left to close: a request that never opened has none, and a movement change
  // has already closed its box.
  const BoxState::Phase phase = state_.box.phase;
  const bool boxOpen = phase == BoxState::Phase::shortOpen || phase == BoxState::Phase::codaOpen;
  if (endSign_ == EndSign::finalBar) {
    const std::string warning = concat(' ', kHeavyClosingBarWarning);
    console_->print().print(warning).log(warning);
  }
  document_->line(closingBarText(endSign_), boxOpen ? "}}%" : "%");
}

}  // namespace kwt
