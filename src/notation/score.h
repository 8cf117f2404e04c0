#pragma once

#include <optional>
#include <vector>

#include "notation/header.h"
#include "notation/settings.h"
#include "notation/symbol.h"
#include "support/transcript.h"

namespace kwt {

/// An input block as the scanner has read it.
struct ScannedBlock {
  std::vector<Symbol> symbols;  // up to and including its last "/"
  std::vector<int> barLengths;
  bool startsWithPickup = false;
  std::optional<MultibarRest> multibarRest;
};

/// A whole score, checked, with its macros and includes expanded.
struct Score {
  Header header;
  Settings settings;
  std::vector<ScannedBlock> blocks;

  /// What follows the last complete block. Its commands take effect, but no bar of it is written.
  std::vector<Symbol> tail;

  int lineCount = 0;  // stored input lines, for the log

  // What the scan said besides its progress, for a run that scans once but must say it at every run of the
  // layout pass: the echo of the global include file, and what came after it.
  Transcript globalIncludeSaid;
  Transcript musicSaid;
};

}  // namespace kwt
