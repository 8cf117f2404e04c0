/*
 * Scans the input and measures each bar as its block is scanned. `scanAndMeasure` hands
 * `scanScore` a callback, which shows the bar's number and then appends its width to one list for
 * the whole piece.
 */
#include "layout/measure.h"

#include "notation/scanner.h"
#include "support/numeric.h"

namespace kwt {
namespace {

/// The numbers that the progress line shows: a pickup is bar 0, and a multibar rest counts all its bars.
class BarProgress {
 public:
  BarProgress(Console& console, bool verbose) : console_(console), verbose_(verbose) {
    if (verbose_) console_.startProgress();
  }

  void startBlock(const ScannedBlock& block, const BlockRhythm& rhythm) {
    if (firstBlock_ && block.startsWithPickup) offset_ = 1;
    firstBlock_ = false;
    shown_ = verbose_ && !rhythm.optimise;
  }

  void showBar(int barsBefore, bool isMultibarRest, int multibarCount) {
    const int number = barsBefore + 1 - offset_;
    if (isMultibarRest) {
      if (shown_) console_.showMultibarRest(number, multibarCount);
      // The offset moves even when nothing is shown, so that later numbers stay right: a rest of 4
      // shown as bar 1 makes the offset -3, and the next bar is 1 + 1 + 3 = 5.
      offset_ -= multibarCount - 1;
    } else if (shown_) {
      console_.showBar(number);
    }
  }

 private:
  Console& console_;
  bool verbose_;
  bool shown_ = false;
  bool firstBlock_ = true;
  int offset_ = 0;
};

}  // namespace

MeasuredScore scanAndMeasure(Source& source, Console& console, bool verbose) {
  MeasuredScore measured;
  BarProgress progress(console, verbose);
  MeasuringRoom room;
  const auto measureBlock = [&](const ScannedBlock& block, const BlockRhythm& rhythm) {
    progress.startBlock(block, rhythm);
    for (int bar = 0; bar < countOf(block.barLengths); ++bar) {
      const std::optional<MultibarRest>& rest = block.multibarRest;
      // Must come before the append below, since the size of the list serves as the count of bars
      // before this one.
      progress.showBar(countOf(measured.bars), rest && rest->bar == bar, rest ? rest->count : 0);

      BarWidth& width = measured.bars.emplace_back(measureBar(rhythm, bar, block.barLengths[bar], room));
      if (bar < countOf(rhythm.bars)) width.extras = rhythm.bars[bar];
      width.barSkip = rhythm.barSkip;
    }
  };
  measured.score = scanScore(source, console, measureBlock);
  return measured;
}

}  // namespace kwt
