/*
 * Follows the voices of a block note by note and turns their durations into bars, stopping the run
 * when a bar does not come out even. `countNote` makes an entry, `describeLast` and `advance` fill
 * it, and `advance` calls `completeBar` when the time lands on a bar line. They work on
 * `voices_.back()`, the current voice, so the list must not be empty when one of them is called.
 * `finishBlock` moves the note lists out to the caller, and `reuseLists` brings them back for
 * later voices. Changes to the bar count or its offset end in `updateBarNumber`, which keeps the
 * reader's messages in step.
 */
#include "notation/timing.h"

#include <utility>

#include "support/number_format.h"
#include "support/numeric.h"

namespace kwt {
namespace {

constexpr int kMostNotesPerVoice = 200;
constexpr int kMostBarsPerBlock = 15;

}  // namespace

Timing::Timing(const Header& header, Reader& reader, Console& console)
    : reader_(reader),
      console_(console),
      staffCount_(countOf(header.clefs)),
      barNumberOffset_(header.pickupLength != 0 ? 1 : 0),
      fullBarLength_(header.barLength),
      pickupLength_(header.pickupLength),
      barLength_(header.pickupLength != 0 ? header.pickupLength : header.barLength) {
  // Comes last because opening a voice reads the lengths and the offset set above. With a pickup
  // the reader starts at bar 0 (0 + 0 - 1 + 1), without one at bar 1.
  startVoice(0, false, 1);
}

std::optional<int> Timing::lastDuration() const {
  if (voice().notes.empty()) return std::nullopt;
  return voice().notes.back().duration;
}

std::optional<int> Timing::durationBeforeLast() const {
  const std::vector<TimedNote>& notes = voice().notes;
  if (notes.size() < 2) return std::nullopt;
  return notes[notes.size() - 2].duration;
}

// The index is the number of bars this voice has finished, so after the last bar line of a block
// it points one past them. `finishBlock` erases just the finished bars, and an entry made there
// becomes the first bar of the next block.
BarExtras& Timing::currentBar() {
  const int bar = barsInBlock();
  if (bar >= countOf(bars_)) bars_.resize(bar + 1);
  return bars_[bar];
}

void Timing::countNote(bool isRest) {
  VoiceState& current = voice();
  if (countOf(current.notes) >= kMostNotesPerVoice)
    reader_.fail(">200 notes in line of music. Use smaller blocks!");
  current.notes.emplace_back();
  current.lastIsRest = isRest;
}

// The duration inside `note` is ignored: `advance` and `lengthenLast` own that field, so a
// description may come before or after them.
void Timing::describeLast(const TimedNote& note) {
  const int duration = voice().notes.back().duration;
  voice().notes.back() = note;
  voice().notes.back().duration = duration;
}

bool Timing::advance(int duration, int spanColumn) {
  VoiceState& current = voice();
  current.notes.back().duration = duration;
  // Taken before the time moves on, to count the bar lines the note passes. With a bar of 64, a
  // note of 80 that starts at 48 lands on 128, which is a bar line, but goes from bar 0 to bar 2
  // and is refused. In the pickup `completeBar` makes the check instead, with a message of its
  // own.
  const int barsBefore = current.time / barLength_;
  current.time += duration;
  if (current.time % barLength_ == 0) {
    // Landing on a bar line is not enough: a note that passed the one before would leave a bar that
    // holds more than its length, and no room for its notes.
    if (current.time / barLength_ > barsBefore + 1 && !(firstBlock_ && inPickup())) {
      reader_.failAt(spanColumn, "This note spans a bar line!");
    }
    completeBar();
    return true;
  }
  // A shift may still be closed between the note that ends a bar and the one after it, so the
  // complaint waits for that next note.
  if (barEndedInGroupShift_) {
    if (groupShift_) reader_.fail("Bar ended with user-defined shift still on!");
    barEndedInGroupShift_ = false;
  }
  // Also right after a bar that ended inside a group shift: the note would fill more than its bar.
  if (current.time / barLength_ > barsBefore) reader_.failAt(spanColumn, "This note spans a bar line!");
  return false;
}

void Timing::completeBar() {
  VoiceState& current = voice();
  if (groupShift_) barEndedInGroupShift_ = true;
  // The bar counts before its checks, so that their messages name the bar after it.
  current.barEnds.push_back(countOf(current.notes));
  updateBarNumber();
  if (barsInBlock() > kMostBarsPerBlock) reader_.fail("Cannot have more than 15 bars in an input block!");
  if (firstBlock_ && inPickup()) {
    if (current.time != pickupLength_) reader_.fail("Pickup bar length disagrees with mtrnum0!");
    // The voice's clock starts again, so that later bar lines fall on multiples of the full
    // length. A pickup as long as a full bar does not get here, since `inPickup` compares the two
    // lengths; its time simply runs on.
    barLength_ = fullBarLength_;
    current.time = 0;
  }
}

void Timing::lengthenLast(int added, int column) {
  VoiceState& current = voice();
  const int duration = current.notes.back().duration;
  const int start = current.time - duration;
  // `barEnds` holds note counts, so the last note ended a bar exactly when the newest entry equals
  // the number of notes. `barEnd` is then the note's own end, and any positive `added` is refused.
  // Otherwise it is the next bar line: with a bar of 64 and the time at 40 it is (0 + 1) * 64, so
  // up to 24 may be added. After a pickup the time is back at 0 and `start` is negative.
  const bool endedBar = !current.barEnds.empty() && current.barEnds.back() == countOf(current.notes);
  const int barEnd = endedBar ? start + duration : (current.time / barLength_ + 1) * barLength_;
  // A dot may not carry the note over the bar line that it reached or lies before.
  if (start + duration + added > barEnd || (endedBar && firstBlock_ && pickupLength_ != 0 && start < 0)) {
    reader_.failAt(column, "This note spans a bar line!");
  }
  current.notes.back().duration += added;
  current.time += added;
}

// A voice at time 0 also counts as standing at a bar line, so a marker before its first note
// passes.
void Timing::checkBarLine() const {
  if (!atBarLine()) reader_.fail("Bar line marker out of place!");
  if (groupShift_) reader_.fail("Bar ended with user-defined shift still on!");
}

void Timing::endVoice() {
  if (groupShift_) reader_.fail("Bar ended with user-defined shift still on!");
  barEndedInGroupShift_ = false;

  const VoiceState& current = voice();
  if (current.time % barLength_ != 0) {
    throw InputError(reader_.position(), "Block duration not divisible by lenbar!",
                     Transcript().say("lenbar, timesofar are ", barLength_, current.time));
  }
  const VoiceState& first = voices_.front();
  if (current.number != 1 && current.time != first.time) {
    console_.print().say("No of bars in voice 1, current voice:", first.time / barLength_,
                         current.time / barLength_);
    reader_.fail("Block duration not equal to voice 1!");
  }
}

void Timing::startSecondVoice() {
  int staffVoices = 0;
  for (const VoiceState& state : voices_) staffVoices += state.isSecond ? 1 : 0;
  // Second voices are numbered after all staves. With three staves, the first one in the block
  // gets 4 and the next 5, whichever staff they stand on.
  const int number = staffCount_ + 1 + staffVoices;
  if (number > kMostVoices) {
    throw FatalError(Transcript().print(
        concat(" Cannot have more than", padded(kMostVoices, 3), " lines of music at once")));
  }
  startVoice(staff_, true, number);
}

void Timing::startNextStaff() {
  ++staff_;
  startVoice(staff_, false, staff_ + 1);
}

void Timing::startVoice(int staff, bool isSecond, int number) {
  VoiceState& started =
      voices_.emplace_back(VoiceState{.staff = staff, .isSecond = isSecond, .number = number});
  // Clearing a vector keeps its storage, so the new voice fills memory that an earlier block has
  // already grown.
  if (!spareLists_.empty()) {
    VoiceRhythm& spare = spareLists_.back();
    started.notes = std::move(spare.notes);
    started.notes.clear();
    started.barEnds = std::move(spare.barEnds);
    started.barEnds.clear();
    spareLists_.pop_back();
  }
  // The voice before this one switched to the full length when it ended its pickup, and each voice
  // of the first block has to go through the pickup itself.
  if (firstBlock_ && pickupLength_ != 0) barLength_ = pickupLength_;
  updateBarNumber();
}

BlockRhythm Timing::finishBlock(ScannedBlock& block) {
  // Read from the last voice, which stands for the block because `endVoice` has compared the
  // others with voice 1.
  const int barCount = barsInBlock();
  const bool pickup = firstBlock_ && pickupLength_ != 0;
  for (int bar = 0; bar < barCount; ++bar) {
    block.barLengths.push_back(pickup && bar == 0 ? pickupLength_ : barLength_);
  }
  block.startsWithPickup = pickup && barCount > 0;
  block.multibarRest = multibarRest_;

  BlockRhythm rhythm;
  for (VoiceState& state : voices_) {
    rhythm.voices.push_back({.notes = std::move(state.notes), .barEnds = std::move(state.barEnds)});
  }
  if (countOf(bars_) < barCount) bars_.resize(barCount);
  rhythm.bars.assign(bars_.begin(), bars_.begin() + barCount);
  bars_.erase(bars_.begin(), bars_.begin() + barCount);
  if (meterChanged_ && barCount > 0) rhythm.bars.front().meterChange = true;

  // The rest is one bar here but stands for `count` of them. With a count of 4 the offset falls by
  // 3, so the next bar's number is 4 higher than that of the rest.
  if (multibarRest_) barNumberOffset_ -= multibarRest_->count - 1;
  barsBeforeBlock_ += barCount;
  // Has to be cleared before `startVoice` below, which would otherwise go back to the pickup
  // length for the new block.
  firstBlock_ = false;
  meterChanged_ = false;
  multibarRest_.reset();
  pendingMultibarCount_.reset();
  staff_ = 0;
  voices_.clear();
  startVoice(0, false, 1);
  return rhythm;
}

void Timing::reuseLists(BlockRhythm&& measured) {
  for (VoiceRhythm& voice : measured.voices) spareLists_.push_back(std::move(voice));
}

bool Timing::inMultibarBar() const {
  return multibarRest_ && multibarRest_->bar == barsInBlock();
}

void Timing::startMultibarRest() {
  if (!atBarLine()) reader_.failBefore("Multibar rest must start at beginning of bar!");
  if (staff_ == 0 && multibarRest_ && !inSecondVoice()) {
    reader_.failBefore("Multibar rest only OK at one time per block!");
  }
  // A further voice that opens the rest keeps the count given so far, for `countMultibarRest` to
  // compare with its own. A count of 0 means that none has been given yet.
  multibarRest_ = MultibarRest{.bar = barsInBlock(), .count = multibarRest_ ? multibarRest_->count : 0};
}

// Needs a rest opened by `startMultibarRest`. With three staves, staff 0 leaves its count pending
// and staff 2 clears it; with a single staff there is nothing to match.
void Timing::countMultibarRest(int count) {
  // A second voice gives the count too, and one that differs would silently replace or lose it.
  if (multibarRest_->count != 0 && multibarRest_->count != count) {
    reader_.fail("Must enter same multi-bar rest in every voice!");
  }
  multibarRest_->count = count;
  if (staff_ == 0) {
    if (staffCount_ > 1) pendingMultibarCount_ = count;
    return;
  }
  if (onLastStaff()) pendingMultibarCount_.reset();
}

void Timing::checkMultibarRestsMatch() const {
  if (pendingMultibarCount_) {
    throw FatalError(Transcript().report(" ").report("You must enter the same multibar rest in ALL parts"));
  }
}

bool Timing::changeBarLength(int length) {
  // A new meter starts with a full bar, in the first block too.
  const bool endsPickup = firstBlock_ && pickupLength_ != 0;
  // Without a pickup there is no bar 0, so the opening bar becomes number 1.
  if (endsPickup) --barNumberOffset_;
  fullBarLength_ = length;
  barLength_ = length;
  pickupLength_ = 0;
  // The meter that the piece opens in takes the room that every first system keeps for one.
  meterChanged_ = !inFirstBlock();
  updateBarNumber();
  return endsPickup;
}

// The voice entries stay in the list and are only emptied, so the current voice remains valid.
// Dropping their bar ends changes the bar count, hence the update at the end.
void Timing::changeStaffCount(int count) {
  staffCount_ = count;
  for (VoiceState& state : voices_) {
    if (state.staff >= count) continue;
    state.time = 0;
    state.notes.clear();
    state.lastIsRest = false;
    state.barEnds.clear();
  }
  updateBarNumber();
}

void Timing::updateBarNumber() {
  reader_.setBarNumber(barsBeforeBlock_ + barsInBlock() - barNumberOffset_ + 1);
}

}  // namespace kwt
