#include "notes/chords/chords.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "markings/ornaments.h"
#include "model/duration.h"
#include "notes/accidental_text.h"
#include "notes/chords/chord_accidentals.h"
#include "support/numeric.h"
#include "support/text.h"

namespace kwt {
namespace {

/// What stands at each level of a chord: a chord note's index, or the main note. Of two heads at one level
/// the later one counts.
constexpr int kMainNote = -1;
using Heads = std::map<Level, int>;

Heads headsOf(const Note& note) {
  Heads heads;
  if (!note.isRest) heads[note.level] = kMainNote;
  for (int k = 0; k < countOf(note.chord); ++k) heads[note.chord[k].level] = k;
  return heads;
}

/// In a run of heads a step apart, every second one goes across the stem, counted from the end of the run
/// where the stem starts. The main note keeps the stem: where it would go across, it trades places with its
/// neighbour and is written a step nearer to it.
void setSecondsAcross(Note& note, Stem stem) {
  const Heads heads = headsOf(note);
  const auto isPair = [&](Level lower) { return heads.contains(lower) && heads.contains(lower + 1); };
  const auto lowestPair =
      std::find_if(heads.begin(), heads.end(), [&](const auto& at) { return isPair(at.first); });
  if (lowestPair == heads.end()) return;
  const Level lowest = lowestPair->first;
  if (stem == Stem::up) {
    note.placed.headOnRight = true;
    for (Level m = lowest; m <= heads.rbegin()->first;) {
      if (!isPair(m)) {
        ++m;
        continue;
      }
      if (heads.at(m + 1) == kMainNote) {
        note.placed.exchange = -1;
        note.chord[heads.at(m)].placed.side = HeadSide::right;
      } else {
        note.chord[heads.at(m + 1)].placed.side = HeadSide::right;
      }
      m += 2;
    }
    return;
  }
  note.placed.headOnLeft = true;
  for (Level m = heads.rbegin()->first; m >= lowest + 1;) {
    if (!isPair(m - 1)) {
      --m;
      continue;
    }
    if (heads.at(m - 1) == kMainNote) {
      note.placed.exchange = 1;
      note.chord[heads.at(m)].placed.side = HeadSide::left;
    } else {
      note.chord[heads.at(m - 1)].placed.side = HeadSide::left;
    }
    m -= 2;
  }
}

/// Sets the side of each head: as the user put it, or, if the user put none, across the stem in seconds. A
/// chord is prepared once, for the space check, and stays so when it is written.
void prepareHeads(const NoteSite& site) {
  Note& note = site.note();
  bool userPlaced = note.side != HeadSide::normal;
  for (ChordNote& head : note.chord) {
    if (head.side != HeadSide::normal) head.placed.side = head.side;
    userPlaced = userPlaced || head.side != HeadSide::normal;
  }
  if (userPlaced) {
    const auto placedOn = [&](HeadSide side) {
      return note.side == side || std::any_of(note.chord.begin(), note.chord.end(),
                                              [side](const ChordNote& head) { return head.side == side; });
    };
    note.placed.headOnLeft = note.placed.headOnLeft || placedOn(HeadSide::left);
    note.placed.headOnRight = note.placed.headOnRight || placedOn(HeadSide::right);
  }
  if (note.placed.headOnLeft || note.placed.headOnRight) return;
  setSecondsAcross(note, site.stem());
}

/// The accidentals of the chord in the order of the input, the main note's first, ranked from the top. Of
/// two at one level the later ranks higher.
AccidentalPlacement placementOf(const Note& note, bool writing) {
  AccidentalPlacement placement{.inInputOrder = note.accidentalsInOrder, .writing = writing};
  const auto add = [&](const Accidental& accidental, Level level) {
    int rank = 1;
    for (ChordAccidental& earlier : placement.accidentals) {
      if (earlier.level > level) {
        ++rank;
      } else {
        ++earlier.rank;
      }
    }
    placement.accidentals.push_back({.kind = accidental.kind,
                                     .level = level,
                                     .rank = rank,
                                     .userShift = accidental.shift,
                                     .relative = accidental.relativeShift});
  };
  if (note.accidental) add(*note.accidental, note.level);
  for (const ChordNote& head : note.chord) {
    if (head.accidental) add(*head.accidental, head.level);
  }
  if (note.placed.headOnLeft) {
    if (note.side == HeadSide::left || note.placed.exchange > 0) placement.leftHeads.push_back(note.level);
    for (const ChordNote& head : note.chord) {
      const bool coveredByMainNote = note.placed.exchange > 0 && head.level == note.level + 1;
      if (head.placed.side == HeadSide::left && !coveredByMainNote) placement.leftHeads.push_back(head.level);
    }
  }
  return placement;
}

/// Hands the shifts found back to the heads that carry the accidentals. One that was not moved has a shift
/// of 0, as a user's shift that the placement dropped must not come back.
void recordShifts(Note& note, const AccidentalPlacement& placement) {
  auto placed = placement.accidentals.begin();
  if (note.accidental) note.placed.accidentalShift = (placed++)->shift.value_or(0);
  for (ChordNote& head : note.chord) {
    if (head.accidental) head.placed.accidentalShift = (placed++)->shift.value_or(0);
  }
}

/// A dot shift as it is kept for a chord note: in tenths.
DotShift inTenths(DotShift shift) {
  return {static_cast<float>(nearest(10 * shift.raise)) * 0.1F,
          static_cast<float>(nearest(10 * shift.shift)) * 0.1F};
}

/// When the main note trades places with a chord note, their dot shifts trade places with the heads, as far
/// as the head that moves out of the way has one.
void exchangeDots(Note& note, ChordNote& head) {
  if (note.placed.exchange < 0) {
    if (!head.dotShift) return;
    const DotShift own = *head.dotShift;
    head.dotShift = note.dotShift ? std::optional(inTenths(*note.dotShift)) : std::nullopt;
    note.dotShift = inTenths(own);
    return;
  }
  if (!note.dotShift) return;
  const DotShift own = head.dotShift ? inTenths(*head.dotShift) : DotShift{};
  head.dotShift = inTenths(*note.dotShift);
  note.dotShift = own;
}

std::string headText(const Note& note, const ChordNote& head, int duration) {
  if (duration >= kBreve) return "\\zbreve";
  std::string text = "\\z";
  if (head.placed.side == HeadSide::left) text = "\\l";
  if (head.placed.side == HeadSide::right) text = "\\r";
  text += duration < kHalf ? 'q' : duration < kWhole ? 'h' : 'w';
  if (!isPowerOfTwo(duration) || note.dottedInTuplet) {
    text += note.doubleDotted && !note.dottedInTuplet ? "pp" : "p";
  }
  return text;
}

/// Under "Ad", in the upper voice of a shared staff, the dot of a dotted head on a line goes lower left, out
/// of the other voice's way.
bool dotMovesAside(const NoteSite& site, Level level, int duration) {
  return site.style().dotsBelow && site.voice().sharesStaff && !site.voice().isSecond &&
         !isPowerOfTwo(duration) && (level - site.middleLine()) % 2 == 0;
}

void writeChordNote(const NoteSite& site, ChordNote& head, int duration, ArpeggioWriter& arpeggios,
                    Pen& pen) {
  Note& note = site.note();
  const Level middle = site.middleLine();
  const bool tradesWithMainNote = (note.placed.exchange < 0 && head.level == note.level - 1) ||
                                  (note.placed.exchange > 0 && head.level == note.level + 1);
  Level written = head.level;
  if (tradesWithMainNote) {
    written = note.level;
    exchangeDots(note, head);
  }
  head.placed.exchange = written - head.level;

  std::optional<DotShift> dots = head.dotShift;
  constexpr float kDotAside = -2.0F;
  if (dotMovesAside(site, written, duration)) {
    if (dots) {
      dots->shift += kDotAside;
    } else {
      writeDotShift({0, kDotAside}, note.doubleDotted, pen.line);
    }
  }
  if (dots) writeDotShift(*dots, note.doubleDotted, pen.line);

  if (!head.ornaments.empty()) {
    const OrnamentedHead ornamented{
        .level = written, .duration = duration, .clearsBeam = head.placed.ornamentsClearBeam};
    const std::string ornaments = ornamentText(head.ornaments, site, ornamented, pen.pitch);
    if (!ornaments.empty()) pen.line.add(ornaments);
    head.placed.ornamentsWritten = true;
  }

  std::string text;
  if (head.accidental && head.accidental->printed) {
    text = accidentalText(*head.accidental, head.placed.accidentalShift.value_or(0),
                          !site.style().smallAccidentals, head.level, middle, pen.pitch);
  }
  append(text, headText(note, head, duration), pen.pitch.afterMacro(written, middle));
  if (head.arpeggio) arpeggios.addEnd(site, written, pen.line);
  pen.line.add(text);
}

}  // namespace

int measureChord(const NoteSite& site) {
  prepareHeads(site);
  AccidentalPlacement placement = placementOf(site.note(), false);
  Transcript unused;
  return std::max(0, arrangeAccidentals(placement, unused).value_or(0));
}

void placeChordAccidentals(const NoteSite& site, Console& console) {
  prepareHeads(site);
  AccidentalPlacement placement = placementOf(site.note(), true);
  arrangeAccidentals(placement, console);
  recordShifts(site.note(), placement);
}

void writeChordNotes(const NoteSite& site, int duration, ArpeggioWriter& arpeggios, Pen& pen) {
  for (ChordNote& head : site.note().chord) writeChordNote(site, head, duration, arpeggios, pen);
}

}  // namespace kwt
