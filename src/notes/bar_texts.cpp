/*
 * Writes the TeX lines that belong to bar lines and bar ends, such as clefs, keys, repeats,
 * headings, whole-bar rests and after-graces, and measures the room they need. Lines that cover
 * several staves go through them in rising order, with the ensemble's separator between
 * neighbours. Texts and instrument keys are cleared from the caller's state once written, so that
 * they appear once. Widths are counted in skips or heads, and `writeMidBarSigns` also books its
 * room in the system's totals.
 */
#include "notes/bar_texts.h"

#include "model/duration.h"
#include "notes/graces.h"
#include "support/errors.h"
#include "support/number_format.h"
#include "support/numeric.h"
#include "tex/arguments.h"
#include "tex/clef_text.h"
#include "tex/key_text.h"

namespace kwt {
namespace {

/// A segno line is split before it reaches this length.
constexpr int kSegnoLineWidth = 61;

// Heads.
constexpr float kSingleGrace = 1.3333F;
constexpr float kGraceStep = 1.0F;
constexpr float kGraceAccidental = 0.4F;
constexpr float kFlagRoom = 0.7F;
constexpr float kBeamEndRoom = 0.5F;
constexpr float kShiftedHeadRoom = 1.0F;
constexpr float kRepeatRoom = 1.32F;
constexpr float kLeftRightRepeatRoom = 2.0F;

/// Headings stand this far above the bar numbers of a later system.
constexpr int kHeadingOverBarNumbers = 15;

/// "0.50" for 0.495 to 0.995, "0.05" below: hundredths in the field of four characters.
std::string hundredths(float skips, int digits, std::string_view lead) {
  const int value = nearest(100 * skips);
  const int limit = digits == 2 ? 100 : 10;
  // Rounding can carry into another digit: 0.095 may become 10 hundredths, which after the lead
  // "0.0" would read as 0.010. Such values are formatted as a whole instead.
  if (value >= limit) return fixed(skips, 4, 2);
  return concat(lead, padded(value, digits));
}

bool isSignedRest(const std::string& text) {
  constexpr std::string_view kLifted = "liftpause";
  constexpr std::string_view kLiftedBreve = "liftPAuse";
  // The macro name fills positions 1 to 9 after the backslash. A "p" at position 10 belongs to a
  // longer macro name, which is not a match.
  if (text.size() < 11 || text[10] == 'p') return false;
  const std::string_view name = std::string_view(text).substr(1, 9);
  return name == kLifted || name == kLiftedBreve;
}

/// The stem by which the room at the bar end treats a rest. Alone on its staff, a rest that the user moved
/// counts as stemmed down, and any other as stemmed up: the rule for notes, applied to a level above the
/// staff for the one and below it for the other.
Stem restStem(const NoteSite& site) {
  const Note& rest = site.note();
  if (rest.stem || site.voice().sharesStaff) return site.ownStem();
  return rest.restOffset ? Stem::down : Stem::up;
}

}  // namespace

std::string segmentWidth(float skips) {
  constexpr float kTenths = 9.995F;
  constexpr float kHundredths = 0.995F;
  constexpr float kBelowTenth = 0.095F;
  // The limits lie half a unit of the last digit below the round number. 9.996 with two decimals
  // would round to 10.00 and outgrow four characters, so it is written with one.
  if (skips > kTenths) return fixed(skips, 4, 1);
  if (skips > kHundredths) return fixed(skips, 4, 2);
  if (skips > kBelowTenth) return hundredths(skips, 2, "0.");
  return hundredths(skips, 1, "0.0");
}

void writeSegnoLine(int height, const Ensemble& ensemble, TexDocument& document) {
  const std::string segno = concat("\\segnoo", argument(height), '9');
  std::string line = concat("\\znotes", segno);
  for (int staff = 1; staff < ensemble.staffCount(); ++staff) {
    // Checked before each staff is added, so a line can pass the limit by one piece. The "%" keeps
    // TeX from reading the line break as a space.
    if (countOf(line) >= kSegnoLineWidth) {
      document.line(line, '%');
      line.clear();
    }
    append(line, ensemble.separatorAfter(staff - 1), segno);
  }
  document.line(line, "\\en");
}

void writeClefLines(const BarLayout& bar, const Segment& segment, Ensemble& ensemble, TexDocument& document) {
  // `lastEvent` is included. The closing `\kwtnewclefs` is written once, after all changes have
  // been set.
  for (int event = segment.firstEvent; event <= segment.lastEvent; ++event) {
    const Note& note = bar.noteOf(bar.events[event]);
    if (!note.clefChange) continue;
    const int staff = bar.voices[bar.events[event].voice].voice->staff;
    writeClefChange(document, ensemble, staff, *note.clefChange);
  }
  document.line("\\kwtnewclefs");
}

void writeSmallClef(Clef clef, float spacePoints, OutputLine& line) {
  constexpr float kWidestThreeCharacters = 9.95F;
  // From 9.95 the value rounds to 10.0 and needs a fourth character.
  const std::string space = fixed(spacePoints, spacePoints < kWidestThreeCharacters ? 3 : 4, 1);
  // The move to the left is undone after the clef, so the two offsets cancel out. With no space to
  // make up, the clef stands alone.
  if (spacePoints > 0) line.add("\\off{-", space, "pt}");
  line.add(smallClef(clef));
  if (spacePoints > 0) line.add("\\off{", space, "pt}");
}

void writeMidBarSigns(const Note& note, float headWidth, float barSkip, SystemTotals& totals,
                      TexDocument& document) {
  const BarSigns& signs = note.signs;
  if (!signs.leftRepeat && !signs.rightRepeat && !signs.doubleBar && !signs.finalBar) return;
  // A bar sign inside a bar must not advance the numbering, so one is taken off in advance.
  document.line("\\advance\\barno-1%");
  // The order decides between combined signs: a left repeat together with a double bar, for
  // example, is written as a left repeat. A final bar on its own ends in the error.
  if (signs.leftRepeat && signs.rightRepeat && !signs.doubleBar && !signs.finalBar) {
    document.line("\\leftrightrepeat");
    totals.fixedPoints += kLeftRightRepeatRoom * headWidth;
  } else if (signs.leftRepeat) {
    document.line("\\leftrepeat");
    totals.fixedPoints += kRepeatRoom * headWidth;
  } else if (signs.rightRepeat) {
    document.line("\\rightrepeat");
    totals.fixedPoints += kRepeatRoom * headWidth;
  } else if (signs.doubleBar) {
    document.line("\\doublebar");
  } else {
    throw FatalError("Unexpected mid-bar repeat command R*");
  }
  totals.replacedSkips -= barSkip;
}

void writeKeyChange(KeyState& key, TexDocument& document) {
  if (!key.instrumentsOnly) document.line(signatureText(key.signature));
  for (const InstrumentKey& instrument : key.instrumentKeys) document.line(setSignLine(instrument));
  // The state outlives this change, and keys left in it would be written again at the next one.
  key.instrumentKeys.clear();
  if (key.ignoreNaturals) document.line("\\ignorenats%");
  document.line("\\zchangecontext\\addspace{-.5\\afterruleskip}%");
}

void writeHeadingTexts(BarTexts& texts, bool startsLaterSystem, int barNumberHeight, OutputLine& line) {
  if (texts.heading) {
    const int height =
        (startsLaterSystem ? barNumberHeight + kHeadingOverBarNumbers : kTextHeight) + texts.headingRaise;
    line.add("\\zcharnote{", padded(height, 2), "}{\\bigfont\\kern-30pt ");
    line.add(*texts.heading, '}');
    texts.heading.reset();
    texts.headingRaise = 0;
  }
  if (texts.lower) {
    line.add("\\zcharnote{-6}{\\tempo\\kern-10pt ", *texts.lower, '}');
    texts.lower.reset();
  }
}

// `next` may be one past the last figure, which gives null. The pointer leads into the block's own
// list and holds only while that list is not resized.
const Figure* pendingFigure(const Block& block, int line, int next) {
  const std::vector<Figure>& figures = block.figures[line];
  return next < countOf(figures) ? &figures[next] : nullptr;
}

float skipsToBarEnd(const BarLayout& bar, const SpacingLaw& law, int segment, float time) {
  float skips = 0;
  for (int k = segment; k < countOf(bar.segments); ++k) {
    const Segment& range = bar.segments[k];
    const float from = static_cast<float>(nearest(k == segment ? time : range.start));
    const float to = static_cast<float>(
        nearest(k + 1 < countOf(bar.segments) ? bar.segments[k + 1].start : static_cast<float>(bar.length)));
    // The number of steps left in the segment times the skips of one step. From time 16, with
    // steps of 16 up to 32 and then steps of 8 up to 64, the sum is 1 * skips(16) + 4 * skips(8).
    skips += law.skips(range.step) * (to - from) / range.step;
  }
  return skips;
}

// A single grace has a fixed width, with or without an accidental. Three graces with one
// accidental take 3 * 1.0 + 0.4 = 3.4 heads.
float afterGraceWidth(const GraceGroup& group) {
  if (group.notes.size() == 1) return kSingleGrace;
  float width = static_cast<float>(group.notes.size()) * kGraceStep;
  for (const GraceNote& grace : group.notes) {
    if (grace.accidental) width += kGraceAccidental;
  }
  return width;
}

BarEnd barEndSpace(const BarLayout& bar, const SystemMetrics& system) {
  BarEnd end;
  const Segment& last = bar.segments.back();
  end.lastStepSkips = system.law.skips(last.step) * last.squeeze;
  end.voices.reserve(bar.voices.size());
  for (int voice = 0; voice < countOf(bar.voices); ++voice) {
    const BarVoice& barVoice = bar.voices[voice];
    // Each voice needs at least one note, since the last one decides its room.
    const int index = countOf(barVoice.notes) - 1;
    const NoteSite site{bar, voice, index};
    const Note& note = site.note();
    const float duration = bar.events[note.placed.event].duration;
    const bool stemUp = (note.isRest ? restStem(site) : site.ownStem()) == Stem::up;
    const bool endsLastStep = nearlyEqual(duration, last.step);
    float extra = 0;
    // A last step shorter than a quarter means flags or beams. An up-stemmed note takes 0.7 heads
    // for its flag, or 0.5 if it ends a beam; a dotted one takes 0.7 in either case. The tolerance
    // keeps a quarter itself out.
    if (endsLastStep && last.step < kQuarter - kTolerance) {
      if ((!note.isRest && stemUp) || note.isDotted()) {
        const bool endsBeam = !barVoice.beams.empty() && barVoice.beams.back().last == index;
        extra = !endsBeam || note.isDotted() ? kFlagRoom : kBeamEndRoom;
      }
    } else if (!endsLastStep) {
      if (note.isDotted()) {
        extra = kFlagRoom;
      } else if (duration < kWhole && stemUp) {
        extra = kBeamEndRoom;
      }
    }
    // Replaces the room found above rather than adding to it: a head on the right needs 1.0
    // whatever its stem or dots.
    if (note.placed.headOnRight || note.side == HeadSide::right) extra = kShiftedHeadRoom;
    if (extra > 0) end.needsRoom = true;
    end.voices.push_back({barVoice.voice->staff, barVoice.voice->isSecond, extra, endsLastStep});
  }
  return end;
}

void writeAfterGraceLine(BarLayout& bar, const Ensemble& ensemble, float headWidth, SlurWriter& slurs,
                         Pen& pen) {
  int staffReached = 0;
  bool started = false;
  for (int voice = 0; voice < countOf(bar.voices); ++voice) {
    BarVoice& barVoice = bar.voices[voice];
    const NoteSite site{bar, voice, countOf(barVoice.notes) - 1};
    GraceGroup* group = site.note().graceAfter();
    if (!group || group->kind != GraceKind::beforeNext) continue;
    if (!started) pen.line.add("\\znotes");
    started = true;
    const int staff = barVoice.voice->staff;
    // The separators only move forward, so the voices must come in rising staff order. A second
    // voice on the staff already reached adds none.
    for (; staffReached < staff; ++staffReached) pen.line.add(ensemble.separatorAfter(staffReached));
    pen.pitch.reset(site.middleLine());
    writeGraceGroup(*group, site, headWidth, slurs, pen);
  }
  if (!started) return;
  pen.line.add("\\en%");
  pen.line.flushBare();
}

void writeMultibarRest(const MultibarRest& rest, float shiftPoints, const Ensemble& ensemble, Pen& pen) {
  // Nothing may be left in the pen's line here, so the check precedes the first `add`.
  if (!pen.document->keepsText()) return;
  const std::string sign = concat("\\mbrest", argument(rest.count), argument(nearest(shiftPoints)), '0');
  pen.line.add("\\def\\atnextbar{\\znotes");
  for (int staff = 0; staff < ensemble.staffCount(); ++staff) {
    pen.line.add(sign);
    if (staff + 1 < ensemble.staffCount()) pen.line.add(ensemble.separatorAfter(staff));
  }
  pen.line.add("\\en}%");
  pen.line.flushBare();
  // The bar line itself counts one bar, so a rest of 5 advances the number by 4.
  if (rest.count >= 2) pen.document->line("\\advance\\barno", rest.count - 1, '%');
}

void writeCentredRests(const BarLayout& bar, const std::vector<CentredRest>& rests, const Ensemble& ensemble,
                       Pen& pen) {
  pen.line.add("\\def\\value{0}");
  pen.line.add("\\def\\atnextbar{\\znotes");
  const int staves = countOf(bar.block->staves);
  for (int staff = 0; staff < staves; ++staff) {
    for (const CentredRest& rest : rests) {
      if (bar.voices[rest.voice].voice->staff != staff) continue;
      pen.line.add("\\CenterBar{");
      if (rest.fermata) {
        pen.line.add("\\loffset{.33}{\\fermataup7}", rest.text, "}{-2}{\\value}");
        continue;
      }
      std::string text = rest.text;
      // Position 9 is the last letter of the macro name, so "\liftpause" becomes "\liftpausc". The
      // change is made on a copy, and rests with a fermata keep their text as it is.
      if (isSignedRest(text)) text[9] = 'c';
      pen.line.add(text);
      pen.line.add("}{-2}{\\value}");
    }
    if (staff + 1 < staves) pen.line.add(ensemble.separatorAfter(staff));
  }
  pen.line.add("\\en}%");
  pen.line.flushBare();
}

}  // namespace kwt
