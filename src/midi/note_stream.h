#pragma once

#include <optional>
#include <span>
#include <vector>

#include "midi/recorded_stream.h"
#include "model/pitch.h"
#include "support/console.h"
#include "support/errors.h"
#include "support/state.h"

namespace kwt {

/// A head that sounds: its level with the instrument's transposition, and the accidental written on it.
struct SoundingHead {
  Level level = 0;
  std::optional<AccidentalKind> accidental;
  SourcePosition position;
};

/// How a channel's notes sound at the moment.
struct Touch {
  int key = 0;  // sharps, negative for flats
  int gap = 0;  // ticks by which each note stops early
  int velocity = 0;
  bool relativeAccidentals = false;  // "Ar": an accidental adds to the key's sharp or flat
};

/// A level that had an accidental, and the semitones that it moved the note.
struct RememberedAccidental {
  Level level = 0;
  int semitones = 0;

  bool operator==(const RememberedAccidental& other) const = default;
};

/// One end of an unnamed slur or tie at a note, which makes a tie when both ends have the same pitch.
struct SlurEnd {
  bool isStart = true;
  std::optional<Level> level;  // with the transposition; none on a rest
};

/// The events of one channel: the notes and rests of one voice line, in order. A note stops `gap` ticks
/// early and the next note starts that much later, so that repeated notes are heard apart and the channel
/// keeps in step with the bars.
class NoteStream {
 public:
  /// The slur ends at the note about to be added.
  void markSlurs(std::span<const SlurEnd> ends, bool noteHasAccidental);

  void addRest(float duration);
  void addNote(const SoundingHead& main, std::span<const SoundingHead> chord, float duration,
               const Touch& touch, Console& console);

  /// Writes the pending rest as a silent event, so that a macro can begin or end here.
  void carryTime(int gap);

  /// Accidentals hold for the bar in which they are written.
  void startBar() { inBar_.clear(); }

  /// A bar ends with this note: its accidentals may hold for the first note of the next bar.
  void carryAccidentals(const SoundingHead& last, std::span<const SoundingHead> chord,
                        bool chordShowsAccidental);

  // MIDI macros: the events between a recording's start and end sound again where it is played.
  void startRecording(int macro);
  void endRecording(int macro);
  void play(int macro);
  bool hasMacro(int macro) const { return stream_.hasMacro(macro); }

  const RecordedStream& stream() const { return stream_; }

  bool operator==(const NoteStream& other) const = default;

 private:
  /// The gap owed when a macro's recording starts and ends: the first note-on of the macro makes up the
  /// one at its start, and the next note after it is played makes up the one at its end.
  struct MacroGaps {
    int atStart = 0;
    int atEnd = 0;

    bool operator==(const MacroGaps& other) const = default;
  };

  struct TieState {
    Level startLevel = 0;   // of a note where an unnamed slur starts; 0 for none
    Level endLevel = 0;     // the same level, when the slur stops on it without an accidental
    bool pending = false;   // the slur started on the last note, and may stop on this one
    bool restarts = false;  // on this note one slur stops on the pitch and the next one starts
    int startNoteEnd = 0;   // events up to the note-ons of the note where it started
    int startPitch = 0;

    bool operator==(const TieState& other) const = default;
  };

  int pitchOf(const SoundingHead& head, const Touch& touch);
  void rememberInBar(const SoundingHead& head);
  void noteTieStart(Level level, int pitch);
  int lengthInTicks(float duration);
  void finishTie(bool noteHasAccidental, Console& console);
  void mergeTiedNotes(Console& console);

  RecordedStream stream_;
  std::optional<float> pendingRest_;
  int owedGap_ = 0;  // ticks by which the last note stopped early, which the next note-on makes up
  std::vector<RememberedAccidental> inBar_;
  std::vector<RememberedAccidental> carried_;  // from the end of the last bar
  std::vector<RememberedAccidental> used_;     // those of `carried_` that the note now added uses
  TieState tie_;
  std::vector<MacroGaps> macroGaps_;  // by macro number
  int notesOf69Ticks_ = 0;            // so far: seven septuplet sixteenths must come to 480 ticks together
  int notesOf34Ticks_ = 0;            // seven septuplet thirty-seconds, to 240
  Scratch<std::vector<int>> chordPitches_;  // of the note being added
};

}  // namespace kwt
