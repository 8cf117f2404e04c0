// Notes, rests, chord notes and tuplets.

#include <algorithm>
#include <utility>

#include "interpret/interpreter.h"
#include "support/errors.h"
#include "support/numeric.h"

namespace kwt {
namespace {

/// The level of `letter` within three steps of `previous`.
Level nearestLevel(char letter, int transposition, Level previous) {
  constexpr int kHighOctave = 10;  // keeps the distance positive
  const Level high = levelOf(letter, kHighOctave) + transposition;
  return previous - 3 + floorModulo(high - previous + 3, kStepsPerOctave);
}

/// The levels of the lowest and the highest note that can sound: C and G, five octaves below and above the
/// middle C's.
constexpr Level kLowestPlayableLevel = kMiddleC - 5 * kStepsPerOctave;
constexpr Level kHighestPlayableLevel = kMiddleC + 5 * kStepsPerOctave + 4;

/// Inside a tuplet, the ornaments that one note hands on to the next while ornaments repeat. Segno, coda and
/// editorial accidentals are never handed on.
bool passesOnInTuplet(OrnamentKind kind) {
  switch (kind) {
    case OrnamentKind::coda:
    case OrnamentKind::smallSegno:
    case OrnamentKind::editorialQuery:
    case OrnamentKind::editorialNatural:
    case OrnamentKind::editorialFlat:
    case OrnamentKind::editorialSharp:
      return false;
    default:
      return true;
  }
}

/// Adds an ornament that a note does not have yet; a repeated one brings no shift of its own.
void addRepeated(Note& note, const Ornament& ornament) {
  if (note.hasOrnament(ornament.kind)) return;
  note.ornaments.push_back(
      {.kind = ornament.kind, .queried = ornament.queried, .trillLength = ornament.trillLength});
}

constexpr int kHalfNoteCode = 2;

}  // namespace

Level Interpreter::levelOf(const WrittenPitch& pitch, int staff) {
  const int transposition = transpositionOfStaff(staff);
  if (pitch.octave) {
    cursor_.lastLevel = kwt::levelOf(pitch.letter, *pitch.octave) + transposition;
  } else {
    cursor_.lastLevel += kStepsPerOctave * pitch.octaveShift;
    cursor_.lastLevel = nearestLevel(pitch.letter, transposition, cursor_.lastLevel);
    const bool playable =
        cursor_.lastLevel >= kLowestPlayableLevel && cursor_.lastLevel <= kHighestPlayableLevel;
    if (pitch.octaveShift != 0 && !playable) {
      throw InputError(symbolPosition_, "Octave signs take this pitch out of the playable range!");
    }
  }
  return cursor_.lastLevel;
}

void Interpreter::interpret(const NoteSymbol& symbol, const SourcePosition& position) {
  const bool isMember = cursor_.tuplet && cursor_.tuplet->membersRead > 0;
  if (isMember && cursor_.repeatsOrnaments) repeatOrnamentsInTuplet();
  if (!voiceHasNotes()) {
    cursor_.lastLevel = startLevels_[staffOfVoice()][lineOfVoice()];
    takeCarriedClef();
  }
  cursor_.afterChordNote = false;
  if (!isMember) followRepeatedBeamsBefore();

  Note& note = voice().notes.emplace_back();
  takeUpcoming(note);
  static_cast<NoteOptions&>(note) = symbol.options;
  note.position = position;
  note.duration = symbol.duration;
  if (cursor_.forcedBeamOpen) note.beam.forced = true;
  if (!isMember) startNote(note, symbol);
  if (note.isRest) {
    if (voice().isSecond) note.defaultRestOffset = kSecondVoiceRestOffset;
    // An octave digit on a rest in a tuplet sets the level the next notes are placed from; the "r" counts as
    // a "d".
    if (symbol.pitch.octave) levelOf(symbol.pitch, staffOfVoice());
  } else {
    giveLevel(note, symbol.pitch);
  }
  if (!cursor_.tuplet) applyContinuedShift(note);
  advanceTime(note);
  if (symbol.endsBar) voice().barEnds.push_back(countOf(voice().notes));
  if (cursor_.tuplet) followTuplet(note);
}

/// The note takes what was written for it before its letter, and the next note starts blank.
void Interpreter::takeUpcoming(Note& note) {
  UpcomingNote& upcoming = cursor_.upcoming;
  // Most notes have nothing written before them: only what holds something changes hands, and only what
  // changed hands is left blank.
  if (upcoming.tuplet) note.tuplet = std::exchange(upcoming.tuplet, std::nullopt);
  if (upcoming.beam != BeamMarks{}) note.beam = std::exchange(upcoming.beam, {});
  if (upcoming.signs != BarSigns{}) note.signs = std::exchange(upcoming.signs, {});
  if (upcoming.spacing != UserSpacing{}) note.spacing = std::exchange(upcoming.spacing, {});
  if (upcoming.clefChange) note.clefChange = std::exchange(upcoming.clefChange, std::nullopt);
  note.opensClefSegment = std::exchange(upcoming.opensClefSegment, false);
  note.keyChange = std::exchange(upcoming.keyChange, false);
  if (!upcoming.slurs.empty()) note.slurs = std::exchange(upcoming.slurs, {});
  if (!upcoming.graces.empty()) note.graces = std::exchange(upcoming.graces, {});
  if (!upcoming.literal.empty()) note.literal = std::exchange(upcoming.literal, {});
}

/// What a note outside a tuplet, or a tuplet's lead note, takes from the notes before it.
void Interpreter::startNote(Note& note, const NoteSymbol& symbol) {
  const std::vector<Note>& notes = voice().notes;
  const Note* previous = notes.size() >= 2 ? &notes[notes.size() - 2] : nullptr;
  if (cursor_.repeatsOrnaments) {
    for (const Ornament& ornament : cursor_.repeatedOrnaments) addRepeated(note, ornament);
  }
  // The sticky length is carried here rather than taken from the note before, so that it passes over the
  // members of a tuplet, which take no stem length of their own.
  if (cursor_.stickyStem) note.stemChange = cursor_.stickyStem;
  if (const std::optional<StemChange>& change = symbol.stemChange) {
    if (change->halfSteps) {
      note.stemChange = change->halfSteps;
      if (change->startsSticky || cursor_.stickyStem) cursor_.stickyStem = change->halfSteps;
    } else if (cursor_.stickyStem) {
      cursor_.stickyStem.reset();
    } else {
      note.stemChange = previous != nullptr ? previous->stemChange : std::nullopt;
    }
  }
  if (note.tuplet && note.tuplet->tremolo && note.tuplet->tremolo->beams == 0 &&
      symbol.durationCode == kHalfNoteCode) {
    Transcript message;
    message.print().print("Unbeamed half-note 2-note tremolo forbidden.");
    throw FatalError(message);
  }
}

void Interpreter::giveLevel(Note& note, const WrittenPitch& pitch) {
  note.level = levelOf(pitch, staffOfVoice());
  for (const WaitingSlur& waiting : cursor_.waitingSlurs) {
    Note& owner = waiting.note ? voice().notes[*waiting.note] : note;
    owner.slurs[waiting.mark].level = note.level;
  }
  cursor_.waitingSlurs.clear();
}

void Interpreter::advanceTime(const Note& note) {
  // A rest keeps the marks that "(" left before it, but their level comes from the next note.
  for (WaitingSlur& waiting : cursor_.waitingSlurs) {
    if (!waiting.note) waiting.note = countOf(voice().notes) - 1;
  }
  cursor_.time += note.duration;
  if (!cursor_.tuplet || note.duration > 0) followRepeatedBeamsAfter();
}

/// A running "X:" shift covers notes of one duration: where the duration changes, a new shift of the same
/// amount begins.
void Interpreter::applyContinuedShift(Note& note) {
  if (!cursor_.runningShift || note.spacing.groupStart) return;
  std::vector<Note>& notes = voice().notes;
  if (notes.size() < 2) return;
  Note& previous = notes[notes.size() - 2];
  if (previous.duration == note.duration) return;
  previous.spacing.groupEnd = *cursor_.runningShift;
  note.spacing.groupStart = *cursor_.runningShift;
}

void Interpreter::interpret(const TupletSymbol& symbol) {
  const int lead = countOf(voice().notes);
  cursor_.tuplet = TupletProgress{.count = symbol.count,
                                  .nominal = symbol.nominal,
                                  .start = cursor_.time,
                                  .lead = lead,
                                  .tremolo = symbol.tuplet.tremolo.has_value()};
  UpcomingNote& note = cursor_.upcoming;
  note.tuplet = symbol.tuplet;
  if (!symbol.tuplet.tremolo) return;
  note.tuplet->numberHidden = true;
  std::vector<ForcedBeam>& beams = voice().forcedBeams;
  const auto time = static_cast<float>(cursor_.time);
  if (beams.empty() || !nearlyEqual(beams.back().start, time)) {
    beams.push_back({time, time + static_cast<float>(symbol.nominal), BeamDirection::automatic});
  }
}

void Interpreter::followTuplet(Note& note) {
  TupletProgress& tuplet = *cursor_.tuplet;
  const int index = countOf(voice().notes) - 1;
  note.inTuplet = true;
  ++tuplet.membersRead;
  if (!note.isRest) {
    ++tuplet.soundingNotes;
    tuplet.lastSounding = index;
  }
  if (tuplet.tremolo && tuplet.membersRead == 1) {
    Note& lead = voice().notes[tuplet.lead];
    const int beams = lead.tuplet->tremolo->beams;
    if (beams == 0) lead.unbeamed = true;
    cursor_.upcoming.beam.forced = true;
    cursor_.upcoming.beam.multiplicity = beams;
  }
  if (note.duration > 0) endTuplet();
}

void Interpreter::endTuplet() {
  const TupletProgress tuplet = *cursor_.tuplet;
  if (cursor_.repeatsOrnaments) repeatOrnamentsInTuplet();
  const int last = countOf(voice().notes) - 1;
  // A group with one sounding note that is not its last is not beamed.
  if (tuplet.soundingNotes == 1 && tuplet.lastSounding != last) voice().notes[tuplet.lead].unbeamed = true;
  if (tuplet.tremolo) cursor_.forcedBeamOpen = false;
  cursor_.tuplet.reset();
}

/// While ornaments repeat, each note of a tuplet hands its ornaments on to the next one.
void Interpreter::repeatOrnamentsInTuplet() {
  std::vector<Note>& notes = voice().notes;
  if (notes.size() < 2) return;
  const Note& giver = notes[notes.size() - 2];
  Note& taker = notes.back();
  for (const Ornament& ornament : giver.ornaments) {
    if (passesOnInTuplet(ornament.kind)) addRepeated(taker, ornament);
  }
  if (giver.marked) taker.marked = true;
}

void Interpreter::interpret(const JoiningDotSymbol&) {
  // The scanner has given both notes of the pair their durations already.
}

void Interpreter::interpret(const ChordNoteSymbol& symbol, const SourcePosition& position) {
  Note* main = lastNote();
  if (main == nullptr) return;
  ChordNote& head = main->chord.emplace_back();
  static_cast<HeadOptions&>(head) = symbol.options;
  head.level = levelOf(symbol.pitch, staffOfVoice());
  head.position = position;
  cursor_.afterChordNote = true;

  // "(" written between a note and its chord note starts at that chord note.
  for (SlurMark& mark : cursor_.upcoming.slurs) {
    mark.level = head.level;
    mark.onChordNote = true;
    main->slurs.push_back(mark);
  }
  cursor_.upcoming.slurs.clear();
  std::erase_if(cursor_.waitingSlurs, [](const WaitingSlur& slur) { return !slur.note; });
}

}  // namespace kwt
