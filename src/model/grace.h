#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/pitch.h"

namespace kwt {

enum class GraceKind : std::uint8_t {
  before,      // "G": belongs to the next note
  after,       // "GA": belongs to the last note and stands right after it
  beforeNext,  // "GW": belongs to the last note but stands just before the next one, or the bar line
};

/// What can be written between "G" and the first grace note.
struct GraceOptions {
  GraceKind kind = GraceKind::before;
  Stem stem = Stem::up;  // "l" turns it down
  bool slurred = false;  // "s": to its main note
  bool slashed = false;  // "x"
  int flags = 1;         // "m2": flags or beams
  float extraSpace = 0;  // "X1.5": heads

  bool operator==(const GraceOptions& other) const = default;
};

struct GraceNote {
  Level level = 0;
  std::optional<AccidentalKind> accidental;

  bool operator==(const GraceNote& other) const = default;
};

struct GraceGroup : GraceOptions {
  std::vector<GraceNote> notes;

  // Worked out while the bar is written.
  float distance = 0;           // points from the start of the group to the note or bar line after it
  std::optional<int> openSlur;  // slot of the slur that leads from the main note to an after-group

  bool operator==(const GraceGroup& other) const = default;
};

}  // namespace kwt
