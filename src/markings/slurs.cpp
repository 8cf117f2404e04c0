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

/// At a line break a PostScript slur ends this many heads left of the system's edge, and starts again this
/// many tenths of a head left of the next one's start, a tie further.
constexpr float kEndShiftAtBreak = 0.4F;
constexpr int kSlurShiftAfterBreak = 7;
constexpr int kTieShiftAfterBreak = 12;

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

/// The pitch of a slur end at a line break, read afresh in the staff where the slur started.
std::string breakLetters(Level height, Level middleLine) {
  PitchText pitch;
  pitch.reset(middleLine);
  return pitch.of(height, middleLine);
}

/// The shape of a slur goes with the first line of a break only.
std::string takeShapeText(std::optional<int>& shape) {
  if (!shape) return {};
  return concat("\\psforts", *std::exchange(shape, std::nullopt));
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

/// A "t" mark, or a mark in tie form.
bool drawnAsTie(const SlurMark& mark) {
  return mark.tieForm || mark.id == kUnnamedTie;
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

/// Where one end of a slur or tie is written.
struct SlurWriter::EndPlacement {
  Stem side = Stem::down;
  Level level = 0;  // of the head, or worked out for a rest
  int raise = 0;    // steps: the user's, and the clearances
  int shift = 0;    // tenths of a head

  Level height() const { return level + raise; }

  /// "v": on the stem side, clear of the stem, whatever side was asked.
  void moveToStem(Stem stem) {
    side = stem;
    raise += signOf(side) * kStemSideClearance;
  }
};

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

  /// Font style: the tie of a tie and slur that share a head goes one level further out.
  int tiePairing(const SlurMark& mark, Stem side) const {
    return pairsTieWithSlur && mark.id == kUnnamedTie ? signOf(side) : 0;
  }

  bool passesUpStem(Stem side) const { return stem == Stem::up && side == Stem::up && isShort(); }
  bool passesDownStem(Stem side) const { return stem == Stem::down && side == Stem::down && isShort(); }

  /// Font style: an up slur starts past the stem of a short note; the ends of a tie stand beside their heads.
  void clearStemAtFontStart(const SlurMark& mark, EndPlacement& at) const {
    if (passesUpStem(at.side)) at.shift += kStemClearance;
    if (!mark.tieForm) return;
    at.raise -= signOf(at.side);
    if (!passesUpStem(at.side)) at.shift += kStemClearance;
  }

  void clearStemAtFontStop(const SlurMark& mark, EndPlacement& at) const {
    if (passesDownStem(at.side)) at.shift -= kStemClearance;
    if (!mark.tieForm) return;
    at.raise -= signOf(at.side);
    if (at.side == Stem::up || stem == Stem::up || duration > kStemlessDuration) at.shift -= kStemClearance;
  }

  /// PostScript style: the same past the stem, by less for a tie, whose form needs nothing more.
  int postScriptStartClearance(bool tie, Stem side) const {
    if (!passesUpStem(side)) return 0;
    return tie ? kTieStartClearance : kStemClearance;
  }

  int postScriptStopClearance(bool tie, Stem side) const {
    if (!passesDownStem(side)) return 0;
    return tie ? -kTieEndClearance : -kStemClearance;
  }
};

std::optional<Level> SlurWriter::write(const NoteSite& site, Pen& pen) {
  const Note& note = site.note();
  if (note.slurs.empty()) return std::nullopt;  // most notes: nothing to place, so nothing to work out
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
  if (!postScript() && !mark.level) {
    throw FatalError(
        Transcript().say().say("Cannot start slur on a rest").log("Cannot start slur on a rest"));
  }
  const EndPlacement at = placeStart(facts, mark);
  const int slot = takeSlot();
  pen.line.add(startText(facts, mark, at, slot, pen.pitch));
  open_.push_back({
      .serial = mark.serial,
      .slot = slot,
      .id = mark.id,
      .staff = facts.site.voice().staff,
      .secondVoice = facts.site.voice().isSecond,
      .side = at.side,
      .level = at.level,
      .height = at.height(),
      .middleLine = facts.middleLine,
      .tie = drawnAsTie(mark),
      .dotted = mark.dotted,
      .shape = postScript() ? mark.shape : std::nullopt,
      .beforeBreak = mark.beforeBreak,
      .afterBreak = mark.afterBreak,
  });
  return recordHeight(facts, mark, at.height(), at.side, true);
}

std::optional<Level> SlurWriter::stop(const NoteFacts& facts, const SlurMark& mark, Pen& pen) {
  const auto opened = std::find_if(open_.begin(), open_.end(),
                                   [&](const OpenSlur& slur) { return slur.serial == mark.serial; });
  if (opened == open_.end()) throw FatalError("Bad place in doslur");
  const OpenSlur started = *opened;
  open_.erase(opened);

  const EndPlacement at = placeStop(facts, mark, started);
  if (const std::optional<std::string> shape = stopShapeText(mark, started)) pen.line.add(*shape);
  const std::optional<Level> written = recordHeight(facts, mark, at.height(), at.side, false);
  pen.line.add(stopText(facts, mark, at, started.slot, pen.pitch));
  slots_.release(started.slot);
  return written;
}

SlurWriter::EndPlacement SlurWriter::placeStart(const NoteFacts& facts, const SlurMark& mark) const {
  EndPlacement at{
      .side = mark.side.value_or(automaticSide(facts.site, mark.level)),
      .raise = mark.raise,
      .shift = mark.shift,
  };
  if (postScript() && mark.stemSide) at.moveToStem(facts.stem);
  at.level = mark.level.value_or(facts.middleLine + signOf(at.side) * kRestSlurHeight);
  at.raise += facts.tiePairing(mark, at.side) + facts.dotClearance(at.side);
  if (postScript()) {
    at.shift += facts.postScriptStartClearance(drawnAsTie(mark), at.side);
  } else {
    facts.clearStemAtFontStart(mark, at);
  }
  at.shift += facts.chordHeadShift(mark, at.level, at.side);
  return at;
}

/// A stop runs on the side where its slur started, unless "v" puts it on the stem side. On a rest it stands
/// at the level of the start, in PostScript style also on the lowest levels, which stand for rests there.
SlurWriter::EndPlacement SlurWriter::placeStop(const NoteFacts& facts, const SlurMark& mark,
                                               const OpenSlur& started) const {
  EndPlacement at{
      .side = started.side,
      .level = mark.level.value_or(started.level),
      .raise = mark.raise,
      .shift = mark.shift,
  };
  if (postScript()) {
    if (at.level <= kHighestRestLikeLevel) at.level = started.level;
    if (mark.stemSide) at.moveToStem(facts.stem);
    at.shift += facts.postScriptStopClearance(drawnAsTie(mark), at.side);
  } else {
    facts.clearStemAtFontStop(mark, at);
  }
  at.shift += facts.chordHeadShift(mark, at.level, at.side);
  at.raise += facts.dotClearance(at.side) + facts.tiePairing(mark, at.side);
  return at;
}

std::string SlurWriter::startText(const NoteFacts& facts, const SlurMark& mark, const EndPlacement& at,
                                  int slot, PitchText& pitch) const {
  std::string text;
  if (mark.dotted) text += "\\dotted";
  if (postScript()) {
    if (drawnAsTie(mark)) append(text, "\\tieforis", sideLetter(at.side));
    if (mark.adjustment) text += adjustmentMacro(*mark.adjustment);
  }
  append(text, at.shift == 0 ? "\\islur" : "\\is", sideLetter(at.side), slurNumber(slot),
         pitch.of(at.height(), facts.middleLine), offsetArgument(at.shift));
  return text;
}

std::string SlurWriter::stopText(const NoteFacts& facts, const SlurMark& mark, const EndPlacement& at,
                                 int slot, PitchText& pitch) const {
  std::string text;
  if (postScript() && drawnAsTie(mark)) text += "\\tieforts";
  append(text, at.shift == 0 ? "\\tslur" : "\\ts", slurNumber(slot), pitch.of(at.height(), facts.middleLine),
         offsetArgument(at.shift));
  return text;
}

/// The shape of a slur goes before the text of its stop. A font slur takes it from the stop alone, where its
/// height counts away from the notes; a PostScript slur from the stop, or else from the start.
std::optional<std::string> SlurWriter::stopShapeText(const SlurMark& mark, const OpenSlur& started) const {
  if (postScript()) {
    const std::optional<int> shape = mark.shape ? mark.shape : started.shape;
    if (!shape) return std::nullopt;
    return concat("\\psforts", std::min(std::abs(*shape), kWidestShape));
  }
  if (!mark.shape) return std::nullopt;
  const int shape = started.side == Stem::down ? -std::abs(*mark.shape) : *mark.shape;
  std::string text = concat(mark.curve ? "\\curve" : "\\midslur",
                            shape >= 0 && shape <= 9 ? concat(shape) : concat('{', shape, '}'));
  if (mark.curve) append(text, mark.curve->start, mark.curve->end);
  return text;
}

int SlurWriter::takeSlot() {
  const std::optional<int> slot = slots_.highestFree();
  if (!slot) throw tooManySlurs(style_);
  slots_.take(*slot);
  return *slot;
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
/// left edge of the next. Each line opens notes that reach the slur's staff and voice.
void SlurWriter::writeLineBreak(const Ensemble& ensemble, TexDocument& document, bool resuming) {
  for (int slot = 0; slot < SlurSlots::kCount; ++slot) {
    const auto found =
        std::find_if(open_.begin(), open_.end(), [slot](const OpenSlur& slur) { return slur.slot == slot; });
    if (!slots_.isTaken(slot) || found == open_.end()) continue;
    const std::string opening =
        concat("\\znotes", ensemble.separatorsUpTo(found->staff), found->secondVoice ? "\\nextvoice" : "");
    document.line(resuming ? resumeAfterBreakText(*found, opening) : endBeforeBreakText(*found, opening),
                  "\\en%");
  }
}

std::string SlurWriter::endBeforeBreakText(OpenSlur& slur, const std::string& opening) {
  const SlurBreakOffset offset = slur.beforeBreak;
  std::string text = concat(opening, "\\roffset{",
                            signedTenths(0.1F * static_cast<float>(offset.shift) - kEndShiftAtBreak), "}{");
  text += takeShapeText(slur.shape);
  append(text, slur.tie ? "\\ttie" : "\\tslur", slurNumber(slur.slot));
  if (!slur.tie) append(text, '{', breakLetters(slur.height + offset.raise, slur.middleLine), '}');
  text += '}';
  return text;
}

std::string SlurWriter::resumeAfterBreakText(OpenSlur& slur, const std::string& opening) {
  const SlurBreakOffset offset = slur.afterBreak;
  std::string text;
  if (slur.dotted) text += "\\dotted";
  append(text, opening, "\\off{-\\afterruleskip}");
  if (slur.tie) append(text, "\\tieforis", sideLetter(slur.side));
  text += takeShapeText(slur.shape);
  const int shiftBack = slur.tie ? kTieShiftAfterBreak : kSlurShiftAfterBreak;
  append(text, "\\is", sideLetter(slur.side), slurNumber(slur.slot), '{',
         breakLetters(slur.height + offset.raise, slur.middleLine), "}{",
         signedTenths(0.1F * static_cast<float>(offset.shift - shiftBack)), "}\\off{\\afterruleskip}");
  return text;
}

}  // namespace kwt
