#include "midi/note_stream.h"

#include <algorithm>

#include "midi/midi_pitch.h"
#include "support/numeric.h"

namespace kwt {
namespace {

constexpr int kHighestPitch = 127;

/// Seven notes of a septuplet do not fall on whole ticks. Those of 480 / 7 ticks are rounded to 69 and
/// the last three of every seven shortened to 68; those of 240 / 7 are rounded to 34 and the last two
/// of every seven lengthened to 35.
struct SeptupletRounding {
  int roundedTicks;
  int correctedTicks;
  int firstCorrected;  // of seven, from 1
};

constexpr SeptupletRounding kSixteenthSeptuplet = {69, 68, 5};
constexpr SeptupletRounding kThirtySecondSeptuplet = {34, 35, 6};
constexpr int kSeptuplet = 7;

int correctedLength(const SeptupletRounding& rounding, int& count) {
  ++count;
  const int place = (count - 1) % kSeptuplet + 1;
  return place >= rounding.firstCorrected ? rounding.correctedTicks : rounding.roundedTicks;
}

const RememberedAccidental* find(const std::vector<RememberedAccidental>& list, Level level) {
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.level == level; });
  return found == list.end() ? nullptr : &*found;
}

int pitchOfEvent(const TrackEvent& event) {
  if (const auto* on = std::get_if<MidiNoteOn>(&event.message)) return on->pitch;
  if (const auto* off = std::get_if<MidiNoteOff>(&event.message)) return off->pitch;
  return -1;
}

}  // namespace

void NoteStream::markSlurs(std::span<const SlurEnd> ends, bool noteHasAccidental) {
  bool stopsOnPitch = false;
  tie_.restarts = false;
  for (const SlurEnd& end : ends) {
    if (end.isStart) {
      if (!end.level) continue;
      tie_.startLevel = *end.level;
      if (stopsOnPitch) tie_.restarts = true;
    } else if (tie_.pending) {
      if (end.level == tie_.startLevel && !noteHasAccidental) {
        tie_.endLevel = tie_.startLevel;
        stopsOnPitch = true;
      } else {
        tie_ = {};
      }
    }
  }
}

void NoteStream::addRest(float duration) {
  carried_.clear();
  // A slur that stops on a rest ties nothing, and the next note must not be merged with the one before.
  if (tie_.pending) tie_ = {};
  pendingRest_ = pendingRest_.value_or(0) + duration;
}

void NoteStream::addNote(const SoundingHead& main, std::span<const SoundingHead> chord, float duration,
                         const Touch& touch, Console& console) {
  std::vector<int>& chordPitches = *chordPitches_;
  chordPitches.clear();
  for (const SoundingHead& head : chord) {
    const int pitch = pitchOf(head, touch);
    noteTieStart(head.level, pitch);
    rememberInBar(head);
    chordPitches.push_back(pitch);
  }

  int delay = owedGap_;
  if (pendingRest_) delay += nearest(kTicksPerSixtyFourth * *pendingRest_);
  pendingRest_.reset();
  const int pitch = pitchOf(main, touch);
  stream_.append({delay, MidiNoteOn{pitch, touch.velocity}});
  noteTieStart(main.level, pitch);
  rememberInBar(main);
  for (const int chordPitch : chordPitches) stream_.append({0, MidiNoteOn{chordPitch, touch.velocity}});
  if (tie_.startLevel > 0 && !tie_.pending) tie_.startNoteEnd = stream_.size();

  // A note shorter than the gap would end before it starts: it loses half its length instead.
  const int length = lengthInTicks(duration);
  const int gap = length < touch.gap ? length / 2 : touch.gap;
  stream_.append({length - gap, MidiNoteOff{pitch}});
  for (const int chordPitch : chordPitches) stream_.append({0, MidiNoteOff{chordPitch}});
  owedGap_ = gap;

  std::swap(carried_, used_);
  used_.clear();
  finishTie(main.accidental.has_value(), console);
  if (tie_.startLevel > 0) tie_.pending = true;
}

void NoteStream::carryTime(int gap) {
  if (!pendingRest_) return;
  const int ticks = nearest(kTicksPerSixtyFourth * *pendingRest_);
  pendingRest_.reset();
  int delay = ticks;
  if (stream_.isEmpty()) {
    // The first note-on of a channel has no gap to make up; after this event the next one has.
    owedGap_ = std::min(gap, ticks);
    delay -= owedGap_;
  }
  stream_.append({delay, MidiNoteOff{kTimeCarrierPitch}});
}

void NoteStream::carryAccidentals(const SoundingHead& last, std::span<const SoundingHead> chord,
                                  bool chordShowsAccidental) {
  const auto carry = [&](RememberedAccidental accidental) {
    if (!find(carried_, accidental.level)) carried_.push_back(accidental);
  };
  if (last.accidental) carry({last.level, semitonesOf(*last.accidental)});
  if (chordShowsAccidental) {
    for (const SoundingHead& head : chord) {
      if (head.accidental) carry({head.level, semitonesOf(*head.accidental)});
    }
  }
  const auto isHeadLevel = [&](Level level) {
    return level == last.level || std::any_of(chord.begin(), chord.end(),
                                              [&](const SoundingHead& head) { return head.level == level; });
  };
  for (const RememberedAccidental& entry : inBar_) {
    if (isHeadLevel(entry.level)) carry(entry);
  }
}

void NoteStream::startRecording(int macro) {
  stream_.startRecording(macro);
  if (macro >= countOf(macroGaps_)) macroGaps_.resize(macro + 1);
  macroGaps_[macro].atStart = owedGap_;
}

void NoteStream::endRecording(int macro) {
  stream_.endRecording(macro);
  if (macro < countOf(macroGaps_)) macroGaps_[macro].atEnd = owedGap_;
}

/// When the channel owes more of a gap here than where the recording started, as when that was its very
/// beginning, a silent event makes up the difference first.
void NoteStream::play(int macro) {
  const MacroGaps gaps = macro < countOf(macroGaps_) ? macroGaps_[macro] : MacroGaps{};
  if (owedGap_ > gaps.atStart) stream_.append({owedGap_ - gaps.atStart, MidiNoteOff{kTimeCarrierPitch}});
  stream_.play(macro);
  owedGap_ = gaps.atEnd;
}

/// A written accidental holds for the rest of the bar, and one from the end of the bar before for as long
/// as the notes that follow it use it. Unless accidentals are relative, each replaces the key's.
int NoteStream::pitchOf(const SoundingHead& head, const Touch& touch) {
  const int plain = plainPitch(head.level);
  const int inKey = plain + keyShift(head.level, touch.key);
  std::optional<int> semitones;
  if (head.accidental) {
    semitones = semitonesOf(*head.accidental);
  } else if (const RememberedAccidental* earlier = find(inBar_, head.level)) {
    semitones = earlier->semitones;
  } else if (const RememberedAccidental* carried = find(carried_, head.level)) {
    semitones = carried->semitones;
    used_.push_back(*carried);
  }
  int pitch = inKey;
  if (semitones) pitch = (touch.relativeAccidentals ? inKey : plain) + *semitones;
  if (pitch < 0 || pitch > kHighestPitch)
    throw InputError(head.position, "MIDI pitch must be in range 0-127!");
  return pitch;
}

void NoteStream::rememberInBar(const SoundingHead& head) {
  if (!head.accidental) return;
  std::erase_if(inBar_, [&](const RememberedAccidental& entry) { return entry.level == head.level; });
  inBar_.push_back({head.level, semitonesOf(*head.accidental)});
}

void NoteStream::noteTieStart(Level level, int pitch) {
  if (tie_.startLevel == level && !tie_.pending) tie_.startPitch = pitch;
}

int NoteStream::lengthInTicks(float duration) {
  const int ticks = nearest(kTicksPerSixtyFourth * duration);
  if (ticks == kSixteenthSeptuplet.roundedTicks) return correctedLength(kSixteenthSeptuplet, notesOf69Ticks_);
  if (ticks == kThirtySecondSeptuplet.roundedTicks) {
    return correctedLength(kThirtySecondSeptuplet, notesOf34Ticks_);
  }
  return ticks;
}

void NoteStream::finishTie(bool noteHasAccidental, Console& console) {
  if (!tie_.pending) return;
  if (tie_.endLevel == tie_.startLevel && !noteHasAccidental) mergeTiedNotes(console);
  tie_.pending = false;
  tie_.endLevel = 0;
  if (!tie_.restarts) tie_.startLevel = 0;
}

/// The note where the tie starts sounds on until this note's end: its note-off and this note-on go, and
/// the events between and after keep their times.
void NoteStream::mergeTiedNotes(Console& console) {
  // A macro command between the two notes has already fixed the events before it.
  if (!stream_.canChangeFrom(tie_.startNoteEnd)) return;
  EventStream tail = stream_.takeFrom(tie_.startNoteEnd);
  std::vector<int> matches;
  for (int i = 0; i < countOf(tail) && countOf(matches) < 2; ++i) {
    if (pitchOfEvent(tail[i]) == tie_.startPitch) matches.push_back(i);
  }
  if (countOf(matches) < 2) {
    for (const TrackEvent& event : tail) stream_.append(event);
    console.report("Program error, tied notes, send source to Dr. Kip");
    return;
  }
  int time = 0;
  int lastKept = 0;
  for (int i = 0; i < countOf(tail); ++i) {
    time += tail[i].delta;
    if (i == matches[0] || i == matches[1]) continue;
    stream_.append({time - lastKept, tail[i].message});
    lastKept = time;
  }
}

}  // namespace kwt
