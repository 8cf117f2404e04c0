#include "markings/ornaments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "support/numeric.h"
#include "support/text.h"
#include "tex/arguments.h"

namespace kwt {
namespace {

/// A fermata over a note longer than this (sixty-fourths) takes the large sign.
constexpr int kLongestSmallFermata = 47;

/// Ornaments stand clear of a stem on notes shorter than a whole note.
constexpr int kShortestStemless = 64;

/// An accent lowered by more than this many steps turns into the accent under the note.
constexpr int kDeepestAccentAbove = -7;
constexpr int kAccentBelowLift = 6;

/// Steps above the middle line at which a mark above the staff stands at the least.
constexpr int kAboveStaff = 5;

struct OrnamentSign {
  std::string_view macro;
  int lift = 0;  // steps from the level the rules give to where the sign stands
};

/// The sign of each kind that is written the same wherever it stands.
OrnamentSign fixedSign(OrnamentKind kind) {
  switch (kind) {
    case OrnamentKind::coda:
      return {"\\ccoda"};
    case OrnamentKind::smallSegno:
      return {"\\ssegno"};
    case OrnamentKind::editorialQuery:
      return {"\\qedit"};
    case OrnamentKind::strongAccent:
      return {"\\usfz", -2};
    case OrnamentKind::accent:
      return {"\\usf", -2};
    case OrnamentKind::editorialNatural:
      return {"\\enat", 2};
    case OrnamentKind::editorialFlat:
      return {"\\eflat", 1};
    case OrnamentKind::editorialSharp:
      return {"\\esharp", 2};
    case OrnamentKind::rightParenthesis:
      return {"\\rpn"};
    case OrnamentKind::staccatissimo:
      return {"\\uppz", -2};
    case OrnamentKind::pizzicato:
      return {"\\upz", -2};
    case OrnamentKind::plus:
      return {"\\ptr"};
    case OrnamentKind::cross:
      return {"\\xtr"};
    case OrnamentKind::mordent:
      return {"\\mordent"};
    case OrnamentKind::shake:
      return {"\\shake"};
    case OrnamentKind::longShake:
      return {"\\mtr"};
    case OrnamentKind::leftParenthesis:
      return {"\\lpn"};
    default:
      return {};
  }
}

/// Staccato dots, tenuto lines and parentheses stand at the head itself.
bool standsAtHead(OrnamentKind kind) {
  return kind == OrnamentKind::leftParenthesis || kind == OrnamentKind::rightParenthesis ||
         kind == OrnamentKind::staccato || kind == OrnamentKind::tenuto || kind == OrnamentKind::fermataBelow;
}

bool isTrill(OrnamentKind kind) {
  return kind == OrnamentKind::trill || kind == OrnamentKind::trillLine;
}

/// Everything that places the ornaments of one head.
struct Placement {
  Level level = 0;  // of the head
  Level middleLine = 0;
  Stem stem = Stem::up;
  int stemAllowance = 0;  // steps that a stem reaches beyond the head
  bool inChord = false;
  Level lowest = 0;
  Level highest = 0;
  std::optional<Level> beamLevel;
  std::optional<int> restOffset;  // on a rest: its offset from the middle line
  std::optional<Level> slurLevel;
  // Some ornament of the head was moved by the user, which turns off the slur clearance.
  bool userMoved = false;
  int duration = 0;
};

/// On a rest: a fermata below under the middle line, marks that stand at a head at the rest, others above the
/// staff.
Level levelOnRest(OrnamentKind kind, const Placement& at) {
  if (kind == OrnamentKind::fermataBelow) return at.middleLine - 3;
  if (standsAtHead(kind)) return at.middleLine + *at.restOffset;
  return at.middleLine + kAboveStaff;
}

/// A fermata below stands under the head, or under the stem that points down.
Level fermataBelowLevel(const Placement& at, Stem headSide) {
  const Level middle = at.middleLine;
  if (headSide == Stem::down) return std::min(at.level, middle - 3);
  return std::min(at.level - at.stemAllowance, middle - 3);
}

/// A staccato dot or tenuto line stands at its head, except on the outer head of a chord on the side away
/// from the stem: there it moves to the stem's end, and the ornaments after it go with it.
Level dotOrLineLevel(const Placement& at, Stem& headSide) {
  const bool below = headSide == Stem::down;
  const bool outerHead =
      at.inChord && ((below && at.level == at.highest) || (!below && at.level == at.lowest));
  if (!outerHead) return at.level;
  if (at.level == at.highest) {
    headSide = Stem::up;
    return std::max(at.level + at.stemAllowance, at.middleLine + 3);
  }
  headSide = Stem::down;
  return std::min(at.level - at.stemAllowance, at.middleLine - 3);
}

/// Other ornaments go below the lowest head of a chord, and otherwise above the note, clear of an up stem,
/// and above the staff.
Level levelAwayFromHead(OrnamentKind kind, const Placement& at, Stem headSide) {
  const Level middle = at.middleLine;
  const bool below = headSide == Stem::down;
  if (at.inChord && at.level == at.lowest) {
    return below ? std::min(at.level - 3, middle - 6) : std::min(at.level - at.stemAllowance - 3, middle - 6);
  }
  if (below) return std::max(at.level + at.stemAllowance + 2, middle + kAboveStaff);
  if (kind == OrnamentKind::coda || kind == OrnamentKind::smallSegno) return middle + kAboveStaff;
  return std::max(at.level + 2, middle + kAboveStaff);
}

/// Whether an ornament of a head whose marks must clear the beam stands at the clearance level. Dots, lines
/// and parentheses keep to the head; a fermata below goes under a beam below the notes, but under a beam
/// above them it stays under the head.
bool clearsBeam(OrnamentKind kind, const Placement& at) {
  if (kind == OrnamentKind::fermataBelow) return at.stem == Stem::down;
  return !standsAtHead(kind);
}

/// The level from which an ornament is lifted. `headSide` is the side of the head away from the stem; a
/// staccato on the outer head of a chord moves it to the stem side for the ornaments after it.
Level baseLevel(OrnamentKind kind, const Placement& at, Stem& headSide) {
  if (at.beamLevel && clearsBeam(kind, at)) return *at.beamLevel - (headSide == Stem::down ? 0 : 2);
  if (at.restOffset) return levelOnRest(kind, at);
  if (kind == OrnamentKind::fermataBelow) return fermataBelowLevel(at, headSide);
  if (kind == OrnamentKind::leftParenthesis || kind == OrnamentKind::rightParenthesis) return at.level;
  if (kind == OrnamentKind::staccato || kind == OrnamentKind::tenuto) return dotOrLineLevel(at, headSide);
  return levelAwayFromHead(kind, at, headSide);
}

/// "es?", "ef?" and "en?" are written in the place of "e?".
OrnamentKind placeInOrder(const Ornament& ornament) {
  return isEditorialAccidental(ornament.kind) && ornament.queried ? OrnamentKind::editorialQuery
                                                                  : ornament.kind;
}

/// "es?", "ef?" and "en?".
OrnamentSign queriedAccidentalSign(OrnamentKind kind) {
  switch (kind) {
    case OrnamentKind::editorialSharp:
      return {"\\qsharp", 2};
    case OrnamentKind::editorialFlat:
      return {"\\qflat", 1};
    default:
      return {"\\qnat", 2};
  }
}

/// The macro of an ornament and its lift, for the side of the head on which it stands.
OrnamentSign signFor(const Ornament& ornament, const Placement& at, Stem headSide) {
  const bool above = headSide == Stem::up;
  const bool large = at.duration > kLongestSmallFermata;
  if (ornament.queried && isEditorialAccidental(ornament.kind)) return queriedAccidentalSign(ornament.kind);
  switch (ornament.kind) {
    case OrnamentKind::staccato:
      return {above ? "\\upz" : "\\lpz"};
    case OrnamentKind::tenuto:
      return {above ? "\\ust" : "\\lst"};
    case OrnamentKind::fermata:
      return {large ? "\\Fermataup" : "\\fermataup", -2};
    case OrnamentKind::fermataBelow:
      return {large ? "\\Fermatadown" : "\\fermatadown"};
    default:
      return fixedSign(ornament.kind);
  }
}

/// A trill is "tr" alone, or with a wavy line of its length in note skips.
std::string trillText(const Ornament& trill, const std::string& pitch) {
  constexpr float kShortestLine = 0.01F;
  if (trill.trillLength < kShortestLine) return concat("\\zcharnote", pitch, "{\\it tr}");
  return concat(trill.kind == OrnamentKind::trill ? "\\Trille" : "\\trille", pitch, '{',
                tenths(trill.trillLength), '}');
}

std::string oneOrnament(const Ornament& ornament, const Placement& at, Stem& headSide, PitchText& pitch) {
  const OrnamentKind kind = ornament.kind;
  const Level base = baseLevel(kind, at, headSide);
  OrnamentSign sign = signFor(ornament, at, headSide);
  if (ornament.raise) {
    int raise = *ornament.raise;
    if (kind == OrnamentKind::accent && raise < kDeepestAccentAbove) {
      sign.macro = "\\lsf";
      raise += kAccentBelowLift;
    }
    sign.lift += raise;
  }
  if (!at.userMoved && at.slurLevel && !standsAtHead(kind)) {
    sign.lift += std::max(0, *at.slurLevel + 3 - base);
  }
  const std::string letters = pitch.afterMacro(base + sign.lift, at.middleLine);
  std::string text = isTrill(kind) ? trillText(ornament, letters) : concat(sign.macro, letters);
  if (ornament.shift) text = concat("\\roffset{", tenths(*ornament.shift), "}{", text, '}');
  return text;
}

/// Steps that the stem reaches beyond a head: an ordinary stem's length, or, in a beam across a clef change,
/// to the outer edge of the beams, counted whole from the head, so that a mark at the stem's end stands clear
/// of them as it stands at the end of an ordinary stem.
int stemAllowance(const Note& note, const OrnamentedHead& head, Stem stem) {
  if (head.duration >= kShortestStemless) return 0;
  if (!note.placed.stemEnd) return static_cast<int>(kStemLength);
  const float reach =
      static_cast<float>(signOf(stem)) * (*note.placed.stemEnd - static_cast<float>(head.level));
  return static_cast<int>(std::ceil(reach));
}

}  // namespace

std::string ornamentText(std::span<const Ornament> ornaments, const NoteSite& site,
                         const OrnamentedHead& head, PitchText& pitch) {
  const Note& note = site.note();
  // Each ornament goes to its place in the order at once, after those of the same place. A head has at most
  // one ornament of each kind, so room for one of each holds them all.
  std::array<const Ornament*, kOrnamentKindCount> room{};
  int count = 0;
  for (const Ornament& ornament : ornaments) {
    if (head.dotTakesRightParenthesis && ornament.kind == OrnamentKind::rightParenthesis) continue;
    const Ornament** const end = room.data() + count;
    const Ornament** const place = std::upper_bound(
        room.data(), end, placeInOrder(ornament),
        [](OrnamentKind kind, const Ornament* placed) { return kind < placeInOrder(*placed); });
    std::move_backward(place, end, end + 1);
    *place = &ornament;
    ++count;
  }
  const std::span<const Ornament* const> inOrder(room.data(), count);
  const Placement at{
      .level = head.level,
      .middleLine = site.middleLine(),
      .stem = site.stem(),
      .stemAllowance = stemAllowance(note, head, site.stem()),
      .inChord = note.isChord(),
      .lowest = note.lowestLevel(),
      .highest = note.highestLevel(),
      .beamLevel = head.clearsBeam ? note.placed.markLevel : std::nullopt,
      .restOffset = note.isRest ? std::optional<int>(note.restHeight()) : std::nullopt,
      .slurLevel = head.slurLevel,
      .userMoved = std::any_of(inOrder.begin(), inOrder.end(),
                               [](const Ornament* ornament) { return ornament->raise || ornament->shift; }),
      .duration = head.duration,
  };
  Stem headSide = opposite(at.stem);
  std::string text;
  for (const Ornament* ornament : inOrder) text += oneOrnament(*ornament, at, headSide, pitch);
  return text;
}

void writeOrnaments(const NoteSite& site, std::optional<Level> slurLevel, Pen& pen) {
  if (!pen.document->keepsText()) return;
  const Note& note = site.note();
  const OrnamentedHead head{
      .level = note.level,
      .duration = note.duration,
      .clearsBeam = note.placed.ornamentsClearBeam,
      .slurLevel = slurLevel,
      // On a dotted note ")" moves the dot; a tuplet's total is no dot.
      .dotTakesRightParenthesis = !note.isRest && note.isDotted(),
  };
  const std::string text = ornamentText(note.ornaments, site, head, pen.pitch);
  if (!text.empty()) pen.line.add(text);
}

}  // namespace kwt
