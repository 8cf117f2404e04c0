#include "markings/slurs.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "support/errors.h"
#include "support/text.h"

namespace kwt {
namespace {

/// A slur at a note sounding at least this long (sixty-fourths) has no stem to keep clear of.
constexpr float kStemlessDuration = 63.0F;

/// Tenths of a head by which a slur end keeps clear of the stem beside it, and a PostScript tie's ends.
constexpr int kStemClearance = 8;
constexpr int kTieStartClearance = 2;
constexpr int kTieEndClearance = 3;

/// Tenths of a head by which a slur moves with a chord head across the stem: far, or a little at the outer
/// head on the slur's side.
constexpr int kAcrossStem = 10;
constexpr int kOuterHeadAcross = 2;

/// Levels by which a slur on the stem side ("v") keeps clear of the stem.
constexpr int kStemSideClearance = 4;

/// PostScript slurs that start or end on a rest stand this far from the middle line.
constexpr int kRestSlurHeight = 2;

/// A PostScript end on a level this low is taken for a rest, and takes the level of its start.
constexpr Level kHighestRestLikeLevel = 2;

/// PostScript shapes run from 0 to this.
constexpr int kWidestShape = 6;

constexpr char sideLetter(Stem side) {
  return side == Stem::up ? 'u' : 'd';
}

std::string_view adjustmentMacro(SlurAdjustment adjustment) {
  switch (adjustment) {
    case SlurAdjustment::slursOn:
      return "\\sluradjust";
    case SlurAdjustment::slursOff:
      return "\\nosluradjust";
    case SlurAdjustment::tiesOn:
      return "\\tieadjust";
    case SlurAdjustment::tiesOff:
      return "\\notieadjust";
  }
  return {};
}

/// A horizontal offset in tenths of a head, as the braced argument that follows a short slur macro.
std::string offsetArgument(int tenthsOfHead) {
  if (tenthsOfHead == 0) return {};
  return concat('{', tenths(static_cast<float>(tenthsOfHead) / 10), '}');
}

/// A real of a line-break slur: a sign, then the magnitude with one decimal.
std::string signedTenths(float value) {
  return value < 0 ? concat('-', tenths(-value)) : tenths(value);
}

FatalError tooManySlurs(SlurStyle style) {
  Transcript lines;
  lines.say();
  if (style == SlurStyle::font) {
    lines.say("You1 defined the twenty-fifth slur, one too many!")
        .log()
        .log("You2 defined the twenty-fifth slur, one too many!");
  } else {
    lines.say("You1 defined the twentyfifth slur, one too many!")
        .log()
        .log("You defined the twentyfifth slur, one too many!");
  }
  return FatalError(std::move(lines));
}

/// Font style: a tie ("t") and an unnamed slur that both start, or both end, at the same head of the note.
/// The tie then goes one level further out.
bool pairsTieWithSlur(const Note& note) {
  const auto firstWith = [&](char id) -> const SlurMark* {
    for (const SlurMark& mark : note.slurs) {
      if (mark.id == id) return &mark;
    }
    return nullptr;
  };
  const SlurMark* tie = firstWith(kUnnamedTie);
  const SlurMark* slur = firstWith(kUnnamedSlur);
  return tie != nullptr && slur != nullptr && tie->level == slur->level && tie->isStart == slur->isStart;
}

/// Where a slur runs when the user has not said: away from the stem of a lone voice (a chord by its head
/// against the middle line), above the upper voice of a shared staff and below the lower one.
Stem automaticSide(const NoteSite& site, std::optional<Level> level) {
  const Note& note = site.note();
  if (site.voice().sharesStaff) return site.voice().isSecond ? Stem::up : Stem::down;
  Stem side = Stem::down;
  if (site.beamStem) {
    side = opposite(*site.beamStem);
  } else if (note.isRest) {
    // A rest that was not moved counts as lying far below the staff, one that was as far above it.
    side = note.restOffset ? Stem::up : Stem::down;
  } else {
    side = opposite(naturalStem(static_cast<float>(note.level), site.middleLine(), site.style().bassRule));
  }
  if (note.isChord() && level) side = *level > site.middleLine() ? Stem::up : Stem::down;
  return side;
}

}  // namespace

/// What places every mark of one note.
struct SlurWriter::NoteFacts {
  const NoteSite& site;
  Stem stem;
  Level level;  // of the main note
  Level middleLine;
  float duration;  // its spacing duration
  bool isChord;
  Level lowest;
  Level highest;
  bool hasDotOrLine;  // a staccato or tenuto mark, which a slur on the head's side must clear
  bool pairsTieWithSlur;
  bool isTopLine;  // the last voice of the top staff, whose up slurs the bar numbers must clear

  bool isShort() const { return duration < kStemlessDuration; }

  /// A slur on the side of the head moves past a staccato dot or tenuto line: two steps when the head sits on
  /// a line near the middle, where the mark is pushed off the staff line.
  int dotClearance(Stem side) const {
    if (!hasDotOrLine || side == stem) return 0;
    const int away = stem == Stem::up ? -1 : 1;
    const bool nearMiddle = stem == Stem::up ? level >= middleLine - 2 : level <= middleLine + 2;
    return nearMiddle && (middleLine - level) % 2 == 0 ? 2 * away : away;
  }

  /// Heads that the user put across the stem of a chord move the slur with them.
  int chordHeadShift(const SlurMark& mark, Level at, Stem side) const {
    if (!isChord) return 0;
    if (mark.headSide == HeadSide::left) {
      return at == lowest && side == Stem::down ? -kOuterHeadAcross : -kAcrossStem;
    }
    if (mark.headSide == HeadSide::right) {
      return at == highest && side == Stem::up ? kOuterHeadAcross : kAcrossStem;
    }
    return 0;
  }
};

std::optional<Level> SlurWriter::write(const NoteSite& site, Pen& pen) {
  const Note& note = site.note();
  const NoteFacts facts{
      .site = site,
      .stem = site.stem(),
      .level = note.level,
      .middleLine = site.middleLine(),
      .duration = note.placed.spacingDuration,
      .isChord = note.isChord(),
      .lowest = note.lowestLevel(),
      .highest = note.highestLevel(),
      .hasDotOrLine = note.hasOrnament(OrnamentKind::staccato) || note.hasOrnament(OrnamentKind::tenuto),
      .pairsTieWithSlur = style_ == SlurStyle::font && pairsTieWithSlur(note),
      .isTopLine = site.voiceIndex + 1 == countOf(site.bar.voices),
  };
  std::optional<Level> height;
  for (const SlurMark& mark : note.slurs) {
    const std::optional<Level> markHeight = mark.isStart ? start(facts, mark, pen) : stop(facts, mark, pen);
    if (markHeight) height = markHeight;
  }
  return height;
}

std::optional<Level> SlurWriter::recordHeight(const NoteFacts& facts, const SlurMark& mark, Level level,
                                              Stem side, bool isStart) {
  if (side != Stem::up || (mark.onChordNote && mark.level != facts.highest)) return std::nullopt;
  if (facts.isTopLine) {
    if (isStart && (!high_ || high_->level < level)) high_ = HighSlur{level, mark.id};
    if (!isStart && high_ && high_->id == mark.id) high_.reset();
  }
  return level;
}

std::optional<Level> SlurWriter::start(const NoteFacts& facts, const SlurMark& mark, Pen& pen) {
  const bool postScript = style_ == SlurStyle::postScript;
  if (!postScript && !mark.level) {
    throw FatalError(
        Transcript().say().say("Cannot start slur on a rest").log("Cannot start slur on a rest"));
  }
  Stem side = mark.side.value_or(automaticSide(facts.site, mark.level));
  int raise = mark.raise;
  int shift = mark.shift;
  if (postScript && mark.stemSide) {
    side = facts.stem;
    raise += signOf(side) * kStemSideClearance;
  }
  const Level level = mark.level.value_or(facts.middleLine + signOf(side) * kRestSlurHeight);
  const int pairing = facts.pairsTieWithSlur && mark.id == kUnnamedTie ? signOf(side) : 0;
  raise += facts.dotClearance(side);

  const std::optional<int> slot = slots_.highestFree();
  if (!slot) throw tooManySlurs(style_);
  slots_.take(*slot);

  const bool tie = mark.tieForm || mark.id == kUnnamedTie;
  const bool pastStem = facts.stem == Stem::up && side == Stem::up && facts.isShort();
  if (postScript) {
    if (pastStem) shift += tie ? kTieStartClearance : kStemClearance;
  } else {
    if (pastStem) shift += kStemClearance;
    if (mark.tieForm) {
      raise -= signOf(side);
      if (side == Stem::down || !pastStem) shift += kStemClearance;
    }
  }
  shift += facts.chordHeadShift(mark, level, side);

  const Level height = level + pairing + raise;
  std::string text;
  if (mark.dotted) text += "\\dotted";
  if (postScript) {
    if (tie) append(text, "\\tieforis", sideLetter(side));
    if (mark.adjustment) text += adjustmentMacro(*mark.adjustment);
  }
  append(text, shift == 0 ? "\\islur" : "\\is", sideLetter(side), slurNumber(*slot),
         pen.pitch.of(height, facts.middleLine), offsetArgument(shift));
  pen.line.add(text);

  open_.push_back({
      .serial = mark.serial,
      .slot = *slot,
      .id = mark.id,
      .staff = facts.site.voice().staff,
      .secondVoice = facts.site.voice().isSecond,
      .side = side,
      .level = level,
      .height = height,
      .middleLine = facts.middleLine,
      .tie = tie,
      .dotted = mark.dotted,
      .shape = postScript ? mark.shape : std::nullopt,
      .beforeBreak = mark.beforeBreak,
      .afterBreak = mark.afterBreak,
  });
  return recordHeight(facts, mark, height, side, true);
}

std::optional<Level> SlurWriter::stop(const NoteFacts& facts, const SlurMark& mark, Pen& pen) {
  const auto opened = std::find_if(open_.begin(), open_.end(),
                                   [&](const OpenSlur& slur) { return slur.serial == mark.serial; });
  if (opened == open_.end()) throw FatalError("Bad place in doslur");
  const OpenSlur started = *opened;
  open_.erase(opened);

  const bool postScript = style_ == SlurStyle::postScript;
  Stem side = started.side;
  Level level = mark.level.value_or(started.level);
  if (postScript && level <= kHighestRestLikeLevel) level = started.level;
  int raise = mark.raise;
  int shift = mark.shift;
  const bool tie = mark.tieForm || mark.id == kUnnamedTie;

  if (postScript) {
    if (const std::optional<int> shape = mark.shape ? mark.shape : started.shape) {
      pen.line.add("\\psforts", std::min(std::abs(*shape), kWidestShape));
    }
    if (mark.stemSide) {
      side = facts.stem;
      raise += signOf(side) * kStemSideClearance;
    }
    if (facts.stem == Stem::down && side == Stem::down && facts.isShort()) {
      shift -= tie ? kTieEndClearance : kStemClearance;
    }
  } else {
    if (mark.shape) {
      const int shape = side == Stem::down ? -std::abs(*mark.shape) : *mark.shape;
      std::string text = concat(mark.curve ? "\\curve" : "\\midslur",
                                shape >= 0 && shape <= 9 ? concat(shape) : concat('{', shape, '}'));
      if (mark.curve) append(text, mark.curve->start, mark.curve->end);
      pen.line.add(text);
    }
    if (facts.stem == Stem::down && side == Stem::down && facts.isShort()) shift -= kStemClearance;
    if (mark.tieForm) {
      raise -= signOf(side);
      if (side == Stem::up || facts.stem == Stem::up || facts.duration > kStemlessDuration) {
        shift -= kStemClearance;
      }
    }
  }
  shift += facts.chordHeadShift(mark, level, side);
  raise += facts.dotClearance(side);
  const int pairing = facts.pairsTieWithSlur && mark.id == kUnnamedTie ? signOf(side) : 0;
  const Level height = level + pairing + raise;

  std::string text;
  if (postScript && tie) text += "\\tieforts";
  append(text, shift == 0 ? "\\tslur" : "\\ts", slurNumber(started.slot),
         pen.pitch.of(height, facts.middleLine), offsetArgument(shift));
  const std::optional<Level> written = recordHeight(facts, mark, height, side, false);
  pen.line.add(text);
  slots_.release(started.slot);
  return written;
}

int SlurWriter::freeSlotForGrace() const {
  const std::optional<int> slot = slots_.highestFree();
  if (!slot) {
    throw FatalError(Transcript()
                         .say()
                         .say("You defined the twentyfifth slur, one too many!")
                         .log()
                         .log("You defined the twentyfifth slur, one too many!"));
  }
  return *slot;
}

std::optional<SlurWriter::HighSlur> SlurWriter::takeHighSlur() {
  return std::exchange(high_, std::nullopt);
}

void SlurWriter::endBeforeLineBreak(const Ensemble& ensemble, TexDocument& document) {
  writeLineBreak(ensemble, document, false);
}

void SlurWriter::resumeAfterLineBreak(const Ensemble& ensemble, TexDocument& document) {
  writeLineBreak(ensemble, document, true);
}

/// One line for each open slur, by slot: its end at the right edge of the system, or its new start at the
/// left edge of the next. A shape goes with the first of the two lines only.
void SlurWriter::writeLineBreak(const Ensemble& ensemble, TexDocument& document, bool resuming) {
  for (int slot = 0; slot < SlurSlots::kCount; ++slot) {
    const auto found =
        std::find_if(open_.begin(), open_.end(), [slot](const OpenSlur& slur) { return slur.slot == slot; });
    if (!slots_.isTaken(slot) || found == open_.end()) continue;
    OpenSlur& slur = *found;
    const SlurBreakOffset offset = resuming ? slur.afterBreak : slur.beforeBreak;
    PitchText pitch;
    pitch.reset(slur.middleLine);
    const std::string letters = pitch.of(slur.height + offset.raise, slur.middleLine);

    std::string text;
    if (resuming && slur.dotted) text += "\\dotted";
    append(text, "\\znotes", ensemble.separatorsUpTo(slur.staff), slur.secondVoice ? "\\nextvoice" : "");
    if (resuming) {
      text += "\\off{-\\afterruleskip}";
      if (slur.tie) append(text, "\\tieforis", sideLetter(slur.side));
    } else {
      append(text, "\\roffset{", signedTenths(0.1F * static_cast<float>(offset.shift) - 0.4F), "}{");
    }
    if (slur.shape) append(text, "\\psforts", *std::exchange(slur.shape, std::nullopt));
    if (resuming) {
      append(text, "\\is", sideLetter(slur.side), slurNumber(slot), '{', letters, "}{",
             signedTenths(0.1F * static_cast<float>(offset.shift - (slur.tie ? 12 : 7))),
             "}\\off{\\afterruleskip}");
    } else {
      append(text, slur.tie ? "\\ttie" : "\\tslur", slurNumber(slot));
      if (!slur.tie) append(text, '{', letters, '}');
      text += '}';
    }
    document.line(text, "\\en%");
  }
}

}  // namespace kwt
