// Slurs, ornaments, graces, dynamics, figures, literals, spaces, arpeggios and forced beams: what is written
// on a note, or before the next one.

#include <cmath>

#include "interpret/interpreter.h"
#include "support/numeric.h"

namespace kwt {
namespace {

/// Literals before one note are joined, up to this length.
constexpr std::size_t kLongestJoinedLiteral = 128;

/// The shape that a default curvature gives a new PostScript slur: none at 0, "f" below, "h", "H" and "HH"
/// above.
std::optional<int> defaultShape(float curvature) {
  constexpr int kFlat = 1;
  constexpr int kShapeOfNoCurvature = 3;
  const int steps = nearest(curvature);
  if (steps == 0) return std::nullopt;
  // One step down is a case of its own, since the sum would give 2 for it, not 1. Steps of 1, 2
  // and 3 give 4, 5 and 6.
  return steps == -1 ? kFlat : steps + kShapeOfNoCurvature;
}

/// A note has one ornament of each kind; a later one of the same kind takes its place.
void addOrnament(std::vector<Ornament>& ornaments, const Ornament& ornament) {
  for (Ornament& present : ornaments) {
    if (present.kind == ornament.kind) {
      // The new ornament keeps the list position of the one it replaces.
      present = ornament;
      return;
    }
  }
  ornaments.push_back(ornament);
}

}  // namespace

void Interpreter::interpret(const SlurSymbol& symbol) {
  const bool fontSlurs = score_->settings.slurStyle == SlurStyle::font;
  SlurMark mark;
  static_cast<SlurOptions&>(mark) = symbol.options;
  const bool isTieMark = symbol.mark == 't';
  // With font slurs a "t" is the unnamed tie even when it carries an id. Otherwise a given id
  // counts, and the unnamed tie or slur stands in for a lacking one.
  mark.id = fontSlurs && isTieMark ? kUnnamedTie : symbol.id.value_or(isTieMark ? kUnnamedTie : kUnnamedSlur);
  // Braces give the tie form in both styles, a "t" only when it has an id and the slurs are not
  // font slurs.
  if (symbol.mark == '{' || symbol.mark == '}' || (!fontSlurs && isTieMark && symbol.id)) mark.tieForm = true;
  if (fontSlurs) {
    mark.shape = symbol.fontShape;
    mark.eitherVoice = false;
  }
  slurs_.pair(mark, staffOfVoice(), lineOfVoice());
  // The running default curvature goes only to a start without a shape of its own, and not to font
  // slurs.
  if (!fontSlurs && mark.isStart && !mark.shape) mark.shape = defaultShape(slurCurvature_);

  if (symbol.belongsToNextNote()) {
    cursor_.upcoming.slurs.push_back(mark);
    // The mark must already be in the list, because its index is the count less one: the second
    // waiting mark gets index 1. The empty note index says that it still sits on the upcoming
    // note.
    cursor_.waitingSlurs.push_back({std::nullopt, countOf(cursor_.upcoming.slurs) - 1});
    return;
  }
  Note* note = lastNote();
  if (note == nullptr) return;
  // Right after a chord note the mark belongs to that head and takes its level and side; otherwise
  // it takes the main note's level. On a rest no level is set here.
  if (cursor_.afterChordNote && note->isChord()) {
    const ChordNote& head = note->chord.back();
    mark.level = head.level;
    mark.onChordNote = true;
    mark.headSide = head.side;
  } else if (!note->isRest) {
    mark.level = note->level;
  }
  note->slurs.push_back(mark);
}

void Interpreter::interpret(const OrnamentSymbol& symbol) {
  Note* note = lastNote();
  if (note == nullptr) return;
  note->marked = true;
  std::vector<Ornament>& ornaments =
      cursor_.afterChordNote && note->isChord() ? note->chord.back().ornaments : note->ornaments;
  addOrnament(ornaments, symbol.ornament);
  if (symbol.repeats) {
    cursor_.repeatsOrnaments = true;
    // The whole list is copied, so ornaments that this note or head had before the repeating one
    // are repeated too.
    cursor_.repeatedOrnaments = ornaments;
  }
}

void Interpreter::interpret(const EndOrnamentsSymbol&) {
  Note* note = lastNote();
  if (note != nullptr) {
    note->marked = true;
    std::vector<Ornament>& ornaments =
        cursor_.afterChordNote && note->isChord() ? note->chord.back().ornaments : note->ornaments;
    // The closing note receives the repeated ornaments here. Kind, query and trill length are the
    // only fields copied, so the others fall back to their defaults, and editorial accidentals are
    // left out.
    for (const Ornament& ornament : cursor_.repeatedOrnaments) {
      if (!isEditorialAccidental(ornament.kind))
        addOrnament(
            ornaments,
            {.kind = ornament.kind, .queried = ornament.queried, .trillLength = ornament.trillLength});
    }
  }
  cursor_.repeatsOrnaments = false;
  cursor_.repeatedOrnaments.clear();
}

void Interpreter::interpret(const SegnoSymbol& symbol) {
  if (Note* note = lastNote()) {
    note->segno = symbol.raise;
    note->marked = true;
  }
}

void Interpreter::interpret(const BreathSymbol& symbol) {
  if (Note* note = lastNote()) note->breath = symbol.breath;
}

void Interpreter::interpret(const GraceSymbol& symbol) {
  GraceGroup group;
  static_cast<GraceOptions&>(group) = symbol.options;
  const int staff = staffOfVoice();
  Level& startLevel = startLevels_[staff][lineOfVoice()];
  for (const GraceSymbol::Note& written : symbol.notes) {
    // Graces before a voice's first note start from where the voice starts.
    if (!voiceHasNotes() && group.notes.empty()) cursor_.lastLevel = startLevel;
    group.notes.push_back({levelOf(written.pitch, staff), written.accidental});
  }
  // The reference writes through to startLevels_. A second group before the first note resets to
  // this level, and so goes on from where the first group ended.
  if (!voiceHasNotes()) startLevel = cursor_.lastLevel;

  // A group of kind "before" waits for the next note. Other groups go to the last note, and are
  // dropped if the voice has none.
  if (group.kind == GraceKind::before) {
    cursor_.upcoming.graces.push_back(std::move(group));
  } else if (Note* note = lastNote()) {
    note->graces.push_back(std::move(group));
  }
}

void Interpreter::interpret(const DynamicSymbol& symbol) {
  Note* note = lastNote();
  // Leaving before the pairing means that a hairpin without a note to carry it opens or ends
  // nothing.
  if (note == nullptr) return;
  Dynamic dynamic = symbol.dynamic;
  dynamic.raiseGiven = symbol.raiseGiven;
  dynamic.shiftGiven = symbol.shiftGiven;
  // Pairing sets endsHairpin on the local copy, so it has to come before the copy is moved into
  // the note.
  if (dynamic.isHairpin()) hairpins_.pair(dynamic, staffOfVoice(), lineOfVoice());
  note->dynamics.push_back(std::move(dynamic));
  note->marked = true;
}

void Interpreter::interpret(const FigureSymbol& symbol, const SourcePosition&) {
  // The line is asked for before the time is checked, so a third figured voice stops the run even
  // if its figure would be lost.
  const int line = figureLines_.lineOf(staffOfVoice(), lineOfVoice());
  Note* note = lastNote();
  // Inside a tuplet a note has no duration of its own, so its figure stands at the start of the group.
  const int noteStart = cursor_.time - (note != nullptr ? note->duration : 0);
  // The cursor stands after the last note: at time 32, after a note of 16, a delay of 8 puts the
  // figure at 32 - 16 + 8 = 24.
  const int time = noteStart + symbol.delay;
  // The block's end itself is already too late: in a block of 64, time 63 is kept and 64 is lost
  // with a warning, while the run goes on.
  if (time >= blockLength()) {
    console_->print().report(
        concat("WARNING: Figure \"", symbol.text, "\" floats past the end of its block; it is lost"));
    return;
  }
  block_.figures[line].push_back({time, symbol.text, symbol.raise, symbol.dropChange});
  // A floating figure is stored but does not mark the note as figured.
  if (note != nullptr && !symbol.floating) note->figured = true;
  voice().figureLine = line;
}

void Interpreter::interpret(const LiteralSymbol& symbol) {
  switch (symbol.place) {
    case LiteralPlace::beforeNextNote:
      if (symbol.isLyric) loadLyrics();
      addLiteralToNextNote(symbol.text);
      break;
    case LiteralPlace::preamble:
      document_->lineIn(TexDocument::Section::literals, symbol.text, '%');
      break;
    case LiteralPlace::body:
      document_->line(symbol.text, '%');
      break;
  }
}

void Interpreter::addLiteralToNextNote(const std::string& text) {
  std::string& literal = cursor_.upcoming.literal;
  // The limit holds only for joining, so a single longer literal passes. After 100 characters, 28
  // more are accepted and 29 stop the run.
  if (!literal.empty() && literal.size() + text.size() > kLongestJoinedLiteral) {
    Transcript message;
    message.printAndLog().printAndLog("Merged type-1 TeX strings longer than 128 characters");
    throw FatalError(message);
  }
  literal += text;
}

/// The first lyric of a pass loads the lyric macros.
void Interpreter::loadLyrics() {
  if (lyricsLoaded_) return;
  document_->lineIn(TexDocument::Section::literals, "\\input musixlyr %");
  lyricsLoaded_ = true;
}

void Interpreter::interpret(const SpaceSymbol& symbol) {
  UserSpacing& upcoming = cursor_.upcoming.spacing;
  switch (symbol.kind) {
    case SpaceSymbol::Kind::space:
      // Spaces before the same note add up, 2 and then 3 giving 5, whereas a later shift replaces
      // an earlier one.
      upcoming.spaceBefore = upcoming.spaceBefore.value_or(0) + symbol.points;
      break;
    case SpaceSymbol::Kind::shift:
      upcoming.shift = symbol.points;
      break;
    case SpaceSymbol::Kind::groupStart:
      upcoming.groupStart = symbol.points;
      cursor_.runningShift = symbol.points;
      break;
    case SpaceSymbol::Kind::groupEnd:
      // The end takes the shift remembered from the group's start, or 0 if none is running.
      if (Note* note = lastNote()) note->spacing.groupEnd = cursor_.runningShift.value_or(0);
      cursor_.runningShift.reset();
      break;
  }
}

void Interpreter::interpret(const ArpeggioSymbol& symbol) {
  Note* note = lastNote();
  if (note == nullptr) return;
  if (note->isChord()) {
    note->chord.back().arpeggio = true;
  } else {
    note->arpeggioOnMainNote = true;
  }
  // A note keeps one arpeggio. A later one replaces it only if it has a left shift, so a plain
  // sign on another chord note does not wipe out a shift already given.
  if (symbol.arpeggio.leftShift || !note->arpeggio) note->arpeggio = symbol.arpeggio;
}

void Interpreter::interpret(const BeamStartSymbol& symbol) {
  openForcedBeam(symbol.direction);
  static_cast<BeamOptions&>(cursor_.upcoming.beam) = symbol.options;
  if (symbol.options.jumpsIn) cursor_.resumesJumpedBeam = true;
  if (symbol.repeats) {
    repeatedBeams_ = RepeatedBeams{.firstStart = static_cast<float>(cursor_.time)};
  } else {
    // A beam start that does not repeat ends any repetition in progress.
    repeatedBeams_.reset();
  }
}

void Interpreter::interpret(const BeamEndSymbol& symbol) {
  if (repeatedBeams_ && !repeatedBeams_->period) {
    // The first end fixes the period and later ones leave it alone. A beam from 8 to 24 gives 16,
    // with boundaries at 8, 24, 40 and so on.
    repeatedBeams_->period = static_cast<float>(cursor_.time) - repeatedBeams_->firstStart;
  }
  Note* note = lastNote();
  switch (symbol) {
    case BeamEndSymbol::end:
    case BeamEndSymbol::jump: {
      closeForcedBeam();
      if (symbol == BeamEndSymbol::jump && note != nullptr) note->beam.jumpsOut = true;
      if (cursor_.resumesJumpedBeam) {
        // The last bar end equals the note count when a bar has just closed after the last note;
        // the next note then begins a new bar and is not marked as following the jump.
        const bool atBarLine = !voice().barEnds.empty() && voice().barEnds.back() == countOf(voice().notes);
        if (!atBarLine) cursor_.upcoming.beam.followsJump = true;
        cursor_.resumesJumpedBeam = false;
      }
      break;
    }
    case BeamEndSymbol::secondaryBreak:
      if (note != nullptr) note->beam.secondaryBreak = true;
      break;
    case BeamEndSymbol::pause:
      if (note != nullptr) note->beam.pauses = true;
      // A pause leaves the forced beam open: the last note is marked as pausing and the next as
      // resuming.
      cursor_.upcoming.beam.resumes = true;
      break;
  }
}

void Interpreter::openForcedBeam(BeamDirection direction) {
  const auto time = static_cast<float>(cursor_.time);
  // The end equals the start until closeForcedBeam sets it.
  voice().forcedBeams.push_back({time, time, direction});
  cursor_.forcedBeamOpen = true;
}

void Interpreter::closeForcedBeam() {
  if (!cursor_.forcedBeamOpen || voice().forcedBeams.empty()) return;
  voice().forcedBeams.back().end = static_cast<float>(cursor_.time);
  cursor_.forcedBeamOpen = false;
}

/// Whether the voice stands where one of the beams that "[:" repeats begins or ends.
static bool onRepeatedBeamBoundary(float time, float firstStart, std::optional<float> period) {
  // The period must be known and above the tolerance before fmod divides by it, as a zero period
  // has no remainder.
  return period && *period > kTolerance && std::fmod(time - firstStart, *period) < kTolerance;
}

void Interpreter::followRepeatedBeamsBefore() {
  // A beam that is already open is left alone. A boundary both ends and starts a beam: once
  // followRepeatedBeamsAfter has closed one there, this can open the next.
  if (!repeatedBeams_ || cursor_.forcedBeamOpen) return;
  if (onRepeatedBeamBoundary(static_cast<float>(cursor_.time), repeatedBeams_->firstStart,
                             repeatedBeams_->period)) {
    openForcedBeam(BeamDirection::automatic);
  }
}

void Interpreter::followRepeatedBeamsAfter() {
  if (!repeatedBeams_ || !cursor_.forcedBeamOpen) return;
  if (onRepeatedBeamBoundary(static_cast<float>(cursor_.time), repeatedBeams_->firstStart,
                             repeatedBeams_->period)) {
    closeForcedBeam();
  }
}

void Interpreter::interpret(const TexLineSymbol& symbol) {
  document_->line(symbol.text);
}

}  // namespace kwt
