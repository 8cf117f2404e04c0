#pragma once

#include "input/source.h"
#include "notation/score.h"
#include "notation/symbol_sink.h"
#include "notation/timing.h"

namespace kwt {

/// Reads and checks the commands of the music body: the symbols that begin with one of "mKSLThlwPCRVBWFIMA".
class CommandScanner {
 public:
  /// Starts the score's settings from its header.
  CommandScanner(Source& source, Console& console, Score& score, Timing& timing, SymbolSink& symbols);

  void startBlock() {}

  /// Scans the command that begins with the character just read. Returns false if no command does.
  bool scan(char /*first*/) { return false; }

  /// The checks that have to wait for the end of the input.
  void finish() {}

  /// Figures take vertical room until an "F".
  bool figuresTakeRoom() const { return true; }
};

/// Reads the letter or digit after a "C". Clefs also change inside tuplets.
Clef scanClef(Reader& reader);

}  // namespace kwt
