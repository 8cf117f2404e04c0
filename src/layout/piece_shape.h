#pragma once

#include <optional>
#include <vector>

#include "notation/score.h"

namespace kwt {

/// Where a run of systems begins: at the start of the piece, at a forced line break, and, closing the
/// list, just past the end of the piece.
struct SystemStart {
  int bar = 0;
  int system = 0;
  int staffCount = 0;  // of the systems from here on
  std::optional<float> movementIndent;
};

/// Where a run of pages begins: at the start, at a forced page break, and just past the end.
struct PageStart {
  int page = 0;
  int system = 0;
};

/// How many systems and pages the piece has, and where the user made them begin.
struct PieceShape {
  int systemCount = 0;
  int pageCount = 0;
  std::vector<SystemStart> systemStarts;
  std::vector<PageStart> pageStarts;

  /// The run of systems that `system` belongs to.
  const SystemStart& startBefore(int system) const;
};

/// Counts the systems and pages, choosing them where the header leaves them open, and checks that every
/// system gets a bar and every page a system.
PieceShape shapeOf(const Score& score, int barCount);

}  // namespace kwt
