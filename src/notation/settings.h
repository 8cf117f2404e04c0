#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/duration.h"
#include "model/ensemble.h"
#include "model/slur.h"
#include "support/errors.h"

namespace kwt {

/// "L5": a bar at which a given system must start.
struct LineBreak {
  int bar = 0;     // index in the piece
  int system = 0;  // index in the piece
  int staffCount = 0;
  std::optional<int> page;              // "P2": index of the page that starts here
  std::optional<float> movementIndent;  // "M": a movement starts here, indented by this share of the line
  SourcePosition position;
};

/// "K+0+2", as far as it takes room in a system.
struct KeyChange {
  int barsBefore = 0;  // bars of the piece that begin before it
  bool insideBar = false;
  int key = 0;  // after any transposition
};

/// The text area, in points: "w", "h", "Ac".
struct PageSize {
  float width = 524;
  float height = 740;
  float horizontalOffset = 0;
  float verticalOffset = 0;
};

enum class InstrumentSize : std::uint8_t { normal, small, tiny };

/// Each "Ti" adds 1, each "Tt" 2 and each "Tc" 4; the sum tells the layout which title lines to leave room
/// for.
enum TitleLineFlags : int { kInstrumentLine = 1, kTitleLine = 2, kComposerLine = 4 };

/// "m3434" before the first note of the piece: the meter that the piece opens in.
struct OpeningMeter {
  Meter meter;
  Meter printed;
};

/// What the commands of a score fix for the piece as a whole, wherever they stand. It starts from the header.
struct Settings {
  int pageCount = 0;  // "S6P2m20" changes these three
  int systemCount = 0;
  int musicSize = 0;
  int key = 0;                    // at the start, after "K+2+3"
  std::optional<int> openingKey;  // "K+0+2" before the first note of the piece
  std::optional<OpeningMeter> openingMeter;
  bool dropsPickup = false;  // "m" in the first block: the piece has no pickup, whatever the header says

  /// The signature that the first system shows.
  int keyAtStart() const { return openingKey.value_or(key); }

  PageSize page;
  std::vector<LineBreak> lineBreaks;
  std::vector<KeyChange> keyChanges;
  std::vector<InstrumentKey> instrumentKeys;    // "Ki" in the first block
  std::vector<InstrumentSize> instrumentSizes;  // "AS"; one for each instrument of the header

  float barSkip = 1.0F;                       // "Aa": skips after a bar line
  std::optional<float> firstPageStaffFactor;  // "Ai" in the first block
  float staffFactor = 1.0F;                   // "AI"
  bool tightStaves = false;                   // "Ae" with eight staves or more and no factor given
  bool neverFillFirstPage = false;            // "Av" in the first block
  int titleLines = 0;                         // a sum of TitleLineFlags
  bool hasHeading = false;                    // "h"

  SlurStyle slurStyle = SlurStyle::font;  // "Ap"
  bool tupletPackage = false;             // "AT"
  bool hasFigures = false;                // some figure stands before any "F"
  bool hasSlashedFigures = false;         // "6s"
  bool optimise = false;                  // "Ao"
  bool midi = false;                      // "I"
  bool hasGlobalInclude = false;          // kwt.mod added lines
};

}  // namespace kwt
