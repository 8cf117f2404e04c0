/*
 * Turns a laid-out bar into TeX text, segment by segment and, within a segment, voice by voice.
 * BarWriter keeps what outlasts a bar (pen, dynamics, beams, the next figure of each line), while
 * a BarWriting is made for one bar and dropped after it. A running time, `now`, is handed through
 * the steps of a note: skips advance it to the note, the note's texts follow in a fixed order, and
 * one step is added. Whole-bar rests and after-graces that need room are noted per voice on the
 * way and settled in finishBar, whose BarEnd tells the caller what the bar line must allow for.
 * startBlock has to come before the first bar of a block, because figures are counted from the
 * block's start.
 */
#include "notes/bar_writer.h"

#include <cmath>

#include "markings/figures.h"
#include "markings/ornaments.h"
#include "notes/accidental_text.h"
#include "notes/arpeggios.h"
#include "notes/bar_texts.h"
#include "notes/breath_text.h"
#include "notes/chords/chords.h"
#include "notes/graces.h"
#include "notes/note_text.h"
#include "notes/rest_placement.h"
#include "notes/space_check.h"
#include "notes/user_shift.h"
#include "support/number_format.h"
#include "support/numeric.h"
#include "tex/arguments.h"

namespace kwt {

/// A literal longer than this goes on a line of its own.
constexpr int kLongestInlineLiteral = 70;

/// Twentieths of a head by which a head set left of its stem takes its accidental along.
constexpr int kLeftHeadShiftUnits = 20;

namespace {

/// Graces before a note are its own or those carried from the note before, so one of the two has graces.
bool mayHaveGracesBefore(const NoteSite& site) {
  // The first note of a bar has no previous one, hence the null test. This is just a quick gate:
  // writeGracesBefore looks at the kind of the groups and may still write nothing.
  const Note* previous = site.previous();
  return !site.note().graces.empty() || (previous != nullptr && !previous->graces.empty());
}

/// A stem length is written where the note changes it, and put back on the note after one that did.
bool changesStemLength(const NoteSite& site) {
  // With a change on the first of two notes, the first writes its own length and the second writes
  // 4.66, unless it has a change of its own, which then takes precedence in writeStemLength.
  const Note* previous = site.previous();
  return site.note().stemChange || (previous != nullptr && previous->stemChange);
}

}  // namespace

/// Writes one bar: a notes block for each segment, and what belongs to the bar as a whole.
class BarWriting {
 public:
  BarWriting(BarWriter& writer, BarLayout& bar, const BarPlace& place, const SystemMetrics& system,
             SystemTotals& totals)
      : writer_(writer),
        pen_(writer.pen_),
        bar_(bar),
        place_(place),
        system_(system),
        totals_(totals),
        space_(bar, system, totals),
        arpeggios_(system.staffDistance),
        voices_(*writer.voiceWritings_) {
    // Clears what the previous bar left in the shared vector. A stale centredRest or
    // afterGracePoints would make finishBar write a rest or ask for room that this bar doesn't
    // have.
    voices_.assign(bar.voices.size(), {});
  }

  BarEnd write();

 private:
  using VoiceWriting = BarWriter::VoiceWriting;

  void writeSegment(int segment);
  void writeVoice(int segment, int voice);
  void writeNote(int segment, int event, float& now);

  // The steps of a note, in the order in which their texts stand.
  void catchUp(const NoteSite& site, int segment, float& now);
  void writeFiguresAt(int line, float now);
  void writeClefAtNote(const NoteSite& site);
  void writeLiteral(const Note& note);
  void writeGracesBefore(const NoteSite& site);
  void writeChordNotes(const NoteSite& site);
  void writeBreath(const Note& note);
  void writeOrnamentsOf(const NoteSite& site, std::optional<Level> slurLevel);
  void writeAccidental(const NoteSite& site);
  void writeDotShifts(const NoteSite& site);
  void writeStemLength(const NoteSite& site);
  bool writeNoteItself(NoteSite& site, int segment, float& now);
  void writeGraceAfter(const NoteSite& site, int segment);

  void writeFiguresAfterVoice(const Voice& voice, int segment, float now);
  void writeFigure(int line, float noteSkipsBack);
  float skipsBack(int line, float now, float step) const;
  bool isCentredRest(const Note& note) const;
  void measureAfterGrace(const NoteSite& site, int segment);
  BarEnd finishBar();

  BarWriter& writer_;
  Pen& pen_;
  BarLayout& bar_;
  const BarPlace& place_;
  const SystemMetrics& system_;
  SystemTotals& totals_;
  SpaceCheck space_;
  ArpeggioWriter arpeggios_;
  std::vector<VoiceWriting>& voices_;  // the writer's room, refilled for each bar
  // Set by writeSegment before its voices are written, and read by writeClefAtNote.
  bool clefsAtSegmentStart_ = false;
};

// beams_ is built from pen_, so pen_ has to stay declared before it in the class: members are
// initialised in the order of declaration.
BarWriter::BarWriter(const Settings& settings, ScoreState& state, SlurWriter& slurs, TexDocument& document,
                     Console& console)
    : state_(state),
      slurs_(slurs),
      console_(console),
      pen_(document),
      dynamics_(settings.slurStyle, settings.musicSize),
      beams_(settings.tupletPackage, pen_) {}

// The indices in nextFigure_ count within one block's figure lists, so they go back to zero here;
// kept from another block they would skip figures.
void BarWriter::startBlock(const Block& /*block*/) {
  nextFigure_ = {};
  beams_.startBlock();
}

BarEnd BarWriter::write(BarLayout& bar, const BarPlace& place, const SystemMetrics& system,
                        SystemTotals& totals) {
  // Starts spacedPosition from the plain position, before the beams see the bar. Beam fitting
  // takes note offsets from `position` but places tuplet numbers by `spacedPosition`, so both must
  // hold a value.
  for (BarVoice& voice : bar.voices) {
    for (Note& note : voice.notes) note.placed.spacedPosition = note.placed.position;
  }
  beams_.startBar(bar, system, totals.figureDrops);
  return BarWriting(*this, bar, place, system, totals).write();
}

void BarWriter::finish() {
  dynamics_.finish(pen_.document);
}

BarEnd BarWriting::write() {
  for (int segment = 0; segment < countOf(bar_.segments); ++segment) writeSegment(segment);
  return finishBar();
}

void BarWriting::writeSegment(int segment) {
  const Segment& range = bar_.segments[segment];
  const Note& first = bar_.noteOf(bar_.events[range.firstEvent]);
  const bool firstIsVoiceOne = bar_.voices[bar_.events[range.firstEvent].voice].voice->number == 1;
  if (firstIsVoiceOne && first.segno) writeSegnoLine(*first.segno, writer_.state_->ensemble, pen_.document);
  // The space check below and the small clefs at the notes both depend on this flag, so it is set
  // for every segment, also to false.
  clefsAtSegmentStart_ = first.opensClefSegment;
  if (clefsAtSegmentStart_) writeClefLines(bar_, range, writer_.state_->ensemble, pen_.document);

  // The block's opening waits in pen_.line until a flush. Lines sent straight to the document,
  // such as the signs and the key change below, therefore come out ahead of it.
  pen_.line.add("\\pnotes{", segmentWidth(system_.law.skips(range.step, range.squeeze)), '}');
  space_.check(segment, clefsAtSegmentStart_);
  if (segment > 0 && firstIsVoiceOne) {
    writeMidBarSigns(first, system_.headWidth, system_.barSkip, totals_, pen_.document);
    if (first.keyChange) writeKeyChange(writer_.state_->key, pen_.document);
  }
  for (int voice = 0; voice < countOf(bar_.voices); ++voice) writeVoice(segment, voice);
  pen_.line.add("\\en");
  pen_.line.flush();
}

void BarWriting::writeVoice(int segment, int voice) {
  const Voice& line = *bar_.voices[voice].voice;
  if (voice > 0) {
    if (line.isSecond) {
      pen_.line.add("\\nextvoice");
    } else {
      // Separators stand between staves, so the one before this staff is that after the staff
      // below it; a second voice stays on its staff and takes "\nextvoice" instead.
      pen_.line.add(writer_.state_->ensemble.separatorAfter(line.staff - 1));
    }
  }
  // The top staff has the highest index. Its second voice is left out, and as the texts are
  // cleared once written, later segments don't repeat them.
  if (line.staff == countOf(bar_.block->staves) - 1 && !line.isSecond) {
    writeHeadingTexts(writer_.state_->texts, place_.startsSystem && !system_.isFirst, system_.barNumberHeight,
                      pen_.line);
  }
  const Segment& range = bar_.segments[segment];
  // Each voice starts again at the segment's start, since its text is set from the left edge of
  // the same notes block.
  float now = range.start;
  bool first = true;
  // The notes of a voice come in the order of their events.
  for (const Note& note : bar_.voices[voice].notes) {
    const int event = note.placed.event;
    if (event > range.lastEvent) break;
    if (event < range.firstEvent) continue;
    // Pitch text depends on what the pen wrote before, so a voice starts afresh at its first note
    // in the segment, from the middle line of the clef valid there.
    if (first) pen_.pitch.reset(note.placed.middleLine);
    first = false;
    writeNote(segment, event, now);
  }
  writeFiguresAfterVoice(line, segment, now);
}

void BarWriting::writeNote(int segment, int event, float& now) {
  const Event& at = bar_.events[event];
  NoteSite site{bar_, at.voice, at.note};
  Note& note = site.note();
  catchUp(site, segment, now);
  const bool movesAside = movesSideways(note.spacing);
  if (movesAside) writeShiftStarts(note.spacing, pen_.line);
  if (space_.asksForRoom()) space_.placeAsks(at.voice, now, bar_.segments[segment].start, pen_.line);
  if (const std::optional<int> line = site.voice().figureLine) writeFiguresAt(*line, now);
  writeClefAtNote(site);
  if (!note.literal.empty()) writeLiteral(note);
  if (note.arpeggioOnMainNote) arpeggios_.addEnd(site, note.level, pen_.line);
  if (!site.barVoice().beams.empty()) writer_.beams_.open(site, segment);
  if (note.isChord()) placeChordAccidentals(site, writer_.console_);
  // Slurs come before ornaments because the level they return is passed on to writeOrnamentsOf.
  const std::optional<Level> slurLevel =
      note.slurs.empty() ? std::nullopt : writer_.slurs_->write(site, pen_);
  if (mayHaveGracesBefore(site)) writeGracesBefore(site);
  if (!note.graces.empty()) startAfterGraceSlur(site, writer_.slurs_, pen_);
  if (!note.dynamics.empty()) writer_.dynamics_.write(site, pen_);
  writeChordNotes(site);
  writeBreath(note);
  if (!note.ornaments.empty()) writeOrnamentsOf(site, slurLevel);
  if (note.accidental && note.accidental->printed) writeAccidental(site);
  if (note.dotShift || site.style().dotsBelow) writeDotShifts(site);
  if (changesStemLength(site)) writeStemLength(site);
  // After a centred rest `now` already stands past the whole bar, so adding a step as well would
  // overshoot.
  if (!writeNoteItself(site, segment, now)) return;
  if (movesAside) writeShiftEnds(note.spacing, pen_.line);
  if (!note.graces.empty()) writeGraceAfter(site, segment);
  now += bar_.segments[segment].step;
}

// Moves `now` to the note's time, one skip at a time, writing figures as they are passed. With
// step 8, `now` 0, a figure at 4 and the note at 16: a skip to 8, the figure set 0.5 steps back, a
// skip to 16. A figure exactly at the note's time is left to writeFiguresAt.
void BarWriting::catchUp(const NoteSite& site, int segment, float& now) {
  const float step = bar_.segments[segment].step;
  const float time = bar_.events[site.note().placed.event].time;
  const std::optional<int> line = site.voice().figureLine;
  for (;;) {
    const Figure* figure = line ? pendingFigure(*bar_.block, *line, writer_.nextFigure_[*line]) : nullptr;
    if (figure && static_cast<float>(figure->time - bar_.start) < now - kTolerance) {
      writeFigure(*line, skipsBack(*line, now, step));
    } else if (time > now + kTolerance) {
      pen_.line.add("\\sk");
      now += step;
    } else {
      return;
    }
  }
}

void BarWriting::writeFiguresAt(int line, float now) {
  const Figure* figure = pendingFigure(*bar_.block, line, writer_.nextFigure_[line]);
  if (figure && nearlyEqual(static_cast<float>(figure->time - bar_.start), now)) writeFigure(line, 0);
}

/// How far the line's next figure lies before `now`, in steps of the segment.
float BarWriting::skipsBack(int line, float now, float step) const {
  // The result is negative when the figure lies ahead of `now`: with step 8, `now` 8 and a figure
  // at 12 it is -0.5.
  const Figure& figure = bar_.block->figures[line][writer_.nextFigure_[line]];
  return (now - static_cast<float>(figure.time - bar_.start)) / step;
}

void BarWriting::writeFigure(int line, float noteSkipsBack) {
  // Advancing the index here is what lets the loops in catchUp and writeFiguresAfterVoice come to
  // an end.
  const Figure& figure = bar_.block->figures[line][writer_.nextFigure_[line]++];
  kwt::writeFigure(figure, line, noteSkipsBack, pen_.line);
}

void BarWriting::writeFiguresAfterVoice(const Voice& voice, int segment, float now) {
  if (!voice.figureLine) return;
  const int line = *voice.figureLine;
  const Segment& range = bar_.segments[segment];
  // Figures from this time on belong to the next segment and stay pending.
  const float end = static_cast<float>(nearest(bar_.events[range.lastEvent].time + range.step));
  while (const Figure* figure = pendingFigure(*bar_.block, line, writer_.nextFigure_[line])) {
    if (static_cast<float>(figure->time - bar_.start) >= end) return;
    writeFigure(line, skipsBack(line, now, range.step));
  }
}

void BarWriting::writeClefAtNote(const NoteSite& site) {
  const Note& note = site.note();
  if (!clefsAtSegmentStart_ || !note.clefChange) return;
  writeSmallClef(*note.clefChange, space_.clefSpace(site.voice().staff), pen_.line);
}

void BarWriting::writeLiteral(const Note& note) {
  if (countOf(note.literal) <= kLongestInlineLiteral) {
    pen_.line.add(note.literal);
    return;
  }
  // What has been gathered so far must precede the literal, so it is flushed first. The closing
  // '%' keeps TeX from reading the line end as a space.
  pen_.line.flush();
  pen_.document->line(note.literal, '%');
}

void BarWriting::writeGracesBefore(const NoteSite& site) {
  Note* previous = site.previous();
  GraceGroup* carried = previous ? previous->graceAfter() : nullptr;
  // The group carried from the previous note comes first, then the note's own. Other kinds of
  // grace after the previous note are not written here.
  if (carried && carried->kind == GraceKind::beforeNext) {
    writeGraceGroup(*carried, site, system_.headWidth, writer_.slurs_, pen_);
  }
  GraceGroup* before = site.note().graceBefore();
  if (before) writeGraceGroup(*before, site, system_.headWidth, writer_.slurs_, pen_);
}

void BarWriting::writeChordNotes(const NoteSite& site) {
  if (!site.note().isChord()) return;
  // The qualifier is needed, since the member function of the same name hides the free one.
  kwt::writeChordNotes(site, writer_.beams_.chordDuration(site), arpeggios_, pen_);
}

void BarWriting::writeBreath(const Note& note) {
  if (note.breath) pen_.line.add(breathText(*note.breath));
}

// Asked both for the ornaments and for the note itself. The two must agree, because a fermata held
// back here is written together with the centred rest.
bool BarWriting::isCentredRest(const Note& note) const {
  return note.isRest && !note.inTuplet && note.duration == bar_.length && !bar_.isPickup() &&
         !note.uncentred && !note.blank;
}

void BarWriting::writeOrnamentsOf(const NoteSite& site, std::optional<Level> slurLevel) {
  const Note& note = site.note();
  VoiceWriting& voice = voices_[site.voiceIndex];
  const bool onlyDotMove = note.isDotted() && !note.isRest && countOf(note.ornaments) == 1 &&
                           note.hasOrnament(OrnamentKind::rightParenthesis);
  if (onlyDotMove || voice.fermataOnCentredRest) return;
  // The fermata has to follow the rest to the middle of the bar, so it is remembered instead of
  // being written at the note.
  if (isCentredRest(note) &&
      (note.hasOrnament(OrnamentKind::fermata) || note.hasOrnament(OrnamentKind::fermataBelow))) {
    voice.fermataOnCentredRest = true;
    return;
  }
  writeOrnaments(site, slurLevel, pen_);
}

void BarWriting::writeAccidental(const NoteSite& site) {
  const Note& note = site.note();
  // A shift found by placement wins over the one given with the accidental; with neither it is 0.
  int shift = note.placed.accidentalShift.value_or(note.accidental->shift.value_or(0));
  // A single head left of its stem moves the accidental by one head: a given shift of 5 becomes
  // -15.
  if (!note.isChord() && note.side == HeadSide::left) shift -= kLeftHeadShiftUnits;
  // Works on a copy, so that the note's own accidental keeps its cautionary flag.
  Accidental accidental = *note.accidental;
  accidental.cautionary = accidental.cautionary || note.cautionary;
  pen_.line.add(accidentalText(accidental, shift, note.placed.bigAccidental, note.level, site.middleLine(),
                               pen_.pitch));
}

void BarWriting::writeDotShifts(const NoteSite& site) {
  const Note& note = site.note();
  constexpr float kDotBelowShift = -2.0F;
  // Lines lie two steps apart, so an even distance from the middle line means the head is on a
  // line.
  const bool onLine = floorModulo(note.level - site.middleLine(), 2) == 0;
  std::optional<DotShift> shift = note.dotShift;
  if (site.style().dotsBelow && site.voice().sharesStaff && !site.voice().isSecond && note.isDotted() &&
      !note.isRest && onLine) {
    if (!shift) {
      // `shift` stays empty here, which keeps the last statement from writing a second shift.
      writeDotShift({0, kDotBelowShift}, note.doubleDotted, pen_.line);
    } else {
      shift->shift += kDotBelowShift;
    }
  }
  if (shift) writeDotShift(*shift, note.doubleDotted, pen_.line);
}

void BarWriting::writeStemLength(const NoteSite& site) {
  const Note& note = site.note();
  if (note.stemChange) {
    // The change counts half steps; TeX wants the length in steps, where 4.66 is the usual one.
    const float steps = static_cast<float>(*note.stemChange) * 0.5F;
    // A change of 4 half steps is 2 steps, giving 2 * 0.667 + 4.66, about 5.99.
    pen_.line.add("\\stemlength{", fixed(steps * 0.667F + 4.66F, 4, 1), '}');
  } else {
    pen_.line.add("\\stemlength{4.66}");
  }
}

/// Returns false for a whole-bar rest, which is written after the bar and takes the note's remaining steps
/// with it.
bool BarWriting::writeNoteItself(NoteSite& site, int segment, float& now) {
  Note& note = site.note();
  if (!site.barVoice().beams.empty()) {
    // The beam writer may return no text for a note; that note then goes on to be written as a
    // plain one or a rest.
    if (std::optional<std::string> text = writer_.beams_.noteText(site, segment)) {
      addAtHead(note, *text, pen_.line);
      return true;
    }
  }
  if (isCentredRest(note)) {
    voices_[site.voiceIndex].centredRest = plainNoteText(site, note.duration, pen_, totals_.figureDrops);
    now += static_cast<float>(bar_.length);
    return false;
  }
  if (note.isRest) placeRestClearOfOtherVoice(site, note.duration);
  if (note.tremoloStrokes > 0) pen_.line.add(tremoloText(site));
  addPlainNote(site, note.duration, pen_, totals_.figureDrops);
  return true;
}

void BarWriting::writeGraceAfter(const NoteSite& site, int segment) {
  GraceGroup* group = site.note().graceAfter();
  if (!group) return;
  // Measuring must precede the test of the kind below, because it may turn the group into one that
  // is written right here.
  if (site.isLastInBar()) measureAfterGrace(site, segment);
  if (group->kind == GraceKind::after) writeGraceGroup(*group, site, system_.headWidth, writer_.slurs_, pen_);
}

void BarWriting::measureAfterGrace(const NoteSite& site, int segment) {
  GraceGroup& group = *site.note().graceAfter();
  const float skips = skipsToBarEnd(bar_, system_.law, segment, site.note().placed.time);
  // The main note's head takes its width out of the space up to the bar line.
  const float available = system_.pointsPerSkip * skips - system_.headWidth;
  const float width = afterGraceWidth(group);
  group.distance = system_.headWidth * width;
  // Half a head is added as clearance. With heads 6 points wide and a group of 2 heads, 15 points
  // are needed; 3 skips of 5 points leave 15 - 6 = 9, so the group doesn't fit and room is asked
  // for.
  const float needed = (width + 0.5F) * system_.headWidth;
  VoiceWriting& voice = voices_[site.voiceIndex];
  voice.afterGracePoints = 0;
  if (needed <= available) return;
  voice.afterGracePoints = needed;
  voice.afterGraceSkips = skips;
  group.kind = GraceKind::after;
}

BarEnd BarWriting::finishBar() {
  BarEnd end = barEndSpace(bar_, system_);
  for (int voice = 0; voice < countOf(bar_.voices); ++voice) {
    const VoiceWriting& writing = voices_[voice];
    if (writing.afterGracePoints <= 0) continue;
    end.needsRoom = true;
    // The points and skips are taken from the same voice, the one with the widest group: of 15 and
    // 20 points, the 20 and its skips are kept.
    if (writing.afterGracePoints > end.gracePoints) {
      end.gracePoints = writing.afterGracePoints;
      end.graceSkips = writing.afterGraceSkips;
    }
  }
  writeAfterGraceLine(bar_, writer_.state_->ensemble, system_.headWidth, writer_.slurs_, pen_);
  if (bar_.block->isMultibarRest(bar_.index)) {
    const MultibarRest& rest = *bar_.block->multibarRest;
    writeMultibarRest(rest, place_.multibarRestShift, writer_.state_->ensemble, pen_);
    // A bar standing for several has its own rest text, so no centred rests are gathered for it.
    return end;
  }
  std::vector<CentredRest> rests;
  for (int voice = 0; voice < countOf(bar_.voices); ++voice) {
    if (voices_[voice].centredRest) {
      rests.push_back({voice, *voices_[voice].centredRest, voices_[voice].fermataOnCentredRest});
    }
  }
  if (!rests.empty()) {
    end.hasCentredRest = true;
    writeCentredRests(bar_, rests, writer_.state_->ensemble, pen_);
  }
  return end;
}

}  // namespace kwt
