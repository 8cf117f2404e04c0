#pragma once

#include <optional>
#include <vector>

#include "input/reader.h"
#include "model/block.h"
#include "notation/header.h"
#include "notation/rhythm.h"
#include "notation/score.h"
#include "support/console.h"

namespace kwt {

/// Where the scanner is in the music: which voice of which block, and how far that voice has come. It
/// keeps the bar accounting of every voice and the reader's bar number up to date.
class Timing {
 public:
  Timing(const Header& header, Reader& reader, Console& console);

  int staff() const { return staff_; }
  int staffCount() const { return staffCount_; }
  bool inSecondVoice() const { return voice().isSecond; }
  bool inFirstVoice() const { return staff_ == 0 && !inSecondVoice(); }
  bool onLastStaff() const { return staff_ + 1 == staffCount_; }

  /// From 1: the first voices by staff, and then the second voices in the order in which they begin.
  int voiceNumber() const { return voice().number; }

  bool voiceHasNotes() const { return !voice().notes.empty(); }
  int voiceTime() const { return voice().time; }

  /// In the first voice, before its first note.
  bool atBlockStart() const { return inFirstVoice() && !voiceHasNotes(); }

  /// No bar was completed before this block.
  bool inFirstBlock() const { return barsBeforeBlock_ == 0; }
  bool inPickup() const { return barLength_ != fullBarLength_; }

  /// The voice has taken time in this block. After the pickup bar its time starts again from 0, and a pickup
  /// may be a whole bar long.
  bool hasAdvanced() const {
    return voice().time > 0 || (firstBlock_ && pickupLength_ != 0 && barsInBlock() > 0);
  }

  int barsBeforeBlock() const { return barsBeforeBlock_; }

  /// The bars of the piece that this voice has completed.
  int barsCompleted() const { return barsBeforeBlock_ + barsInBlock(); }
  int barsInBlock() const { return static_cast<int>(voice().barEnds.size()); }

  int barLength() const { return barLength_; }
  bool atBarLine() const { return voice().time % barLength_ == 0; }

  /// The duration of the voice's last note, if it has one.
  std::optional<int> lastDuration() const;

  /// The duration of the note before the last one counted, if there is one.
  std::optional<int> durationBeforeLast() const;
  bool lastWasRest() const { return !voice().notes.empty() && voice().lastIsRest; }

  /// The extras of the bar that this voice is in.
  BarExtras& currentBar();

  /// Counts a note, a rest or a tuplet member, with no time yet. Stops at the 201st of a voice.
  void countNote(bool isRest);
  void markLastAsRest(bool isRest) { voice().lastIsRest = isRest; }

  /// What the spacing needs of the last note counted, its duration aside.
  void describeLast(const TimedNote& note);

  /// Gives the last counted note its duration and accounts for the bar lines it reaches. Returns whether it
  /// completes a bar. `spanColumn` is where "This note spans a bar line!" points.
  bool advance(int duration, int spanColumn);

  /// "c8" joined by a later ".": the last note lasts `added` longer, with no new bar accounting. It may not
  /// pass the bar line that it reached or stands before.
  void lengthenLast(int added, int column);

  /// The group shift of "X:" is open. A bar may not end inside it.
  void setGroupShift(bool open) { groupShift_ = open; }
  bool groupShiftOpen() const { return groupShift_; }

  /// "|": the voice stands at a bar line.
  void checkBarLine() const;

  /// "/" or "//": checks the voice line that ends.
  void endVoice();
  void startSecondVoice();
  void startNextStaff();

  /// After the block's last "/": fills in its bars and returns what the layout needs of it. Starts the next
  /// block.
  BlockRhythm finishBlock(ScannedBlock& block);

  /// Takes back the lists of a block that the layout has measured: the voices of the blocks to come fill them
  /// again, rather than growing new ones note by note.
  void reuseLists(BlockRhythm&& measured);

  /// "rm": the voice's next bar is the block's multibar rest. Every staff gives it, with one count.
  void startMultibarRest();
  void countMultibarRest(int count);
  bool inMultibarBar() const;
  void checkMultibarRestsMatch() const;

  /// "m": from this block on. In the first block it is the meter that the piece opens in and ends the
  /// header's pickup; returns whether there was one.
  bool changeBarLength(int length);

  /// A movement brings other instruments.
  void changeStaffCount(int count);

 private:
  struct VoiceState {
    int staff = 0;
    bool isSecond = false;
    int number = 1;
    int time = 0;
    std::vector<TimedNote> notes;
    bool lastIsRest = false;  // of its last note
    std::vector<int> barEnds;
  };

  const VoiceState& voice() const { return voices_.back(); }
  VoiceState& voice() { return voices_.back(); }
  void startVoice(int staff, bool isSecond, int number);
  void completeBar();
  void updateBarNumber();

  Reader& reader_;
  Console& console_;
  int staffCount_ = 0;
  int staff_ = 0;
  std::vector<VoiceState> voices_;
  std::vector<VoiceRhythm> spareLists_;  // given back by `reuseLists`, for the next voices to start with
  std::vector<BarExtras> bars_;
  int barsBeforeBlock_ = 0;
  int barNumberOffset_ = 0;  // a pickup is bar 0, and a multibar rest counts all its bars
  int fullBarLength_ = 0;
  int pickupLength_ = 0;
  int barLength_ = 0;
  bool firstBlock_ = true;
  bool groupShift_ = false;
  bool barEndedInGroupShift_ = false;
  bool meterChanged_ = false;
  std::optional<MultibarRest> multibarRest_;
  std::optional<int> pendingMultibarCount_;  // the first staff's, until the last staff has matched it
};

}  // namespace kwt
