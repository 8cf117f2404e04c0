#include "run/optimiser.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "layout/plan.h"
#include "score/system_rater.h"
#include "support/numeric.h"

namespace kwt {
namespace {

constexpr int kMostImprovements = 200;

/// One way to share the bars among the systems, and how it comes out.
struct Candidate {
  std::vector<int> bars;
  std::vector<float> spacings;
  Spread spread;
  Transcript said;  // by the writing pass that rated it
};

class Optimiser {
 public:
  Optimiser(const MeasuredScore& measured, Console& console)
      : measured_(measured), console_(console), planner_(measured), rater_(measured.score, console) {}

  Layout optimise(const Layout& first) {
    logLineCount();
    const Candidate initial = rate(first);
    Candidate best = initial;
    int iteration = 1;
    while (std::optional<Candidate> better = findImprovement(best)) {
      best = std::move(*better);
      if (++iteration > kMostImprovements) break;
      // An iteration begins by running both passes on its layout. That rating is known, and what the
      // passes say is said again.
      console_.report("Starting an iteration");
      console_.add(measured_.score.globalIncludeSaid).add(measured_.score.musicSaid);
      logLineCount();
      console_.add(best.said);
      ++ratings_;
    }
    report(iteration, initial, best);
    return plan(best.bars);
  }

 private:
  void logLineCount() { console_.log(freeFormat("nlbuf: ", measured_.score.lineCount)); }

  /// A later run of the layout pass. The score was scanned once; what the scan said is said again.
  Layout plan(const std::vector<int>& bars) {
    const Score& score = measured_.score;
    if (score.header.pageCount == 0) throw FatalError("Sorry, must have npages>0 for optimization.");
    console_.add(score.globalIncludeSaid);
    if (score.settings.hasGlobalInclude)
      throw FatalError("Sorry, cannot optimize if there is a kwt.mod file");
    console_.add(score.musicSaid);
    return planner_.plan(bars, console_);
  }

  Candidate rate(const Layout& layout) {
    ++ratings_;
    Candidate candidate;
    for (const SystemLayout& system : layout.systems) candidate.bars.push_back(system.barCount);
    candidate.spacings = rater_.rate(layout, candidate.said);
    candidate.spread = spreadOf(candidate.spacings);
    return candidate;
  }

  /// Tries the loosest systems as takers first, and the most crowded as givers.
  std::optional<Candidate> findImprovement(const Candidate& current) {
    const std::vector<int> order = systemsBySpacing(current.spacings);
    for (auto taker = order.rbegin(); taker != order.rend(); ++taker) {
      console_.printAndLog(freeFormat("isysu=", *taker + 1));
      if (current.spacings[*taker] < current.spread.mean) continue;
      for (const int giver : order) {
        if (std::optional<Candidate> better = tryMove(current, giver, *taker)) return better;
      }
    }
    return std::nullopt;
  }

  std::optional<Candidate> tryMove(const Candidate& current, int giver, int taker) {
    const bool canGive = current.bars[giver] > 1 && current.spacings[giver] <= current.spread.mean;
    if (giver == taker || !canGive || movesForcedBreak(giver, taker)) return std::nullopt;

    std::vector<int> bars = current.bars;
    --bars[giver];
    ++bars[taker];
    Candidate trial = rate(plan(bars));
    if (!(trial.spread.deviation < current.spread.deviation)) return std::nullopt;

    console_.printAndLog(
        freeFormat("Improved with iup,idown,devnorm:", taker + 1, giver + 1, trial.spread.deviation));
    showBars(trial.bars);
    return trial;
  }

  /// Moving a bar shifts the start of every system after the first of the two, up to the second.
  bool movesForcedBreak(int giver, int taker) const {
    const std::vector<LineBreak>& breaks = measured_.score.settings.lineBreaks;
    return std::any_of(breaks.begin(), breaks.end(), [&](const LineBreak& lineBreak) {
      return lineBreak.system > std::min(giver, taker) && lineBreak.system <= std::max(giver, taker);
    });
  }

  void showBars(const std::vector<int>& bars) {
    constexpr int kPerLine = 20;
    for (int first = 0; first < countOf(bars); first += kPerLine) {
      std::string line = "     ";
      for (int i = first; i < std::min(first + kPerLine, countOf(bars)); ++i) line += padded(bars[i], 3);
      console_.printAndLog(line);
    }
  }

  void report(int iteration, const Candidate& initial, const Candidate& best) {
    const float before = initial.spread.deviation;
    const float after = best.spread.deviation;
    console_.printAndLog(freeFormat("Optimum located, numit:", iteration, ",  ncalls:", ratings_));
    console_.printAndLog(freeFormat("Final error:", after, ", initial error:", before));
    console_.printAndLog(
        freeFormat("Percentage improvement:", before > 0 ? 100 * (1 - after / before) : 0.0F));
    console_.report("Initial bars/system:");
    showBars(initial.bars);
    console_.report("Final bars/system:");
    showBars(best.bars);
  }

  const MeasuredScore& measured_;
  Console& console_;
  LayoutPlanner planner_;
  SystemRater rater_;
  int ratings_ = 0;
};

}  // namespace

Spread spreadOf(std::span<const float> spacings) {
  float sum = 0;
  float squares = 0;
  for (const float spacing : spacings) {
    sum += spacing;
    squares += spacing * spacing;
  }
  const auto count = static_cast<float>(spacings.size());
  const float variance = sum * sum > 0 ? count * squares / (sum * sum) - 1 : 0;
  return {sum / count, variance > 0 ? std::sqrt(variance) : 0};
}

std::vector<int> systemsBySpacing(std::span<const float> spacings) {
  // An exchange sort, because the order in which it leaves equal systems decides which move is tried first.
  std::vector<int> order(spacings.size());
  std::iota(order.begin(), order.end(), 0);
  for (auto low = order.begin(); low != order.end(); ++low) {
    for (auto high = low + 1; high != order.end(); ++high) {
      if (spacings[*low] > spacings[*high]) std::iter_swap(low, high);
    }
  }
  return order;
}

Layout optimiseLayout(const MeasuredScore& measured, const Layout& layout, Console& console) {
  return Optimiser(measured, console).optimise(layout);
}

}  // namespace kwt
