#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/duration.h"
#include "model/ensemble.h"

// What commands leave behind for the writers of bars, systems and pages. A block is interpreted whole before
// its first bar is written, so a writer sees the commands of the whole block. Whoever writes a pending item
// clears it.

namespace kwt {

struct KeyState {
  int signature = 0;            // sharps; negative for flats
  int previous = 0;             // the signature before the last "K+0+2", whose naturals cancel it
  bool ignoreNaturals = false;  // "Kn"
  std::vector<InstrumentKey> instrumentKeys;  // "Ki" after the first block, pending
  bool instrumentsOnly = false;               // the change is a "Ki" alone: the signature stays

  bool operator==(const KeyState& other) const = default;
};

struct MeterState {
  Meter meter;
  Meter printed;
  bool changePending = false;  // "m"

  bool operator==(const MeterState& other) const = default;
};

/// Steps above the top staff at which titles and headings stand unless they are moved.
inline constexpr int kTextHeight = 16;

/// "Ti", "Tt", "Tc". The texts have no trailing blanks.
struct TitleBlock {
  bool pending = false;
  int height = kTextHeight;
  std::string instrument;
  std::string title;
  std::string composer;

  bool operator==(const TitleBlock& other) const = default;
};

/// Texts for the next bar to be written.
struct BarTexts {
  std::optional<std::string> heading;  // "h"
  int headingRaise = 0;                // "h+2"
  std::optional<std::string> lower;    // "l"

  bool operator==(const BarTexts& other) const = default;
};

/// "L5M…": the next system starts a movement.
struct MovementBreak {
  int gap = 0;                  // "+3": steps
  std::optional<float> indent;  // "i.1": share of the line width

  bool operator==(const MovementBreak& other) const = default;
};

struct MovementState {
  std::optional<MovementBreak> pending;
  bool continuesBarNumbers = false;  // "c"
  bool keepsNames = false;           // names were set for the movement while a box was open

  bool operator==(const MovementState& other) const = default;
};

/// A short system ("L5S.6") and a coda ("LC.3") are set in boxes narrower than the line.
struct BoxState {
  enum class Phase : std::uint8_t {
    none,
    shortRequested,
    shortOpen,
    codaRequested,
    codaOpen,
    shortClosedByMovement,
    codaClosedByMovement,
  };

  Phase phase = Phase::none;
  float shortWidth = 0;  // share of the line
  float codaWidth = 0;
  bool hideCodaNumber = false;     // "LC.3n"
  bool codaJoinsShortBox = false;  // the coda was asked for while a short system's box was open

  bool operator==(const BoxState& other) const = default;
};

struct PageOptions {
  /// "AV+2-1": steps of extra space before and after the next page break.
  struct ExtraSpace {
    float before = 0;
    float after = 0;

    bool operator==(const ExtraSpace& other) const = default;
  };

  bool mayFill = true;                   // "Av" switches it: a sparse page is filled up at the bottom
  bool equalSystems = false;             // "Ae"
  std::optional<float> nextStaffFactor;  // "Ai" after the first block: for the next page
  float staffFactor = 1.0F;              // "AI"
  std::optional<ExtraSpace> extraSpace;
  bool splitSlurs = false;  // "Apl": open slurs are ended before a line break and started again after it
  bool slurHeader = false;  // "Aph": every page loads the PostScript code for slurs

  bool operator==(const PageOptions& other) const = default;
};

struct ScoreState {
  Ensemble ensemble;
  KeyState key;
  MeterState meter;
  TitleBlock title;
  BarTexts texts;
  MovementState movement;
  BoxState box;
  PageOptions page;

  bool operator==(const ScoreState& other) const = default;
};

}  // namespace kwt
