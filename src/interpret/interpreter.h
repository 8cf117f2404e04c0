#pragma once

#include <span>

#include "interpret/score_state.h"
#include "midi/midi_score.h"
#include "model/block.h"
#include "model/layout.h"
#include "notation/score.h"
#include "support/console.h"
#include "tex/document.h"

namespace kwt {

/// The state in which a writing pass begins. A staff whose header clef transposes has its `octaveSymbol` set.
ScoreState initialState(const Score& score);

/// Gives the symbols their meaning, block by block, for one writing pass. Music goes into a Block; commands
/// change the ScoreState, and some write their lines to the document at once.
class Interpreter {
 public:
  Interpreter(const Score& score, const Layout& layout, ScoreState& state, TexDocument& document,
              MidiScore& midi, Console& console);

  /// The block stays valid until the next call.
  Block& interpret(const ScannedBlock& scanned);

  /// Carries out the commands after the last complete block.
  void interpretTail(std::span<const Symbol> symbols);

 private:
  Block block_;
};

}  // namespace kwt
