/*
 * Builds a layout from measured bars: the shape of the piece comes first, since pages and systems
 * are both laid out from it. Both public entries run the same steps and differ only in whether
 * systems already laid out are remembered.
 */
#include "layout/plan.h"

#include "layout/pages.h"
#include "layout/piece_shape.h"
#include "layout/systems.h"
#include "layout/written_form.h"
#include "support/numeric.h"

namespace kwt {

namespace {

Layout planWith(const MeasuredScore& measured, std::span<const int> barsPerSystem, Console& console,
                KnownSystems* known) {
  const Score& score = measured.score;
  const Settings& settings = score.settings;
  const PieceShape shape = shapeOf(score, countOf(measured.bars));
  Layout layout{
      .barSkip = settings.barSkip,
      .headWidth = static_cast<float>(settings.musicSize) * kHeadWidthPerPoint,
      .key = settings.keyAtStart(),
      .lineWidth = settings.page.width,
      .textHeight = settings.page.height,
      .horizontalOffset = settings.page.horizontalOffset,
      .verticalOffset = settings.page.verticalOffset,
      .hasFigures = settings.hasFigures,
  };
  layout.pages = layOutPages(score, shape);
  layout.systems = layOutSystems(measured, shape, barsPerSystem, console, known);
  // Comes last, when pages and systems have been worked out from the settings in `score`.
  roundConstantsAsWritten(layout);
  return layout;
}

}  // namespace

Layout planLayout(const MeasuredScore& measured, std::span<const int> barsPerSystem, Console& console) {
  return planWith(measured, barsPerSystem, console, nullptr);
}

Layout LayoutPlanner::plan(std::span<const int> barsPerSystem, Console& console) {
  // `known_` outlives the call, so a later plan can reuse the systems that earlier ones laid out.
  return planWith(measured_, barsPerSystem, console, &known_);
}

}  // namespace kwt
