/*
 * Writes the text with which a beam or tuplet begins at the current note, and keeps the state of
 * the voice's beams in step. The first note of a group resets that state and fits the line; the
 * calls for the notes after leading rests go on from the same fit until a sounding note opens the
 * beam. The order within a call matters: stroke beam, resumed level, tuplet number, rest, then the
 * beam itself, since each step reads what the earlier ones left in the shared fit. A tuplet
 * without a beam ends with its number and bracket, and the fit's slope and reference level then
 * describe the bracket.
 */
#include <algorithm>
#include <cmath>

#include "notes/beams/beam_context.h"
#include "notes/beams/beam_fit.h"
#include "notes/beams/beam_macros.h"
#include "notes/note_text.h"
#include "support/number_format.h"
#include "support/numeric.h"
#include "support/text.h"
#include "tex/arguments.h"

namespace kwt {
namespace {

constexpr float kBracketSlopeFactor = 1.8F;
constexpr float kFigureClearance = 5.01F;
constexpr float kMarkStemAllowance = 1.2F;
constexpr float kMarkGap = 3.0F;
// Marks stay at least five steps from the middle line on either side: this is the upper bound, and
// taking kMarkBelowMark from it gives the lower one, 5 - 10 = -5.
constexpr int kMarkAboveMiddle = 5;
constexpr int kMarkBelowMark = 10;

// The height the line gains between the fit's origin and an offset in skips; with slope 5,
// slopeScale 20 and offset 4 it is 1.
float rise(const BeamFit& fit, float slopeScale, float offset) {
  return static_cast<float>(fit.slope) / slopeScale * offset;
}

/// The text of the stroke beam of a two-note tremolo, and the steps by which it moves the main beam.
std::string strokeBeam(BeamContext& c, int strokes, int& lift) {
  const Note& note = c.note();
  const BeamFit& fit = c.beams.fit;
  // The main beam moves away from the heads by one step for each stroke after the first: three
  // strokes lift it by 2 with stems up and by -2 with stems down. The count of strokes must be at
  // least 1, because strokes - 1 is also the length of a string below.
  lift = c.stem() == Stem::up ? strokes - 1 : 1 - strokes;
  // The user's raise and slope are added here because openBeam applies them to the fit only after
  // this text is written.
  const int height =
      fit.referenceLevel - note.placed.middleLine + kMiddleLineHeight + note.beam.raise.value_or(0);
  const int slope = fit.slope + note.beam.slope.value_or(0);
  return concat("\\roffset{.7}{\\ib", std::string(static_cast<std::size_t>(strokes - 1), 'b'),
                stemLetter(c.stem()), '0', argument(height), argument(slope), '}');
}

/// The middle note of a tuplet for its number: past rests, but not past the bar's last note.
int middleOfTuplet(const BeamContext& c, int first, int notes) {
  const std::span<Note> all = c.site.barVoice().notes;
  // For three notes starting at index 4 this is 5; for four notes it is 6, the later of the two
  // middle ones.
  const int middle = first + notes / 2;
  for (int index = middle; index < countOf(all); ++index) {
    if (!all[index].isRest) return index;
  }
  return std::min(middle, countOf(all) - 1);
}

/// Whether the tuplet's notes carry a beam: not when some note is a quarter or longer, or it is unbeamed.
bool tupletIsBeamed(const BeamContext& c) {
  const Note& note = c.note();
  if (note.tuplet && note.tuplet->tremolo && note.tuplet->tremolo->beams != 0) return true;
  // The scan runs to the end of the beam group, so a quarter after the tuplet but in the same
  // group also counts.
  for (int index = c.index(); index <= c.group.last; ++index) {
    if (beamLevels(c.noteAt(index)) <= 0) return false;
  }
  return !c.noteAt(c.group.first).unbeamed;
}

/// "\ovbkt c{1.25}2": the bracket over or under a tuplet without a beam.
std::string bracketText(BeamContext& c, const TupletPlace& tuplet, int numberLevel, int side, bool package) {
  BeamFit& fit = c.beams.fit;
  const Segment& segment = c.segment;
  const int last = std::min(c.index() + tuplet.notes - 1, countOf(c.site.barVoice().notes) - 1);
  // The distance between the first and last note is turned from spaced positions into the skips in
  // which the macro takes its length.
  const float length = (c.noteAt(last).placed.spacedPosition - c.note().placed.spacedPosition) /
                       segment.squeeze / c.system.law.skips(segment.step / segment.squeeze);
  if (c.system.isFirst) fit.medianSlope = fit.medianSlope / (1 - c.system.indent);
  fit.slope = nearest(kBracketSlopeFactor * c.system.slopeScale * fit.medianSlope);
  fit.referenceLevel = numberLevel - nearest(fit.medianSlope * fit.tuplets.front().numberOffset);
  if (fit.slope == 0) fit.referenceLevel -= 1;
  if (side == 1) fit.referenceLevel += 4;
  const Level level = fit.referenceLevel - (side == 1 && package ? 1 : 0);
  constexpr float kTenths = 9.995F;
  std::string text =
      concat(side == 1 ? "\\ovbkt" : "\\unbkt", c.pen.pitch.afterMacro(level, c.note().placed.middleLine),
             '{', fixed(length, length >= kTenths ? 5 : 4, 2), '}');
  // The user's slope is added once the level has been written, so it tilts the bracket without
  // moving its start.
  if (c.note().tuplet && c.note().tuplet->bracketSlope != 0) fit.slope += c.note().tuplet->bracketSlope;
  text += argument(fit.slope);
  return text;
}

/// The number of a tuplet that starts at this note, and its bracket when it has no beam.
std::string startTuplet(BeamContext& c, bool tupletPackage) {
  VoiceBeams& beams = c.beams;
  BeamFit& fit = beams.fit;
  const Note& note = c.note();
  const Tuplet options = note.tuplet.value_or(Tuplet{});
  beams.inTuplet = true;
  // A restart goes on with the same tuplet after a leading rest, so the index must not advance.
  if (!beams.restart) ++beams.tuplet;
  // The fit may have counted fewer tuplets than the bar starts. The list has to grow before the
  // reference below is taken, since resizing can move its elements.
  if (beams.tuplet >= countOf(fit.tuplets)) fit.tuplets.resize(beams.tuplet + 1, {1, 1, 0});
  const TupletPlace& place = fit.tuplets[beams.tuplet];

  const int headSide = c.stem() == Stem::up ? -1 : 1;
  const int middle = middleOfTuplet(c, c.index(), place.notes);
  const auto levelAt = [&](int index) {
    const Note& at = c.noteAt(index);
    return levelForNumber(at, headSide, at.placed.middleLine, beamLevels(at));
  };
  float middleLevel = levelAt(middle);
  // An even count has no single middle note, so the two around the centre are averaged: levels 6
  // and 9 give 7.5.
  if (place.notes % 2 == 0 && middle > 0) middleLevel = (middleLevel + levelAt(middle - 1)) / 2.0F;
  const Level middleLine = note.placed.middleLine;
  const auto [flop, side] = numberSide(middleLevel, middleLine, headSide, options.numberFlipped);
  beams.bracketed = !tupletIsBeamed(c);
  const bool package = tupletPackage && beams.bracketed;
  // One sounding note or none gives no line to beam along, so such a tuplet is treated as
  // bracketed whatever its note values.
  if (fit.notes.size() <= 1) beams.bracketed = true;

  const int firstLevels = beamLevels(note);
  // On a restart the number was already dealt with at the first rest and must not be written
  // twice.
  const bool hidden = options.numberHidden || beams.restart;
  std::string text;
  int numberLevel = 0;
  if (!hidden || firstLevels < 1) {
    if (fit.notes.size() <= 1) {
      // With a single sounding note the number is measured from the fitted reference level instead
      // of from the middle note, and the slope is levelled out.
      if (!fit.notes.empty()) middleLevel = static_cast<float>(fit.referenceLevel);
      fit.slope = 0;
    }
    Tuplet shown = options;
    shown.numberHidden = hidden;
    const TupletNumber number{
        options.number.value_or(place.printed), flop, firstLevels, headSide, side, middleLevel, package};
    float offset = fit.tuplets[beams.tuplet].numberOffset;
    PlacedNumber placed =
        placeTupletNumber(number, shown, fit.referenceLevel, fit.slope, c.system.slopeScale,
                          c.system.headWidth, c.system.pointsPerSkip, middleLine, offset, c.pen.pitch);
    fit.tuplets[beams.tuplet].numberOffset = offset;
    numberLevel = placed.level;
    text = std::move(placed.text);
  }
  // Hiding the number drops the bracket too, but bracketed stays set, so the caller still opens no
  // beam.
  if (beams.bracketed && !hidden) text += bracketText(c, place, numberLevel, side, tupletPackage);
  beams.restart = false;
  return text;
}

/// The options of a forced beam stand on its first note, which may be a rest.
const BeamMarks& optionsOf(const BeamContext& c) {
  const Note& first = c.noteAt(c.group.first);
  // One note's options are taken whole and never merged: if the first note has only a raise, a
  // slope on the current note is ignored.
  return first.beam.raise || first.beam.slope || first.beam.extraLevels != 0 ? first.beam : c.note().beam;
}

// Must run once for each fit, before a resumed part takes its level, because the changes are added
// to the stored values.
void applyUserAdjustments(BeamContext& c) {
  BeamFit& fit = c.beams.fit;
  const BeamMarks& options = optionsOf(c);
  if (options.raise) {
    fit.referenceLevel += *options.raise;
    // Parts of the beam that resume later lie on the same line and have to move with it.
    for (int& level : fit.continuationLevels) level += *options.raise;
  }
  if (options.slope) {
    fit.slope = clampedSlope(fit.slope + *options.slope);
    for (int k = 0; k < countOf(fit.continuations); ++k) {
      const float offset = fit.offsets[fit.continuations[k]];
      // A new slope turns the line about its origin, so each resumed part's level is worked out
      // again from the already raised reference: 8 with a rise of 1.6 truncates to 9.
      fit.continuationLevels[k] =
          truncated(static_cast<float>(fit.referenceLevel) + rise(fit, c.system.slopeScale, offset));
    }
  }
}

/// A figure under a beam must clear the notes, or the beam where the stems go down.
void lowerFigures(const BeamContext& c, int firstLevels, FigureDrops& drops) {
  const std::optional<int> line = c.site.voice().figureLine;
  if (!line) return;
  const BeamFit& fit = c.beams.fit;
  // Starts above the levels expected of notes, so that the first figured note replaces it; without
  // one, the drop asked for below is far negative.
  float lowest = 100.0F;
  for (int i = 0; i < countOf(fit.notes); ++i) {
    const Note& note = c.noteAt(fit.notes[i]);
    if (!note.figured) continue;
    // With stems up the head is the lowest point. With stems down it is the beam, which reaches
    // 1.2 steps lower for each beam after the first.
    const float y = c.stem() == Stem::up ? static_cast<float>(note.level)
                                         : static_cast<float>(fit.referenceLevel) +
                                               rise(fit, c.system.slopeScale, fit.offsets[i]) - kStemLength -
                                               kMarkStemAllowance * static_cast<float>(firstLevels - 1);
    lowest = std::min(lowest, y);
  }
  const float middleLine = static_cast<float>(c.note().placed.middleLine);
  drops.atLeast(*line,
                truncated(middleLine - static_cast<float>(kMiddleLineHeight) - lowest + kFigureClearance));
}

bool hasMarkAboveBeam(const std::vector<Ornament>& ornaments, bool chord) {
  return std::any_of(ornaments.begin(), ornaments.end(), [chord](const Ornament& ornament) {
    switch (ornament.kind) {
      case OrnamentKind::coda:
      case OrnamentKind::smallSegno:
      case OrnamentKind::leftParenthesis:
      case OrnamentKind::rightParenthesis:
        return false;
      case OrnamentKind::staccato:
      case OrnamentKind::tenuto:
      case OrnamentKind::fermataBelow:
        // On a chord these marks count as standing on the beam's side; on a single note they do
        // not. Kinds not listed count in both cases.
        return chord;
      default:
        return true;
    }
  });
}

/// Where the ornaments and dynamics of the beam's notes must stand to clear it. The line is fitted in the
/// levels of the clef at its first note; a note after a clef change places its marks under its own clef, and
/// in a beam across a clef change it learns where its stem meets the beam.
void placeMarks(const BeamContext& c, int firstLevels) {
  const BeamFit& fit = c.beams.fit;
  const Level fitMiddle = c.noteAt(fit.notes.front()).placed.middleLine;
  const float allowance = kMarkStemAllowance * static_cast<float>(firstLevels - 1);
  const bool up = c.stem() == Stem::up;
  // From the line to the outer edge of the beams, which stand further out the more of them there are.
  const float stem = kStemLength + kExtraBeamHeight * static_cast<float>(firstLevels - 1);
  for (int i = 0; i < countOf(fit.notes); ++i) {
    Note& note = c.noteAt(fit.notes[i]);
    if (!note.marked) continue;
    const Level middle = note.placed.middleLine;
    // Moves the line into the note's own clef: if the middle line goes from level 6 to 18, a line
    // at 10 is read as 22.
    const float line = static_cast<float>(fit.referenceLevel + middle - fitMiddle) +
                       rise(fit, c.system.slopeScale, fit.offsets[i]);
    if (fit.acrossClefChange) note.placed.stemEnd = line + (up ? stem : -stem);
    const int clear = middle + kMarkAboveMiddle;
    const int below =
        std::min(clear - kMarkBelowMark, nearest(line - kStemLength + 1.0F - allowance - kMarkGap));
    const int above = std::max(clear, nearest(line + kStemLength - 1.0F + allowance + kMarkGap));
    // Dynamics come first when the stems go down: the mark level then lies below the beam and the
    // ornaments are not looked at.
    if (!note.dynamics.empty() && !up) {
      note.placed.markLevel = below;
    } else if (!note.isChord()) {
      if (up && hasMarkAboveBeam(note.ornaments, false)) {
        note.placed.markLevel = above;
        note.placed.ornamentsClearBeam = true;
      }
    } else {
      // Looks for the head nearest the beam, the highest with stems up and the lowest with stems
      // down. A null extreme means that the main note itself is that head.
      ChordNote* extreme = nullptr;
      Level level = note.level;
      for (ChordNote& head : note.chord) {
        if (up ? head.level > level : head.level < level) {
          level = head.level;
          extreme = &head;
        }
      }
      // Only the ornaments of that outermost head decide. The level is stored on the note, while
      // the flag goes to the head that carries the ornaments.
      if (!hasMarkAboveBeam(extreme ? extreme->ornaments : note.ornaments, true)) continue;
      note.placed.markLevel = up ? above : below;
      (extreme ? extreme->placed : static_cast<HeadPlacement&>(note.placed)).ornamentsClearBeam = true;
    }
  }
}

/// A rest before the beam's first sounding note, or a tuplet's leading rest under its bracket.
std::string leadingRest(BeamContext& c, int firstLevels) {
  Note& rest = c.note();
  if (rest.blank) {
    if (c.beams.bracketed || !rest.beam.forced) return "\\sk";
    // The skip is held back so that openBeam can write it after the beam's opening; writing it now
    // would move the beam's start past the blank rest.
    ++c.beams.pendingSkips;
    return {};
  }
  const int value = rest.inTuplet ? printedValue(firstLevels) : rest.duration;
  return restText(rest, value, rest.restHeight());
}

/// Opens the beam at the current note.
std::string openBeam(BeamContext& c, std::string text, int lift, FigureDrops& drops) {
  Note& note = c.note();
  VoiceBeams& beams = c.beams;
  BeamFit& fit = beams.fit;
  // A resumed part took its level from continuationLevels, which already hold the adjustments, so
  // applying them again would count them twice.
  if (beams.continuation < 0) applyUserAdjustments(c);
  const int firstLevels = beamLevels(note);
  const int extra = optionsOf(c).extraLevels;
  const bool up = c.stem() == Stem::up;
  const float slopeScale = c.system.slopeScale;

  std::string_view aside;
  if (note.beam.forced) {
    // A forced beam can pass on the wrong side of its first head. When the head lies more than six
    // steps beyond the reference level, the opening is wrapped in a sideways offset.
    if (up && fit.referenceLevel + 6 < note.level) aside = "\\loff{";
    if (!up && note.level < fit.referenceLevel - 6) aside = "\\roff{";
    const float y =
        static_cast<float>(fit.referenceLevel + (up ? 6 : -6)) + rise(fit, slopeScale, fit.offsets.back());
    const float last = static_cast<float>(c.noteAt(fit.notes.back()).level);
    // The same test for the last note, against the line's height there; the result is kept in the
    // beam state.
    beams.lastBeyond = up ? last > y : last < y;
  }
  text += aside;
  const bool tremolo = note.tuplet && note.tuplet->tremolo;
  const int levels = tremolo ? note.tuplet->tremolo->beams : extra + firstLevels;
  text += beamMacro('i', levels, c.stem(), c.voiceNumber(), c.pen.document);
  // After leading rests the beam opens at the first sounding note, so the level becomes the line's
  // height there: 8 with a rise of 1.4 gives 9.
  if (beams.restsWritten) {
    fit.referenceLevel =
        nearest(static_cast<float>(fit.referenceLevel) + rise(fit, slopeScale, fit.offsets.front()));
  }
  append(text, c.pen.pitch.of(fit.referenceLevel + lift, note.placed.middleLine), argument(fit.slope));
  // Extra beams are opened with the others and ended again at this note, outermost first: two
  // extra over one level open three, then end the third and the second.
  for (int level = extra + firstLevels; level > firstLevels; --level) {
    text += beamMacro('t', level, c.stem(), c.voiceNumber(), c.pen.document);
  }
  if (!aside.empty()) text += '}';
  for (; beams.pendingSkips > 0; --beams.pendingSkips) text += "\\sk";
  lowerFigures(c, firstLevels, drops);
  placeMarks(c, firstLevels);
  beams.restsWritten = false;
  return text;
}

}  // namespace

// Gives the value in sixty-fourths from the number of beams: one beam gives 1 << 3 = 8, none gives
// 16. Four or more beams all give 1, and the shift stops at 7, which is 128.
int printedValue(int levels) {
  constexpr int kLongest = 4;  // a breve has -3 beams
  if (levels >= kLongest) return 1;
  return 1 << std::min(kLongest - levels, 7);
}

std::string beamStartText(BeamContext& c, bool tupletPackage, FigureDrops& drops) {
  Note& note = c.note();
  VoiceBeams& beams = c.beams;
  if (c.index() == c.group.first && !note.beam.resumes) {
    const bool refit = !beams.inTuplet;
    // Only the group and the tuplet flag survive into a new beam; the rest of the voice's state
    // starts afresh.
    beams = VoiceBeams{beams.group, false, c.index(), beams.inTuplet, false};
    beams.fit = fitBeam(c.site.barVoice(), c.group, c.system.slopeScale, headSkips(c.system), refit);
    beams.soundless = beams.fit.notes.empty();
  }
  std::string text;
  int lift = 0;
  if (note.tuplet && note.tuplet->tremolo && note.tuplet->tremolo->strokes >= 1 && !beams.soundless) {
    text = strokeBeam(c, note.tuplet->tremolo->strokes, lift);
  }
  // A part that "]-[" resumes opens at its first sounding note, on the line's level there.
  const bool resumes = note.beam.resumes || beams.resumesLater;
  // A resumed part that starts with a rest waits here, and resumesLater brings it back at the next
  // note. The index moves on by one for each part opened, and the bound keeps it inside the fitted
  // levels.
  if (resumes && !note.isRest && beams.continuation + 1 < countOf(beams.fit.continuationLevels)) {
    beams.fit.referenceLevel = beams.fit.continuationLevels[++beams.continuation];
    beams.resumesLater = false;
    // The continuation level already is the line's height at this note. Left set, the flag would
    // make openBeam add the rise once more and would also hold back a tuplet that starts here.
    beams.restsWritten = false;
  }
  beams.bracketed = false;
  // A tuplet whose leading rests are already written had its number placed at the first of them,
  // so it is not started again.
  if ((note.tuplet && !beams.restsWritten) || beams.restart) text += startTuplet(c, tupletPackage);
  if (beams.soundless && beams.inTuplet) beams.bracketed = true;

  const int firstLevels = beamLevels(note);
  if (beams.bracketed || beams.soundless) {
    if (note.isRest && beams.bracketed) text += leadingRest(c, firstLevels);
    return text;
  }
  if (note.isRest) {
    text += leadingRest(c, firstLevels);
    if (resumes) {
      beams.resumesLater = true;
      beams.inBeam = false;
    }
    beams.start = c.index() + 1;
    // Inside a tuplet a second rest sends the next call through startTuplet again with the number
    // hidden, which settles afresh whether there is a bracket. Otherwise the next sounding note
    // opens the beam at its own height on the line.
    if (c.noteAt(c.index() + 1).isRest && beams.inTuplet) {
      beams.restart = true;
    } else {
      beams.restsWritten = true;
    }
    return text;
  }
  // A part that "]-[" resumes keeps its beam even for one note; elsewhere a lone note takes its flag.
  if (!c.soundsLater() && !resumes) {
    beams.singleNote = true;
    beams.restsWritten = false;
    return text;
  }
  return openBeam(c, std::move(text), lift, drops);
}

}  // namespace kwt
