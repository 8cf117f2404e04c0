#pragma once

#include <string>
#include <vector>

#include "model/bar_layout.h"
#include "notation/score.h"
#include "support/console.h"

namespace kwt {

/// What the piece sounds like, gathered during the writing pass. It collects nothing in a score without an
/// "I" command, nor in a pass that is to write no MIDI file.
class MidiScore {
 public:
  MidiScore(const Score& /*score*/, Console& /*console*/, bool /*collects*/) {}

  /// The opening meter. Called once, when the writing pass starts.
  void start() {}

  // Commands, in the order of the input, while their block is interpreted.
  void apply(const MidiCommand& /*command*/) {}
  void changeMeter(Meter /*meter*/) {}
  void changeKey(int /*key*/, int /*timeInBlock*/) {}
  void useRelativeAccidentals() {}

  /// Called when a block has been interpreted, before its bars.
  void startBlock(const Block& /*block*/) {}

  void addBar(const BarLayout& /*bar*/) {}

  /// The .mid file and, after "Id", its dump. Reports on the console and in the log.
  std::vector<OutputFile> files(const std::string& /*jobName*/) { return {}; }
};

}  // namespace kwt
