#include "layout/pages.h"

#include <algorithm>
#include <optional>

#include "support/errors.h"
#include "support/numeric.h"

namespace kwt {
namespace {

// Heights in points of the title lines "Ti", "Tt" and "Tc".
constexpr float kInstrumentLineHeight = 12.0F;
constexpr float kTitleLineHeight = 21.0F;
constexpr float kComposerLineHeight = 12.0F;

// Staff spaces between two systems, and what some scores add to them.
constexpr float kSystemGap = 4.0F;
constexpr float kTrebleClefGap = 1.6F;  // the lowest staff has a treble clef, whose low notes hang below
constexpr float kHeadingGap = 5.0F;     // for a running heading where there is no title
constexpr float kFigureGap = 5.7F;      // for each system, when figures stand under the staves

// Between two staves of a system lies `kStaffGlue` times the glue unit plus `kStaffGap` staff spaces.
constexpr float kStaffGlue = 1.071F;
constexpr float kStaffGap = 2.714F;

constexpr int kStaffHeight = 4;  // staff spaces

/// What the title lines at the top of the first page take of its height.
struct TitleRoom {
  float height = 0;  // staff spaces
  float glue = 0;    // weight
};

TitleRoom titleRoom(int titleLines, int musicSize) {
  TitleRoom room;
  if (titleLines < 1) return room;
  const auto inStaffSpaces = [&](float points) { return points * 4 / static_cast<float>(musicSize); };
  if ((titleLines & kInstrumentLine) != 0) {
    room.height += inStaffSpaces(kInstrumentLineHeight);
    room.glue += kInstrumentGlueWeight;
  }
  if ((titleLines & kTitleLine) != 0) {
    room.height += inStaffSpaces(kTitleLineHeight);
    room.glue += kTitleGlueWeight;
  }
  if ((titleLines & kComposerLine) != 0) {
    room.height += inStaffSpaces(kComposerLineHeight);
    room.glue += kComposerGlueWeight;
  } else {
    room.glue += kTitleGlueWeight;
  }
  return room;
}

class PagePlanner {
 public:
  PagePlanner(const Score& score, const PieceShape& shape) : score_(score), shape_(shape) {
    const Settings& settings = score.settings;
    textHeight_ = settings.page.height * 4 / static_cast<float>(settings.musicSize);
  }

  PageLayout page(int systemCount) {
    const Settings& settings = score_.settings;
    const bool first = firstSystem_ == 0;
    const int gaps = staffGaps(systemCount);
    const TitleRoom titles = first ? titleRoom(settings.titleLines, settings.musicSize) : TitleRoom{};
    const auto systems = static_cast<float>(systemCount);

    const float glue = systems + titles.glue - 1 + kTopGlueWeight + kBottomGlueWeight;
    float free = textHeight_ - titles.height - static_cast<float>(kStaffHeight * (gaps + systemCount)) -
                 (systems - 1) * kSystemGap;
    if (lowestClefIsTreble()) free -= (systems - 1) * kTrebleClefGap;
    if (first && settings.titleLines == 0 && settings.hasHeading) free -= kHeadingGap;
    if (settings.hasFigures) free -= systems * kFigureGap;
    if (free < 0) {
      throw FatalError(
          Transcript().print().say(concat("Page ", pageIndex_ + 1, " has no room for its systems.")));
    }

    // The free height is gaps · staff distance + glue · unit, with staff distance = kStaffGlue · unit +
    // kStaffGap.
    const auto staffGapCount = static_cast<float>(gaps);
    const float unit = (free - kStaffGap * staffGapCount) / (kStaffGlue * staffGapCount + glue);
    const float between = (kStaffGap * glue + kStaffGlue * free) / (kStaffGlue * staffGapCount + glue);
    const std::optional<float> firstFactor = settings.firstPageStaffFactor;
    const float factor = first && firstFactor && *firstFactor > 0 ? *firstFactor : settings.staffFactor;

    firstSystem_ += systemCount;
    ++pageIndex_;
    return {systemCount, std::max(0.0F, kTopGlueWeight * unit), (between + kStaffHeight) * factor};
  }

 private:
  /// The gaps between staves of a system, summed over the systems of the page.
  int staffGaps(int systemCount) const {
    int gaps = 0;
    for (int system = firstSystem_; system < firstSystem_ + systemCount; ++system)
      gaps += shape_.startBefore(system).staffCount - 1;
    return gaps;
  }

  bool lowestClefIsTreble() const {
    const std::vector<Clef>& clefs = score_.header.clefs;
    return !clefs.empty() && (clefs.front() == Clef::treble || clefs.front() == Clef::octaveTreble);
  }

  const Score& score_;
  const PieceShape& shape_;
  float textHeight_ = 0;  // staff spaces
  int firstSystem_ = 0;
  int pageIndex_ = 0;
};

}  // namespace

std::vector<PageLayout> layOutPages(const Score& score, const PieceShape& shape) {
  PagePlanner planner(score, shape);
  std::vector<PageLayout> pages;
  for (int run = 1; run < countOf(shape.pageStarts); ++run) {
    const int pageCount = shape.pageStarts[run].page - shape.pageStarts[run - 1].page;
    const int systemCount = shape.pageStarts[run].system - shape.pageStarts[run - 1].system;
    // The systems are shared as evenly as they go, the first pages taking one fewer.
    const int most = (systemCount - 1) / pageCount + 1;
    const int fewer = most * pageCount - systemCount;
    for (int page = 0; page < pageCount; ++page)
      pages.push_back(planner.page(page < fewer ? most - 1 : most));
  }
  return pages;
}

}  // namespace kwt
