#include "layout/systems.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "layout/spacing_exponent.h"
#include "layout/written_form.h"
#include "support/errors.h"
#include "support/numeric.h"

namespace kwt {
namespace {

// Widths in units of the music size.
constexpr float kAccidentalWidth = 0.28F;  // of each accidental of a key signature
constexpr float kClefWidth = 0.8F;
constexpr float kMeterWidth = 0.72F;

// Widths in points.
constexpr float kSystemStartPoints = 2.0F;   // before the clef
constexpr float kFinalBarLinePoints = 4.5F;  // the heavy line that ends the piece

constexpr std::string_view kBarsDoNotAddUp = "The bars of the systems do not add up to the piece.";

/// The minimum space, in heads beyond one, that the closest notes get until a "W" says otherwise.
constexpr float kDefaultMinimumSpace = 0.3F;

/// A system with no step through which no longer note sounds is spaced as if its shortest step were this.
constexpr float kNoShortestStep = 1000.0F;

/// The spacing law is never bent further than this, however crowded the system.
constexpr float kMostExponent = 0.9F;

/// What a system's line holds beside its notes.
struct FixedWidth {
  float musicSizes = 0;  // clefs, signatures, user spaces
  float keySkips = 0;    // room at key changes, in skips
};

/// The steps of a system's bars.
struct SystemSteps {
  std::vector<SpaceCategory> categories;
  float shortest = kNoShortestStep;  // of those through which no longer note sounds
  float longest = 0;
  int places = 0;  // skips-wide places of all the categories
};

class SystemPlanner {
 public:
  SystemPlanner(const MeasuredScore& measured, const PieceShape& shape, Console& console, KnownSystems* known)
      : score_(measured.score),
        bars_(measured.bars),
        shape_(shape),
        console_(console),
        known_(known),
        key_(measured.score.settings.keyAtStart()) {
    cumulative_.push_back(0);
    for (const BarWidth& bar : bars_) cumulative_.push_back(cumulative_.back() + bar.width());
  }

  SystemLayout next(std::optional<int> givenBars) {
    const SystemStart& run = shape_.startBefore(system_);
    const std::optional<float> movement = run.system == system_ ? run.movementIndent : std::nullopt;
    const std::optional<float> indent = system_ == 0 ? std::optional(score_.header.indent) : movement;
    const float lineWidth = (1 - indent.value_or(0)) * score_.settings.page.width;
    if (lineWidth <= 0) throw noRoom();
    const int first = nextBar_;
    const int count = givenBars ? checkedGiven(*givenBars) : chooseBarCount(run, indent);
    nextBar_ += count;
    updateMinimumSpace(first);

    SystemLayout system{.firstBar = first, .barCount = count, .indent = movement.value_or(0)};
    const FixedWidth fixed = fixedWidth(first);
    system.fixedWidth = fixed.musicSizes;
    std::vector<KnownSystem>* known = nullptr;
    if (known_) {
      if (countOf(*known_) <= system_) known_->resize(system_ + 1);
      known = &(*known_)[system_];
      for (const KnownSystem& before : *known) {
        if (before.system.firstBar == first && before.system.barCount == count) {
          ++system_;
          console_.add(before.said);
          return before.system;
        }
      }
      console_.startRecording();
    }
    fillLine(system, fixed, lineWidth);
    roundAsWritten(system);
    ++system_;
    if (known) known->push_back({system, console_.takeRecording()});
    return system;
  }

  /// Given bars must take up the piece exactly.
  void checkAllBarsTaken() const {
    if (nextBar_ != countOf(bars_)) throw FatalError(kBarsDoNotAddUp);
  }

 private:
  FatalError noRoom() const {
    return FatalError(
        Transcript().print().say(concat("System ", system_ + 1, " has no room for its notes.")));
  }

  /// Bars without notes and without bar-line space ("Aa0") leave nothing to stretch.
  static FatalError noElasticSpace(const SystemLayout& system) {
    return FatalError(concat("A system of ", system.barCount, " bars has no elastic space, stopping"));
  }

  int checkedGiven(int count) const {
    if (count < 1 || nextBar_ + count > countOf(bars_)) throw FatalError(kBarsDoNotAddUp);
    return count;
  }

  /// Shares the width up to the next forced break evenly among the systems before it, an indented system
  /// counting for its share of the line, and takes bars while they bring the system closer to its share.
  /// Every later system before the break keeps at least one bar.
  int chooseBarCount(const SystemStart& run, std::optional<float> indent) const {
    const SystemStart& next = *(&run + 1);
    const float before = cumulative_[nextBar_];
    const float remaining = cumulative_[next.bar] - before;
    const int systemsLeft = next.system - system_;
    const float target = indent ? (1 - *indent) * remaining / (static_cast<float>(systemsLeft) - *indent)
                                : remaining / static_cast<float>(systemsLeft);
    const int lastEnd = next.bar - (systemsLeft - 1);
    int end = nextBar_ + 1;
    while (end < lastEnd && std::abs(target - (cumulative_[end + 1] - before)) <
                                std::abs(target - (cumulative_[end] - before))) {
      ++end;
    }
    return end - nextBar_;
  }

  /// The latest "W" in this or an earlier system holds.
  void updateMinimumSpace(int first) {
    for (int bar = first; bar < nextBar_; ++bar) {
      const std::optional<float> given = bars_[bar].extras.minimumSpace;
      if (given && *given >= 0) minimumSpace_ = *given;
    }
  }

  /// Clef and key at the start, key changes, the meters, the final bar line and the user's spaces.
  FixedWidth fixedWidth(int first) {
    const Settings& settings = score_.settings;
    const auto musicSize = static_cast<float>(settings.musicSize);
    FixedWidth fixed;
    fixed.musicSizes =
        static_cast<float>(std::abs(key_)) * kAccidentalWidth + kClefWidth + kSystemStartPoints / musicSize;
    const std::vector<KeyChange>& changes = settings.keyChanges;
    for (; keyChangesPassed_ < countOf(changes) && changes[keyChangesPassed_].barsBefore <= nextBar_;
         ++keyChangesPassed_) {
      const KeyChange& change = changes[keyChangesPassed_];
      // The old key is cancelled and the new one written, as far as they differ.
      const int accidentals = std::max({std::abs(key_), std::abs(change.key), std::abs(change.key - key_)});
      fixed.musicSizes += kAccidentalWidth * static_cast<float>(accidentals);
      fixed.keySkips += settings.barSkip / 2;
      if (change.barsBefore < nextBar_ && !change.insideBar) fixed.keySkips -= 1;
      key_ = change.key;
    }
    if (system_ + 1 == shape_.systemCount) fixed.musicSizes += kFinalBarLinePoints / musicSize;
    if (system_ == 0) fixed.musicSizes += kMeterWidth;
    for (int bar = first; bar < nextBar_; ++bar) {
      if (bars_[bar].extras.meterChange) fixed.musicSizes += kMeterWidth;
      fixed.musicSizes += bars_[bar].extras.userSpace / musicSize;
    }
    return fixed;
  }

  /// Bends the spacing law just so far that the shortest step gets the minimum space.
  void fillLine(SystemLayout& system, const FixedWidth& fixed, float lineWidth) {
    const Settings& settings = score_.settings;
    const auto musicSize = static_cast<float>(settings.musicSize);
    const auto barCount = static_cast<float>(system.barCount);
    const float usable = lineWidth - musicSize * fixed.musicSizes - kBarLineWidth * barCount;
    if (usable <= 0) throw noRoom();

    const SystemSteps steps = stepsOf(system.firstBar);
    const float minimumPoints = musicSize * (minimumSpace_ + 1) * kHeadWidthPerPoint;
    const float elastic = cumulative_[nextBar_] - cumulative_[system.firstBar];
    if (elastic + fixed.keySkips <= 0) throw noElasticSpace(system);
    const float fixedSkips = barCount * settings.barSkip + fixed.keySkips;
    const float plainShortest = naturalSkips(steps.shortest) * usable / (elastic + fixed.keySkips);
    SpacingLaw law;
    if (plainShortest >= minimumPoints) {
      // Each bar carries the bar-line space that stood when it was read, which "Aa" may have changed since.
      float barSkips = 0;
      for (int bar = system.firstBar; bar < nextBar_; ++bar) barSkips += bars_[bar].barSkip;
      system.noteSkips = elastic - barSkips;
    } else {
      const float evenShortest =
          usable / (static_cast<float>(steps.places) + fixedSkips / naturalSkips(steps.longest));
      float exponent = kMostExponent;
      if (minimumPoints < evenShortest) {
        const CrowdedSystem crowded{steps.categories, usable / minimumPoints, fixedSkips, steps.shortest,
                                    steps.longest};
        const float start = (minimumPoints - plainShortest) / (evenShortest - plainShortest);
        exponent = std::min(solvedExponent(crowded, start), kMostExponent);
      }
      law = SpacingLaw::bent(exponent, steps.longest);
      system.noteSkips = bentSkips(steps.categories, law);
    }
    system.exponent = law.exponent;
    system.exponentScale = law.scale;
    system.pointsPerSkip = usable / (barCount * settings.barSkip + system.noteSkips + fixed.keySkips);
  }

  /// The space categories of the system's bars, in order, with their extremes.
  SystemSteps stepsOf(int first) const {
    SystemSteps steps;
    for (int bar = first; bar < nextBar_; ++bar) {
      const BarWidth& width = bars_[bar];
      steps.categories.insert(steps.categories.end(), width.categories.begin(), width.categories.end());
      if (width.shortestStep) steps.shortest = std::min(steps.shortest, *width.shortestStep);
    }
    for (const SpaceCategory& category : steps.categories) {
      steps.longest = std::max(steps.longest, category.step);
      steps.places += category.count;
    }
    return steps;
  }

  float solvedExponent(const CrowdedSystem& crowded, float start) {
    if (const std::optional<SpacingLaw> law = solveExponent(crowded, start)) return law->exponent;
    console_.report("Error in findeonk.  Please send source to Dr. Kip");
    return 0;
  }

  const Score& score_;
  const std::vector<BarWidth>& bars_;
  const PieceShape& shape_;
  Console& console_;
  KnownSystems* known_;
  std::vector<float> cumulative_;  // widths of the bars before each bar
  int system_ = 0;
  int nextBar_ = 0;
  int keyChangesPassed_ = 0;
  int key_ = 0;  // in force after the bars laid out so far
  float minimumSpace_ = kDefaultMinimumSpace;
};

}  // namespace

std::vector<SystemLayout> layOutSystems(const MeasuredScore& measured, const PieceShape& shape,
                                        std::span<const int> barsPerSystem, Console& console,
                                        KnownSystems* known) {
  const bool given = !barsPerSystem.empty();
  if (given && countOf(barsPerSystem) != shape.systemCount) throw FatalError(kBarsDoNotAddUp);
  SystemPlanner planner(measured, shape, console, known);
  std::vector<SystemLayout> systems;
  for (int system = 0; system < shape.systemCount; ++system)
    systems.push_back(planner.next(given ? std::optional(barsPerSystem[system]) : std::nullopt));
  if (given) planner.checkAllBarsTaken();
  return systems;
}

}  // namespace kwt
