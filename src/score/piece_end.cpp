#include <cmath>

#include "score/figure_drops.h"
#include "score/score_writer.h"
#include "support/number_format.h"

// The end of the piece: the last system is settled, and the closing bar line and page end are written.

namespace kwt {

void ScoreWriter::endPiece() {
  const FigureDrops drops = account_.totals.figureDrops;
  if (system_ != nullptr) {
    const float pointsPerSkip = spacingValue(*system_, systemIndent_, line_, account_.totals);
    spacings_.back() = pointsPerSkip;
    if (document_.keepsText()) settleSystem(pointsPerSkip, account_, document_);
  }
  if (!document_.keepsText()) return;
  if (voltaOpen_) document_.line("\\endvoltabox");
  writeFinalBar();
  if (pageSetting_.fills) {
    document_.line("\\vfill\\eject\\endmuflex");
  } else {
    const std::optional<PageOptions::ExtraSpace>& extra = state_.page.extraSpace;
    constexpr float kNoSpace = 1e-6F;
    if (extra && std::abs(extra->before) > kNoSpace)
      document_.line("\\null\\vskip", extraSpaceText(extra->before), "\\Internote%");
    document_.line("\\vskip", bottomGlueText(pageLayout().topGlue), "\\Interligne\\eject\\endmuflex");
  }
  document_.line("\\bye");
  if (layout_.hasFigures) addFigureDrops(drops, true, document_);
}

void ScoreWriter::writeFinalBar() {
  // Only an open box has groups left to close: a request that never opened has none, and a movement change
  // has already closed its box.
  const BoxState::Phase phase = state_.box.phase;
  const bool boxOpen = phase == BoxState::Phase::shortOpen || phase == BoxState::Phase::codaOpen;
  const std::string_view suffix = boxOpen ? "}}%" : "%";
  switch (endSign_) {
    case EndSign::none:
      document_.line("\\Endpiece", suffix);
      break;
    case EndSign::rightRepeat:
      document_.line("\\setrightrepeat\\endpiece", suffix);
      break;
    case EndSign::doubleBar:
      document_.line("\\setdoublebar\\endpiece", suffix);
      break;
    case EndSign::singleBar:
      document_.line("\\endpiece", suffix);
      break;
    case EndSign::invisibleBar:
      document_.line("\\setzalaligne\\Endpiece", suffix);
      break;
    case EndSign::finalBar: {
      const std::string warning = concat(' ', R"(R? , ? not "d","r",or"b","z"; rptfq2:D)");
      console_.print().print(warning).log(warning);
      document_.line("\\Endpiece", suffix);
      break;
    }
  }
}

}  // namespace kwt
