#pragma once

#include "input/reader.h"
#include "notation/header.h"
#include "notation/rhythm.h"

namespace kwt {

/// Where the scanner is in the music: which voice of which block, and how far that voice has come.
/// It keeps the reader's bar number up to date.
class Timing {
 public:
  Timing(const Header& header, Reader& reader);

  int staff() const { return staff_; }
  int staffCount() const { return staffCount_; }
  bool inSecondVoice() const { return inSecondVoice_; }
  bool inFirstVoice() const { return staff_ == 0 && !inSecondVoice_; }

  /// From 1: the first voices by staff, and then the second voices.
  int voiceNumber() const;

  bool voiceHasNotes() const { return !rhythm_.voices.back().notes.empty(); }

  /// In the first voice, before its first note.
  bool atBlockStart() const { return inFirstVoice() && !voiceHasNotes(); }

  /// No bar was completed before this block.
  bool inFirstBlock() const { return barsBeforeBlock_ == 0; }

  /// The bars of the piece that this voice has completed.
  int barsCompleted() const {
    return barsBeforeBlock_ + static_cast<int>(rhythm_.voices.back().barEnds.size());
  }

  bool atBarLine() const { return timeInBar_ == 0; }

  /// The extras of the bar that this voice is in. After a block's last bar, that is the next block's first.
  BarExtras& currentBar();

  /// "m": from this block on.
  void changeBarLength(int length);

  /// A movement brings other instruments.
  void changeStaffCount(int count);

 private:
  Reader& reader_;
  BlockRhythm rhythm_;
  int staffCount_ = 0;
  int staff_ = 0;
  bool inSecondVoice_ = false;
  int barsBeforeBlock_ = 0;
  int barLength_ = 0;
  int timeInBar_ = 0;
};

}  // namespace kwt
