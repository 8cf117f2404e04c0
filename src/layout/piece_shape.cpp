/*
 * Turns the header's counts and the user's forced breaks into runs of systems and pages. `shapeOf`
 * settles open counts first, because the checks compare against them, and only then closes both
 * lists with an entry just past the end. Code that walks neighbouring entries relies on those
 * closing entries, and on the checks having thrown for runs that cannot be filled.
 */
#include "layout/piece_shape.h"

#include <algorithm>
#include <array>

#include "support/errors.h"
#include "support/numeric.h"

namespace kwt {
namespace {

/// Systems on a page when the layout chooses the pages, by the staves of a system.
int systemsPerPage(int staffCount) {
  constexpr std::array<int, 8> kByStaves = {12, 12, 7, 5, 3, 2, 2, 2};
  // Systems of 8 or more staves go one to a page; a negative count is read as 0.
  return staffCount < countOf(kByStaves) ? kByStaves[std::max(staffCount, 0)] : 1;
}

/// With page count 0 the header's system count is the number of bars in a system.
void chooseCounts(PieceShape& shape, int barCount) {
  const int barsPerSystem = shape.systemCount;
  if (barsPerSystem == 0) throw FatalError("When npages=0, must set nsyst=bars/syst, not 0");
  if (barCount == 0) throw FatalError(Transcript().print().say("There are no bars in the input."));
  // Both divisions round up: 25 bars at 4 to a system make 24 / 4 + 1 = 7 systems, and with 3
  // staves, so 5 systems to a page, 6 / 5 + 1 = 2 pages. The staff count is that of the last run
  // of systems.
  shape.systemCount = (barCount - 1) / barsPerSystem + 1;
  shape.pageCount = (shape.systemCount - 1) / systemsPerPage(shape.systemStarts.back().staffCount) + 1;
}

void checkEnoughBars(const PieceShape& shape, int barCount) {
  if (barCount >= shape.systemCount) return;
  Transcript lines;
  lines.print().say("nsyst,ibarcnt:", shape.systemCount, barCount).say("There are more systems than bars.");
  lines.log(concat(" nsyst,ibarcnt:", padded(shape.systemCount, 5), padded(barCount, 5)));
  lines.log(" There are more systems than bars.");
  throw FatalError(lines);
}

/// Each forced line break must leave every system before it, and after it, at least one bar.
void checkLineBreaks(const std::vector<LineBreak>& breaks, const PieceShape& shape, int barCount) {
  int bar = 0;
  int system = 0;
  for (const LineBreak& lineBreak : breaks) {
    if (lineBreak.system >= shape.systemCount)
      throw InputError(lineBreak.position, "Forced line break at line num > nsyst!");
    // Both differences count from the previous break, or from the start of the piece: a first
    // break with `bar` 2 and `system` 3 leaves 2 bars for 3 systems and throws.
    if (lineBreak.bar - bar < lineBreak.system - system)
      throw InputError(lineBreak.position, "Forced line break leaves a system without a bar!");
    bar = lineBreak.bar;
    system = lineBreak.system;
  }
  if (!breaks.empty() && barCount - bar < shape.systemCount - system)
    throw InputError(breaks.back().position, "Forced line break leaves a system without a bar!");
}

/// Each run of pages between forced page breaks must have a system for every page.
void checkPageBreaks(const std::vector<LineBreak>& breaks, const PieceShape& shape) {
  int page = 0;
  int system = 0;
  const LineBreak* last = nullptr;
  for (const LineBreak& lineBreak : breaks) {
    if (!lineBreak.page) continue;
    if (*lineBreak.page <= page)
      throw InputError(lineBreak.position, "Forced page break numbers must increase!");
    if (*lineBreak.page >= shape.pageCount)
      throw InputError(lineBreak.position, "Forced page break at page num > npages!");
    if (lineBreak.system - system < *lineBreak.page - page)
      throw InputError(lineBreak.position, "Forced page break leaves a page without a system!");
    page = *lineBreak.page;
    system = lineBreak.system;
    last = &lineBreak;
  }
  // The pages after the last page break need a system each too. Without such a break this covers
  // the whole piece, and the error has no input position to point at.
  if (shape.systemCount - system >= shape.pageCount - page) return;
  if (last) throw InputError(last->position, "Forced page break leaves a page without a system!");
  throw FatalError(Transcript().report("npages > nsyst in input.  Please fix the input."));
}

}  // namespace

const SystemStart& PieceShape::startBefore(int system) const {
  // The closing entry's system is `systemCount`, which ends the scan, so `system` must be below
  // that.
  int run = 0;
  while (systemStarts[run + 1].system <= system) ++run;
  return systemStarts[run];
}

PieceShape shapeOf(const Score& score, int barCount) {
  const Settings& settings = score.settings;
  PieceShape shape{settings.systemCount, settings.pageCount};
  shape.systemStarts.push_back({0, 0, countOf(score.header.clefs), std::nullopt});
  for (const LineBreak& lineBreak : settings.lineBreaks)
    shape.systemStarts.push_back(
        {lineBreak.bar, lineBreak.system, lineBreak.staffCount, lineBreak.movementIndent});
  if (shape.pageCount == 0) chooseCounts(shape, barCount);
  checkEnoughBars(shape, barCount);
  checkLineBreaks(settings.lineBreaks, shape, barCount);
  checkPageBreaks(settings.lineBreaks, shape);

  // Added only after `chooseCounts`, which reads the last real run at the back of the list and may
  // still change `systemCount`.
  shape.systemStarts.push_back(
      {barCount, shape.systemCount, shape.systemStarts.back().staffCount, std::nullopt});
  shape.pageStarts.push_back({0, 0});
  for (const LineBreak& lineBreak : settings.lineBreaks) {
    if (lineBreak.page) shape.pageStarts.push_back({*lineBreak.page, lineBreak.system});
  }
  shape.pageStarts.push_back({shape.pageCount, shape.systemCount});
  return shape;
}

}  // namespace kwt
