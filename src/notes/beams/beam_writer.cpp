/*
 * Chooses, note by note, which beam text a voice needs, and keeps the state on which that choice
 * depends. `startBar` resets the voices of the bar, `open` starts or resumes a group, and
 * `noteText` hands the note to the function for a first, inner or last note and steps on to the
 * next group. Both work on the same `VoiceBeams`, so `open` must come first for a given note. The
 * record of a jumped beam is shared by the voices and outlives the bar, which lets one voice
 * continue what another left open.
 */
#include "notes/beams/beam_writer.h"

#include "notes/beams/beam_context.h"
#include "notes/beams/beam_fit.h"
#include "notes/note_text.h"
#include "notes/rest_placement.h"
#include "support/numeric.h"
#include "support/text.h"
#include "tex/arguments.h"

namespace kwt {
namespace {

// Sizes the table and wraps its index; voices 1 to 24 leave slot 0 free.
constexpr int kVoiceNumbers = 25;  // voices count from 1

bool startsTremolo(const Note& note) {
  return note.tuplet && note.tuplet->tremolo;
}

/// What the resumed part of a jumped beam puts before its first note: the levels beyond those that went on.
std::string resumeText(const BeamContext& c, int levels) {
  // With 3 levels here and 2 carried over, `bbb` names the third; with 2 and 2 nothing is added.
  if (!c.note().beam.jumpsIn || !c.jump.pending || levels <= c.jump.multiplicity) return {};
  return concat("\\n", std::string(static_cast<std::size_t>(levels), 'b'), stemLetter(c.jump.stem),
                argument(c.jump.interrupted % 24));
}

/// What the interrupted part puts before its last note when the next segment is slower: the shorter levels
/// end, since they will not reach the resumed part.
std::string interruptText(const BeamContext& c, const BarLayout& bar, int segment) {
  // `jump` must already hold the interruption made at this note, which `lastBeamedNote` records.
  if (!c.jump.pending || c.jump.interrupted != c.voiceNumber() || !c.note().beam.jumpsOut) return {};
  if (segment + 1 >= countOf(bar.segments)) return {};
  const float now = bar.segments[segment].step;
  const float next = bar.segments[segment + 1].step;
  if (next <= now) return {};
  const std::string end = concat(stemLetter(c.stem()), argument(c.voiceNumber() % 24));
  // From a step of 2 to one of 8, levels three and two end, the higher first; from 4 to 8 level
  // two ends, and from 2 to 4 level three. Other pairs add nothing.
  if (nearlyEqual(next, 8) && nearlyEqual(now, 2)) return concat("\\tbbb", end, "\\tbb", end);
  if (nearlyEqual(next, 8) && nearlyEqual(now, 4)) return concat("\\tbb", end);
  if (nearlyEqual(next, 4) && nearlyEqual(now, 2)) return concat("\\tbbb", end);
  return {};
}

// A pausing beam keeps its group and start, so that a later note that resumes it finds the voice
// still in the beam. Otherwise this steps to the next group, so it must run once per group.
void endGroup(VoiceBeams& beams, bool keepsLine) {
  if (keepsLine) return;
  beams.inTuplet = false;
  beams.inBeam = false;
  beams.start = -1;
  beams.singleNote = false;
  ++beams.group;
}

}  // namespace

// Keeps pointers to its arguments, which must live as long as notes of this bar are written.
// `jump_` is left alone, because its beam may go on in this bar.
void BeamWriter::startBar(BarLayout& bar, const SystemMetrics& system, FigureDrops& drops) {
  bar_ = &bar;
  system_ = &system;
  drops_ = &drops;
  voices_.resize(kVoiceNumbers);
  for (const BarVoice& voice : bar.voices) {
    VoiceBeams& beams = voices_[voice.voice->number % kVoiceNumbers];
    beams.group = 0;
    beams.inBeam = false;
    beams.inTuplet = false;
    beams.bracketed = false;
    beams.start = -1;
    beams.pendingSkips = 0;
  }
}

VoiceBeams& BeamWriter::voiceBeams(const NoteSite& site) {
  return voices_[site.voice().number % kVoiceNumbers];
}

// Unlike `voiceBeams`, this works before the first `startBar`, when the table is still empty: it
// then returns null.
const VoiceBeams* BeamWriter::voiceBeamsIfAny(const NoteSite& site) const {
  const int number = site.voice().number % kVoiceNumbers;
  return number < countOf(voices_) ? &voices_[number] : nullptr;
}

void BeamWriter::open(NoteSite& site, int segment) {
  VoiceBeams& beams = voiceBeams(site);
  std::vector<BeamGroup>& groups = bar_->voices[site.voiceIndex].beams;
  if (beams.group >= countOf(groups)) return;
  BeamGroup& group = groups[beams.group];
  Note& note = site.note();
  // Three notes can open: the first of the group, the one after leading rests that `start` names,
  // and one that resumes a paused beam. The next test drops a note at which the beam is already
  // open.
  const bool opens = (site.index == group.first && !beams.inBeam) || beams.start == site.index ||
                     (note.beam.resumes && beams.inBeam);
  if (opens && !(beams.inBeam && beams.start == site.index && !note.beam.resumes)) {
    if (note.beam.jumpsIn && jump_.pending) {
      // The beam itself is still open from the other voice, so no start text is written; the fit
      // is made anew from this group's notes.
      jump_.resuming = site.voice().number;
      beams.fit = fitBeam(site.barVoice(), group, system_->slopeScale, headSkips(*system_), false);
      beams.tuplet = -1;
      if (note.tuplet) beams.inTuplet = true;
      beams.bracketed = false;
      beams.start = site.index;
      beams.inBeam = true;
    } else {
      if (note.isRest) placeRestClearOfOtherVoice(site, printedValue(note.placed.multiplicity.value_or(0)));
      BeamContext context{site, beams, group, jump_, *system_, site.bar.segments[segment], pen_};
      const std::string text = beamStartText(context, tupletPackage_, *drops_);
      addAtHead(note, text, pen_->line);
      // After written leading rests or a restart, the voice is not put in the beam here; a later
      // call opens it when the index reaches `start`.
      if (!beams.restsWritten && !beams.restart) {
        beams.inBeam = true;
        beams.start = site.index;
      }
    }
  }
  if (beams.inBeam) site.beamStem = group.stem;
}

int BeamWriter::chordDuration(const NoteSite& site) const {
  const Note& note = site.note();
  const VoiceBeams* beams = voiceBeamsIfAny(site);
  if (!note.inTuplet && !(beams && beams->inTuplet)) return note.duration;
  // In a two-note tremolo both chords take the second note's duration: the first looks ahead for
  // it, the second uses its own.
  if (startsTremolo(note) && site.index + 1 < countOf(site.barVoice().notes)) {
    return site.barVoice().notes[site.index + 1].duration;
  }
  const Note* previous = site.previous();
  if (previous && startsTremolo(*previous)) return note.duration;
  return printedValue(note.placed.multiplicity.value_or(0));
}

// An empty string means that the note is dealt with and prints nothing; `nullopt` means that it
// belongs to no current group.
std::optional<std::string> BeamWriter::noteText(NoteSite& site, int segment) {
  VoiceBeams& beams = voiceBeams(site);
  std::vector<BeamGroup>& groups = bar_->voices[site.voiceIndex].beams;
  if (beams.group >= countOf(groups)) return std::nullopt;
  BeamGroup& group = groups[beams.group];
  if (site.index < group.first || site.index > group.last) return std::nullopt;
  Note& note = site.note();
  BeamContext c{site, beams, group, jump_, *system_, site.bar.segments[segment], pen_};
  const bool isLast = site.index == group.last || note.beam.pauses;

  if (!beams.inBeam) {
    // A leading rest, written when the beam was to open.
    if (isLast) endGroup(beams, false);
    return std::string();
  }
  if (beams.singleNote && site.index == beams.start) {
    FigureDrops unused;
    const int value = note.inTuplet ? printedValue(note.placed.multiplicity.value_or(0)) : note.duration;
    std::string text = plainNoteText(site, value, pen_, unused);
    if (isLast) endGroup(beams, false);
    return text;
  }
  if (beams.soundless || (beams.singleNote && site.index > beams.start)) {
    // Past the beam's end, or in a group without one: the rest that ends a beamed group keeps its sign.
    const bool endsBeamedGroup = isLast && note.isRest && !beams.fit.notes.empty() && !beams.singleNote;
    FigureDrops unused;
    const int value = note.inTuplet ? printedValue(note.placed.multiplicity.value_or(0)) : note.duration;
    std::string text = endsBeamedGroup ? trailingRest(c)
                       : note.blank    ? std::string("\\sk")
                                       : plainNoteText(site, value, pen_, unused);
    if (isLast) endGroup(beams, false);
    return text;
  }
  if (site.index == beams.start && site.index < group.last && !note.isRest && !note.beam.jumpsIn &&
      !c.soundsLater()) {
    // A part that "]-[" resumes for one note before rests: the beam opened here ends here too.
    std::string text = lastBeamedNote(c);
    // Sends the remaining rests of the group to the branch above, which draws no beam.
    beams.soundless = true;
    return text;
  }
  if (site.index == beams.start && !isLast) {
    if (note.isRest) placeRestClearOfOtherVoice(site, printedValue(note.placed.multiplicity.value_or(0)));
    if (note.blank && note.beam.jumpsIn) return std::string("\\sk");
    const std::string prefix = resumeText(c, note.placed.multiplicity.value_or(0));
    return prefix + firstBeamedNote(c);
  }
  if (isLast) {
    std::string text = lastBeamedNote(c);
    // `lastBeamedNote` has to run first, since it records the jump that `interruptText` reads.
    // `endGroup` comes last, because both still need the group's state.
    text = interruptText(c, site.bar, segment) + text;
    endGroup(beams, note.beam.pauses);
    return text;
  }
  if (note.isRest) placeRestClearOfOtherVoice(site, printedValue(note.placed.multiplicity.value_or(0)));
  return innerBeamedNote(c);
}

}  // namespace kwt
