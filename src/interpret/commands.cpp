// Meter, key and MIDI commands; clef changes, bar signs, voltas and the stem rule of bass staves.

#include "interpret/interpreter.h"
#include "support/numeric.h"

namespace kwt {
namespace {

/// The characters of a volta text that are kept.
constexpr std::size_t kLongestVoltaText = 20;

}  // namespace

void Interpreter::interpret(const MeterCommand& command) {
  state_->meter.meter = command.meter;
  state_->meter.printed = command.printed;
  // The meter that the piece opens in is the preamble's and the MIDI file's opening one.
  if (command.opensPiece) return;
  state_->meter.changePending = true;
  midi_->changeMeter(command.meter);
}

void Interpreter::interpret(const KeyCommand& command) {
  if (command.ignoreNaturals) state_->key.ignoreNaturals = true;
  switch (command.kind) {
    case KeyCommand::Kind::instruments: {
      std::vector<InstrumentKey> keys;
      for (const InstrumentTransposition& entry : command.instruments) {
        if (entry.instrument < 0 || entry.instrument >= countOf(transpositions_)) continue;
        transpositions_[entry.instrument] = entry.transposition;
        keys.push_back({entry.instrument, entry.key});
      }
      // Those of the first block are in the preamble already. A later one is written with the block's key
      // change, or else at its next note as a change of those instruments' signatures only.
      if (inFirstBlock_) return;
      state_->key.instrumentKeys = std::move(keys);
      if (!keyChangedInBlock_) {
        keyChangedInBlock_ = true;
        state_->key.instrumentsOnly = true;
        cursor_.upcoming.keyChange = true;
      }
      return;
    }
    case KeyCommand::Kind::transposition:
      midi_->changeKey(command.key + transpositionKeyOffset_, cursor_.time);
      std::fill(transpositions_.begin(), transpositions_.end(), command.transposition);
      // The layout pass has put the transposed key into the opening state.
      transpositionKeyOffset_ = state_->key.signature - score_->header.key;
      return;
    case KeyCommand::Kind::change:
      midi_->changeKey(command.key + transpositionKeyOffset_, cursor_.time);
      state_->key.previous = state_->key.signature;
      state_->key.signature = command.key + transpositionKeyOffset_;
      state_->key.instrumentsOnly = false;
      keyChangedInBlock_ = true;
      // A change before the first note of the piece gives the key that the preamble opens in.
      if (command.opensPiece) {
        state_->key.previous = state_->key.signature;
      } else {
        cursor_.upcoming.keyChange = true;
      }
      return;
  }
}

void Interpreter::interpret(const MidiCommand& command) {
  console_->say("#14928 Calling getmidi from getnote");
  midi_->apply(command);
}

/// A clef change belongs to the staff's first voice, whichever voice it is written in, and takes effect at
/// that voice's next note.
void Interpreter::interpret(const ClefCommand& command) {
  const int staff = staffOfVoice();
  Staff& written = block_.staves[staff];
  const bool inFirstVoice = written.firstVoice == cursor_.voice;
  const Voice& first = block_.voices[written.firstVoice];
  int time = cursor_.time;
  if (!inFirstVoice) {
    time = 0;
    for (const Note& note : first.notes) time += note.duration;
  }
  int regionStart = time;
  if (inFirstVoice && cursor_.tuplet && cursor_.tuplet->count > 0) {
    const TupletProgress& tuplet = *cursor_.tuplet;
    regionStart = tuplet.start + tuplet.membersRead * tuplet.nominal / tuplet.count;
  }
  const ClefRegion region{static_cast<float>(regionStart), middleLineOf(command.clef)};
  if (first.notes.empty()) {
    written.clefs.front() = region;
  } else {
    written.clefs.push_back(region);
  }
  if (inFirstVoice) {
    cursor_.upcoming.clefChange = command.clef;
  } else {
    carryClef(staff, command.clef);  // its region starts after the first voice's last note
  }

  // The treble clef with the octave mark transposes its instrument by an octave, until another clef comes.
  int& transposition = transpositions_[written.instrument];
  int octave = 0;
  if (command.clef == Clef::octaveTreble) {
    octave = kStepsPerOctave;
  } else if (transposition == kStepsPerOctave) {
    octave = -kStepsPerOctave;
  }
  transposition += octave;
  cursor_.lastLevel += octave;
  if (first.notes.empty()) {
    for (Level& start : startLevels_[staff]) start += octave;
  }
  markClefSegment(staff, time);
}

/// A clef change starts a new segment of evenly spaced notes at the first note, on this staff or one below
/// it, that begins at its time.
void Interpreter::markClefSegment(int staff, int time) {
  const bool inFirstVoice = block_.staves[staff].firstVoice == cursor_.voice;
  if (staff == 0) {
    if (inFirstVoice) cursor_.upcoming.opensClefSegment = true;
    return;
  }
  for (int below = 0; below <= staff; ++below) {
    std::vector<Note>& notes = block_.voices[block_.staves[below].firstVoice].notes;
    int start = 0;
    for (Note& note : notes) {
      if (start == time) {
        note.opensClefSegment = true;
        return;
      }
      if (start > time) break;
      start += note.duration;
    }
    if (below == staff && start == time && inFirstVoice) {
      cursor_.upcoming.opensClefSegment = true;
      return;
    }
  }
}

/// A clef change that takes effect at the end of the block is shown before the staff's first note of the
/// next.
void Interpreter::carryClef(int staff, Clef clef) {
  if (staff >= countOf(carriedClefs_)) carriedClefs_.resize(staff + 1);
  carriedClefs_[staff] = clef;
}

/// A clef change carried from the block before is shown before the staff's first note, unless the block gives
/// a clef there itself.
void Interpreter::takeCarriedClef() {
  const int staff = staffOfVoice();
  if (voice().isSecond || staff >= countOf(carriedClefs_) || !carriedClefs_[staff]) return;
  const Clef clef = *carriedClefs_[staff];
  carriedClefs_[staff].reset();
  if (cursor_.upcoming.clefChange) return;
  cursor_.upcoming.clefChange = clef;
  markClefSegment(staff, 0);
}

void Interpreter::interpret(const BarSignCommand& command) {
  BarSigns& signs = cursor_.upcoming.signs;
  if (command.leftRepeat) signs.leftRepeat = true;
  if (command.sign == EndSign::none) return;
  addEndSign(signs, command.sign);
  pendingEndSign_ = command.sign;
}

void Interpreter::interpret(const VoltaCommand& command) {
  BarSigns& signs = cursor_.upcoming.signs;
  if (!command.text.empty()) signs.volta = command.text.substr(0, kLongestVoltaText);
  if (command.ends) signs.voltaEnds = true;
  if (command.closed) signs.voltaClosed = true;
}

void Interpreter::interpret(const BassRuleCommand&) {
  style_.bassRule = !style_.bassRule;
}

}  // namespace kwt
