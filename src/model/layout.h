#pragma once

#include <vector>

namespace kwt {

/// Shares of a page's free height that go to the glue at its top and bottom and under the lines of a title.
inline constexpr float kTopGlueWeight = 0.5F;
inline constexpr float kBottomGlueWeight = 0.25F;
inline constexpr float kInstrumentGlueWeight = 0.4F;
inline constexpr float kTitleGlueWeight = 0.4F;
inline constexpr float kComposerGlueWeight = 0.2F;

/// The width of a plain bar line, in points.
inline constexpr float kBarLineWidth = 0.4F;

/// The width of a head, in points, for each point of music size.
inline constexpr float kHeadWidthPerPoint = 0.3F;

struct PageLayout {
  int systemCount = 0;
  float topGlue = 0;        // staff spaces
  float staffDistance = 0;  // staff spaces, from the bottom line of one staff to that of the next

  bool operator==(const PageLayout& other) const = default;
};

struct SystemLayout {
  int firstBar = 0;  // index in the piece; a pickup is a bar, and so is a multibar rest
  int barCount = 0;
  float pointsPerSkip = 0;
  float noteSkips = 0;   // elastic width of its notes
  float fixedWidth = 0;  // clefs, signatures and user spaces, in units of the music size
  float indent = 0;    // share of the line width, where a movement starts; the header has the first system's
  float exponent = 0;  // of the spacing law
  float exponentScale = 1;  // likewise

  bool operator==(const SystemLayout& other) const = default;
};

/// What the layout pass decides, rounded as the writing pass expects it.
struct Layout {
  float barSkip = 0;    // skips after each bar line
  float headWidth = 0;  // points
  int key = 0;          // sharps at the start, after any transposition; negative for flats

  // The text area, in points.
  float lineWidth = 0;
  float textHeight = 0;
  float horizontalOffset = 0;
  float verticalOffset = 0;

  bool hasFigures = false;  // some figure counts in the height of the systems
  std::vector<PageLayout> pages;
  std::vector<SystemLayout> systems;

  bool operator==(const Layout& other) const = default;
};

}  // namespace kwt
