/*
 * Builds the TeX text of the notes and rests under a beam, or of the flagged notes of a bracketed
 * tuplet, which has no beam. Its four entry points serve the first, the inner and the last note of
 * a group and the rest that ends it. They compare a note's beam levels with those of its
 * neighbours to decide which levels begin or end there. The state in `BeamContext` is changed on
 * the way: the tuplet count, the end of sound and the record of a jumped beam. Notes must
 * therefore be written in order, and once each.
 */
#include <cmath>
#include <cstdlib>

#include "model/duration.h"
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

constexpr int kTwelfth = 12;

// True for 12, 24 and 48, but not for 16 or 32; a tremolo note that passes gets a `\pt` before its
// head. Zero passes too, so callers must know that there is a duration.
bool isWholeTwelfths(int duration) {
  return duration % kTwelfth == 0;
}

bool startsTremolo(const Note& note) {
  return note.tuplet && note.tuplet->tremolo;
}

int tremoloStrokes(const Note& note) {
  return startsTremolo(note) ? note.tuplet->tremolo->strokes : 0;
}

/// The note before, skipping one rest, without leaving the group.
const Note& previousSounding(const BeamContext& c) {
  // Needs a note before this one in the group. Of two rests in a row just one is skipped, and the
  // other is returned.
  const int index = c.index() - 1;
  if (c.noteAt(index).isRest && index - 1 >= c.group.first) return c.noteAt(index - 1);
  return c.noteAt(index);
}

/// The beams of the note after, skipping one rest, without leaving the group; one after "][".
int nextLevels(const BeamContext& c) {
  if (c.note().beam.secondaryBreak) return 1;
  // The index is held at the group's end, so the last note is compared with itself and no level
  // seems to change.
  int index = std::min(c.index() + 1, c.group.last);
  if (c.noteAt(index).isRest && index + 1 <= c.group.last) ++index;
  return beamLevels(c.noteAt(index));
}

std::string macro(BeamContext& c, char action, int levels, Stem stem, int voice) {
  return beamMacro(action, levels, stem, voice, c.pen.document);
}

/// The letters that mark a dotted tuplet note, or its dotted partner, inside a tuplet.
bool dottedInTuplet(const Note& note) {
  return note.doubledAsDotted || note.dottedInTuplet;
}

/// "\slx{ 4.3}": the strokes of a tremolo in a bracketed tuplet, at the first note.
std::string strokesAtStart(const BeamContext& c) {
  // With the head on the reference level, 2 strokes and no slope, x is 2 + 4.5 = 6.5, and 6.5 *
  // 0.6667 gives 4.3. A stem down mirrors the height: level and reference level change signs, and
  // so does the tilt.
  const float n = static_cast<float>(tremoloStrokes(c.note()));
  const BeamFit& fit = c.beams.fit;
  const float level = static_cast<float>(c.level());
  const float tilt = static_cast<float>(fit.slope) * 0.4F / c.system.slopeScale;
  const float x = c.stem() == Stem::up ? static_cast<float>(fit.referenceLevel) + n + 4.5F - level - tilt
                                       : tilt + level + (n + 4.5F - static_cast<float>(fit.referenceLevel));
  return concat("\\slx{", fixed(x * 0.6667F, 4, 1), '}');
}

/// The same at the second note, across the distance between the two.
std::string strokesAtEnd(const BeamContext& c) {
  // The tremolo is stored on the first note, so the stroke count comes from there. The tilt grows
  // with the distance between the notes and has the opposite sign to the one at the start.
  const Note& previous = c.noteAt(c.index() - 1);
  const float n = static_cast<float>(tremoloStrokes(previous));
  const BeamFit& fit = c.beams.fit;
  const float level = static_cast<float>(c.level());
  const float distance = c.note().placed.position - previous.placed.position;
  const float tilt = static_cast<float>(fit.slope) * (distance - 0.7F) * 1.3F / c.system.slopeScale;
  const float x = c.stem() == Stem::up ? tilt + (static_cast<float>(fit.referenceLevel) + n + 4.5F - level)
                                       : (level + (n + 4.5F - static_cast<float>(fit.referenceLevel))) - tilt;
  return concat("\\slx{", fixed(x * 0.6667F, 4, 1), '}');
}

/// "\raise-2.5\internote\hbox{\loffset{.7}{\tbu0}}": closes the stroke beam of a two-note tremolo.
std::string tremoloEnd(const BeamContext& c, bool sloped) {
  const int strokes = tremoloStrokes(c.noteAt(c.index() - 1));
  const bool up = c.stem() == Stem::up;
  // Three strokes with the stem up give -1 - 1.5 = -2.5, and with the stem down 2.5.
  float raise = up ? -1.0F - 0.5F * static_cast<float>(strokes) : 1.0F + 0.5F * static_cast<float>(strokes);
  if (sloped) raise += static_cast<float>(c.beams.fit.slope) * 0.0822F;
  // A negative number gives up a decimal for its sign: 2.50 and -2.5 both fill four characters.
  const std::string amount = raise >= -0.05F ? fixed(raise, 4, 2) : fixed(raise, 4, 1);
  return concat("\\raise", amount, "\\internote\\hbox{\\loffset{.7}{\\tb", stemLetter(c.stem()), "0}}");
}

/// A head that ends in the dot's own pitch when the dot is moved.
std::string headEnd(BeamContext& c, Dots dots, const std::string& pitch) {
  std::string text = pitch;
  // The moved dot's pitch must follow the head's own, as the second argument of the macro.
  if (dots == Dots::moved) text += movedDotPitch(pitch, c.level(), c.note().placed.middleLine);
  return text;
}

/// A flagged note of a bracketed tuplet with a forced stem: written like a plain note.
std::string forcedStemNote(BeamContext& c, int value) {
  FigureDrops unused;
  return plainNoteText(c.site, value, c.pen, unused);
}

/// The first note of a bracketed tuplet, as a flagged note.
std::string firstBracketedNote(BeamContext& c) {
  const Note& note = c.note();
  const int levels = beamLevels(note);
  const bool dotted = dottedInTuplet(note);
  // A dotted note is worth half as much again: a printed value of 8 becomes 12. Multiplying before
  // halving keeps the plain value exact.
  const int value = printedValue(levels) * (dotted ? 3 : 2) / 2;
  if (note.stem) return forcedStemNote(c, value);
  const Level middleLine = note.placed.middleLine;
  if (!startsTremolo(note)) {
    std::string text = noteMacro(value, c.stem(), dotted ? Dots::single : Dots::none, c.pen.document);
    return text + c.pen.pitch.afterMacro(c.level(), middleLine);
  }
  // The second note's duration decides the head and the dot of a tremolo, so a note must follow in
  // the bar.
  const int pair = c.noteAt(c.index() + 1).duration;
  std::string pitch = c.pen.pitch.afterMacro(c.level(), middleLine);
  std::string text;
  if (levels <= 0) {
    text = levels == -1 || pair >= kHalf ? concat("\\h", stemLetter(c.stem()))
           : levels == -2                ? std::string("\\wh")
                                         : concat("\\q", stemLetter(c.stem()));
    if (isWholeTwelfths(pair)) {
      text = concat("\\pt", pitch, text);
      // The dot has used the first pitch, so the pen is asked again for the head's. It thus meets
      // the pitches in the order in which they are printed.
      pitch = c.pen.pitch.afterMacro(c.level(), middleLine);
    }
    // Here the strokes go before the dot; in the branch below, the dot goes before the strokes.
    text = strokesAtStart(c) + text;
  } else {
    text = concat(strokesAtStart(c), "\\q", stemLetter(c.stem()));
    if (pair == kTwelfth || pair == 2 * kTwelfth) {
      text = concat("\\pt", pitch, text);
      pitch = c.pen.pitch.afterMacro(c.level(), middleLine);
    }
  }
  if (dotted) text += 'p';
  return text + pitch;
}

/// The dots of a beamed first note: none in a tuplet unless it is a dotted tuplet note.
Dots firstNoteDots(const Note& note) {
  if (note.inTuplet) return dottedInTuplet(note) ? Dots::single : Dots::none;
  return dotsOf(note, note.duration);
}

/// A bare pitch letter after a macro name needs a blank before it.
std::string blanked(const std::string& pitch) {
  return pitch.size() == 1 ? " " + pitch : pitch;
}

/// The number of a tuplet that begins inside a beam group.
std::string startInnerTuplet(BeamContext& c) {
  VoiceBeams& beams = c.beams;
  BeamFit& fit = beams.fit;
  ++beams.tuplet;
  // If the fit found fewer tuplets, a place of one note fills the gap. The reference below is
  // taken after the resize, which may move the elements.
  if (beams.tuplet >= countOf(fit.tuplets)) fit.tuplets.resize(beams.tuplet + 1, {1, 1, 0});
  const TupletPlace& place = fit.tuplets[beams.tuplet];
  const Note& note = c.note();
  const int headSide = c.stem() == Stem::up ? -1 : 1;
  // Three notes from index 4 have their middle at 5. Four have it between 5 and 6, so the levels
  // of both are averaged below. The index stops at the last note of the bar.
  const int middle = std::min(c.index() + place.notes / 2, countOf(c.site.barVoice().notes) - 1);
  const auto levelAt = [&](int index) {
    const Note& at = c.noteAt(index);
    return levelForNumber(at, headSide, at.placed.middleLine, beamLevels(at));
  };
  float middleLevel = levelAt(middle);
  if (place.notes % 2 == 0) middleLevel = (middleLevel + levelAt(middle - 1)) / 2.0F;
  const Level middleLine = note.placed.middleLine;
  const Tuplet& options = *note.tuplet;
  const auto [flop, side] = numberSide(middleLevel, middleLine, headSide, options.numberFlipped);
  // The tuplet has been counted by now, so a hidden number does not put later tuplets out of step
  // with their places.
  if (options.numberHidden) return {};
  const TupletNumber number{
      options.number.value_or(place.printed), flop, beamLevels(note), headSide, side, middleLevel, false};
  // The offset passes through a copy, and what the call leaves in it is stored for the tuplet.
  float offset = place.numberOffset;
  PlacedNumber placed =
      placeTupletNumber(number, options, fit.referenceLevel, fit.slope, c.system.slopeScale,
                        c.system.headWidth, c.system.pointsPerSkip, middleLine, offset, c.pen.pitch);
  fit.tuplets[beams.tuplet].numberOffset = offset;
  return placed.text;
}

/// The last note or rest of a bracketed tuplet, as a flagged note.
std::string lastBracketedNote(BeamContext& c) {
  const Note& note = c.note();
  const Note none;
  // A blank `Note` stands in at the start of the bar, so the tests on the previous note need no
  // check of their own.
  const Note& previous = c.index() > 0 ? c.noteAt(c.index() - 1) : none;
  const int levels = beamLevels(note);
  const Level middleLine = note.placed.middleLine;
  const Stem stem = c.stem();
  if (note.isRest) {
    if (note.blank) return "\\sk";
    const int offset = note.restHeight();
    std::string sign = levels == -1 ? std::string("\\hp") : restText(note, printedValue(levels), 0);
    if (offset == 0) return sign;
    // The amount is written without a sign: -3 becomes `\lower3`, and 3 becomes `\raise3`.
    return concat(offset < 1 ? "\\lower" : "\\raise", std::abs(offset), "\\internote", sign);
  }
  const bool afterDotted = previous.dottedInTuplet;
  const int plain = printedValue(levels);
  if (note.stem) return forcedStemNote(c, afterDotted ? std::max(plain / 2, 1) : plain);
  std::string pitch = c.pen.pitch.afterMacro(c.level(), middleLine);
  if (afterDotted) {
    // The partner of a dotted note has half its printed value, 4 in place of 8, and never less
    // than 1.
    return noteMacro(std::max(plain / 2, 1), stem, Dots::none, c.pen.document) + pitch;
  }
  if (!startsTremolo(previous)) return noteMacro(plain, stem, Dots::none, c.pen.document) + pitch;

  const bool strokes = tremoloStrokes(previous) > 0;
  std::string text = strokes ? tremoloEnd(c, false) : std::string();
  const bool dottedPair = note.duration == kTwelfth || note.duration == 2 * kTwelfth;
  // Without flags the second note is a `\q` up to a duration of 24 and a `\h` beyond it. Within
  // the shorter range, 12 and 24 also get the dot and the strokes.
  if (levels == 0 && note.duration <= 2 * kTwelfth) {
    if (dottedPair) {
      text += concat("\\pt", pitch);
      pitch = c.pen.pitch.afterMacro(c.level(), middleLine);
      // The strokes go in front of what is already there, the end of the stroke beam included.
      text = strokesAtEnd(c) + text;
    }
    text += concat("\\q", stemLetter(stem), pitch);
    if (dottedPair) text += "\\slz";
  } else if (levels == 0) {
    text += concat("\\h", stemLetter(stem), pitch);
  } else {
    text += strokesAtEnd(c);
    if (isWholeTwelfths(note.duration)) {
      text += concat("\\pt", pitch);
      pitch = c.pen.pitch.afterMacro(c.level(), middleLine);
    }
    text += concat("\\q", stemLetter(stem), pitch, "\\slz");
  }
  return text;
}

}  // namespace

std::string firstBeamedNote(BeamContext& c) {
  Note& note = c.note();
  // A rest that opens a bracketed tuplet adds nothing here.
  if (c.beams.bracketed && note.isRest) return {};
  if (c.beams.bracketed) return firstBracketedNote(c);
  const int levels = beamLevels(note);
  const Level middleLine = note.placed.middleLine;
  std::string text;
  if (c.index() < c.group.last || note.beam.secondaryBreak) {
    const int next = nextLevels(c);
    const bool jumped = note.beam.jumpsIn && c.continuesJump();
    // With 3 levels here and 1 at the next note, levels 3 and 2 belong to this note alone and are
    // written in that order. On a resumed jumped beam they must name the voice and stem of the
    // interrupted part, whose beam is the open one.
    for (int k = levels; k > next; --k) {
      text += jumped ? macro(c, 't', k, c.jump.stem, c.jump.interrupted)
                     : macro(c, 'r', k, c.stem(), c.voiceNumber());
    }
  }
  const bool tremolo = startsTremolo(note);
  const int pair = tremolo ? c.noteAt(c.index() + 1).duration : 0;
  // Without a tremolo `pair` is 0, which would pass as whole twelfths, so the tremolo test has to
  // come first.
  if (tremolo && isWholeTwelfths(pair)) text += concat("\\pt", c.pen.pitch.afterMacro(c.level(), middleLine));
  text += tremolo && pair >= kHalf ? "\\hb" : "\\qb";
  const Dots dots = firstNoteDots(note);
  text += dotLetters(dots);
  // The head hangs on the beam that is open: after a jump, that is the one of the interrupted
  // voice.
  text += beamReference(note.beam.jumpsIn && c.jump.pending ? c.jump.interrupted : c.voiceNumber());
  return text + headEnd(c, dots, c.pen.pitch.of(c.level(), middleLine));
}

std::string innerBeamedNote(BeamContext& c) {
  Note& note = c.note();
  VoiceBeams& beams = c.beams;
  const Level middleLine = note.placed.middleLine;
  // Stays set until the group ends, and `chordDuration` reads it for the later notes.
  if (note.tuplet) beams.inTuplet = true;
  const int levels = beamLevels(note);
  if (beams.soundless || !note.inTuplet) {
    if (note.isRest) {
      FigureDrops unused;
      return plainNoteText(c.site, note.inTuplet ? printedValue(levels) : note.duration, c.pen, unused);
    }
  } else if (beams.bracketed || note.isRest) {
    if (note.isRest) {
      // A tuplet that a rest begins inside the beam is numbered there, as one that a note begins.
      std::string number;
      // The number goes before the rest. Counting the tuplet here also keeps the next one matched
      // with its own place.
      if (!beams.bracketed && note.tuplet && c.index() > c.group.first) number = startInnerTuplet(c);
      FigureDrops unused;
      return number + plainNoteText(c.site, printedValue(levels), c.pen, unused);
    }
    const bool afterDotted = c.noteAt(c.index() - 1).dottedInTuplet;
    const int plain = printedValue(levels);
    if (note.stem) {
      return forcedStemNote(c, dottedInTuplet(note) ? plain * 3 / 2 : afterDotted ? plain / 2 : plain);
    }
    const bool dotted = !afterDotted && dottedInTuplet(note);
    // With a plain value of 8, the dotted note prints as 12 and its partner as 4. The partner's
    // test comes first, so it is not dotted in turn.
    const int value = afterDotted ? std::max(plain / 2, 1) : dotted ? plain * 3 / 2 : plain;
    std::string text = noteMacro(value, c.stem(), dotted ? Dots::single : Dots::none, c.pen.document);
    return text + c.pen.pitch.afterMacro(c.level(), middleLine);
  }

  std::string text;
  if (note.inTuplet && note.tuplet && c.index() > c.group.first) {
    text = startInnerTuplet(c);
  }
  if (c.index() < c.group.last && !c.soundsLater() && !c.continuesJump()) {
    // The rests after the last sounding note stand apart from the beam, which ends here as at a last note:
    // with the levels that only this note carries, its dots and any tremolo.
    beams.soundless = true;
    return text + lastBeamedNote(c);
  }
  // Asked for after the early return above, since `lastBeamedNote` asks the pen itself.
  const std::string pitch = c.pen.pitch.of(c.level(), middleLine);

  const Note& before = c.noteAt(c.index() - 1);
  // After a blank that resumes a jumped beam there is no note to compare with, so no level changes
  // are written.
  if (!(before.beam.jumpsIn && before.blank)) {
    const Note& previous = previousSounding(c);
    const int previousLevels = previous.beam.secondaryBreak ? 1 : beamLevels(previous);
    const int next = nextLevels(c);
    const bool nextBlank = c.index() + 1 <= c.group.last && c.noteAt(c.index() + 1).blank;
    const bool jumped = c.continuesJump();
    const Stem stem = jumped ? opposite(c.stem()) : c.stem();
    const int voice = jumped ? c.jump.interrupted : c.voiceNumber();
    if (levels <= previousLevels && next >= levels) {
      // Levels 2, 2, 2 need no change, but the partner of a dotted note carries one level more
      // than its neighbours, which ends at once.
      if (before.dottedInTuplet) text += macro(c, 't', levels + 1, c.stem(), c.voiceNumber());
    } else if (next >= levels) {
      // Levels 1, 2, 2: the second level starts here and goes on, and naming the highest is
      // enough.
      text += macro(c, 'n', levels, stem, voice);
    } else if (previousLevels >= next && !nextBlank) {
      // Levels 2, 3, 1: the third and the second both end here, the higher first. Nothing is
      // written when a blank follows.
      for (int k = levels; k > next; --k) text += macro(c, 't', k, stem, voice);
    } else if (!nextBlank) {
      // Levels 1, 3, 2: the third belongs to this note alone, while the second starts here and
      // goes on. The short one is written before the lasting one.
      for (int k = next + 1; k <= levels; ++k) text += macro(c, 'r', k, stem, voice);
      text += macro(c, 'n', next, stem, voice);
    }
  }
  text += "\\qb";
  const Dots dots = note.isDotted()        ? dotsOf(note, note.duration)
                    : dottedInTuplet(note) ? Dots::single
                                           : Dots::none;
  text += dotLetters(dots);
  text += beamReference(c.continuesJump() ? c.jump.interrupted : c.voiceNumber());
  return text + headEnd(c, dots, pitch);
}

std::string trailingRest(BeamContext& c) {
  const Note& rest = c.note();
  if (rest.blank) return "\\sk";
  const int levels = beamLevels(rest);
  std::string text = restText(rest, printedValue(levels), 0);
  // A rest without an offset of its own or a default one keeps the bare sign. Otherwise the height
  // is always written, and a height of 0 gives `\lower0`.
  if (rest.restOffset || rest.defaultRestOffset != 0) {
    const int offset = rest.restHeight();
    text = concat(offset < 1 ? "\\lower" : "\\raise", std::abs(offset), "\\internote", text);
  }
  return text;
}

std::string lastBeamedNote(BeamContext& c) {
  Note& note = c.note();
  VoiceBeams& beams = c.beams;
  const int levels = beamLevels(note);
  const Level middleLine = note.placed.middleLine;
  const Note none;
  const Note& previous = c.index() > 0 ? c.noteAt(c.index() - 1) : none;
  const bool endsTremolo = startsTremolo(previous) && tremoloStrokes(previous) > 0;
  // Leaves before the pitch is asked for and before the jump is touched, as a bracketed tuplet has
  // no beam to end.
  if (beams.bracketed) return lastBracketedNote(c);

  std::string text = endsTremolo ? tremoloEnd(c, true) : std::string();
  std::string pitch;
  // A rest prints no pitch, so the pen is not asked for one.
  if (!note.isRest) pitch = c.pen.pitch.of(c.level(), middleLine);
  if (beams.lastBeyond && note.beam.forced) {
    // This turns the stem of the group itself, so it holds after this call too; clearing the flag
    // keeps it from being turned back. It must precede the choice of `stem` below.
    c.group.stem = opposite(c.group.stem);
    beams.lastBeyond = false;
  }
  // The resumed part of a jumped beam ends on the beam that is open, that of the voice it began in.
  const bool endsJumpedPart = c.continuesJump();
  // The resumed part has its stems opposite to the beam's own direction, so the macros that end
  // the beam take the other one.
  const Stem stem = endsJumpedPart ? opposite(c.stem()) : c.stem();
  const int voice = endsJumpedPart ? c.jump.interrupted : c.voiceNumber();
  if (beams.start < c.index()) {
    const Note& before = previousSounding(c);
    const int previousLevels = beamLevels(before);
    if (previousLevels < levels) {
      // After a note with 1 level, a last note with 3 ends levels 3 and 2 here; level 1 is ended
      // further down. A group that starts at this very note skips this.
      for (int k = levels; k > previousLevels; --k) text += macro(c, 't', k, stem, voice);
    } else if (previous.dottedInTuplet) {
      text += macro(c, 't', levels + 1, stem, voice);
    }
  }
  if (note.beam.jumpsOut && !c.jump.pending) {
    // No end of level 1 is written, so the beam stays open for the other voice. The level count
    // kept here tells `resumeText` which levels are missing.
    c.jump = {true, c.voiceNumber(), 0, levels, c.stem()};
  } else if (!note.beam.jumpsOut) {
    if (endsJumpedPart) {
      text += macro(c, 't', 1, stem, voice);
    } else if (note.isRest) {
      // The beam is ended before a closing rest is written, so the rest stands outside it.
      return text + trailingRest(c);
    } else {
      text += macro(c, 't', 1, c.stem(), c.voiceNumber());
    }
  }
  if (note.isRest) return text + trailingRest(c);
  if (c.jump.pending && note.blank) return text + "\\sk";

  if (startsTremolo(previous)) {
    if (isWholeTwelfths(note.duration)) {
      text += concat("\\pt", blanked(pitch));
      pitch = c.pen.pitch.of(c.level(), middleLine);
    }
    // A second note of a half or a dotted half hangs on the beam with an open head.
    text += note.duration == kHalf || note.duration == kHalf + kQuarter ? "\\hb" : "\\qb";
  } else {
    text += "\\qb";
  }
  const Dots dots = note.inTuplet ? Dots::none : dotsOf(note, note.duration);
  text += dotLetters(dots);
  // The jump is over, and the next "]j" can be recorded. `voice` was chosen earlier, so the
  // reference below still names the interrupted voice.
  if (endsJumpedPart && !note.beam.jumpsOut) c.jump.pending = false;
  text += beamReference(voice);
  return text + headEnd(c, dots, pitch);
}

}  // namespace kwt
