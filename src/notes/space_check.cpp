/*
 * Works out, event by event, how many points a note's attachments take, compares them with the
 * room its position gives, and records a request where that falls short or the user asks for
 * space. check gathers the requests of a segment and then moves the later notes, and placeAsks
 * plants placeholders for them in each voice's line. The requests stay for the whole bar, and ask
 * and askUserSpace look only at the last one, so segments and events must come in time order. A
 * segment has to be checked before placeAsks is called for its notes.
 */
#include "notes/space_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "model/duration.h"
#include "notes/chords/chords.h"
#include "support/errors.h"
#include "support/numeric.h"
#include "tex/clef_text.h"

namespace kwt {
namespace {

// Widths, in heads.
constexpr float kSingleGrace = 1.3333F;
constexpr float kUnflaggedGraceSaving = 0.4F;
constexpr float kGraceAccidental = 0.4F;
constexpr float kGraceStep = 1.0F;
constexpr float kGraceGap = 0.2F;
constexpr float kFirstGraceAccidental = 0.5F;
constexpr float kCautionaryFactor = 1.4F;
constexpr float kClef = kSmallClefReach;  // the whole of the clef, clear of the head before it
constexpr float kFlag = 0.7F;
constexpr float kDot = 0.7F;
constexpr float kShiftedHead = 1.0F;
constexpr float kRepeatGap = 0.17F;
constexpr float kArpeggio = 1.7F;
constexpr float kGap = 0.3F;
constexpr float kShiftUnit = 0.05F;  // twentieths of a head
constexpr int kLeftHeadShift = 20;

/// A duration that carries a flag: shorter than a quarter.
bool isFlagged(float duration) {
  return duration > kTolerance && duration < kQuarter - kTolerance;
}

// A group whose first note is marked unbeamed does not count, so its notes can still need room for
// their flags.
bool inBeamGroup(const BarVoice& voice, int index) {
  return std::any_of(voice.beams.begin(), voice.beams.end(), [&](const BeamGroup& group) {
    return group.first <= index && index <= group.last && !voice.notes[group.first].unbeamed;
  });
}

bool printsAccidental(const HeadOptions& head) {
  return head.accidental && head.accidental->printed;
}

/// Heads that the notes of a grace group take.
float graceWidth(const GraceGroup& group) {
  // The accidental of the first grace is left out here, since checkEvent adds it on its own. Three
  // graces with an accidental on the second take 3 * 1.0 + 0.4 = 3.4 heads; a single grace without
  // flags takes 1.3333 - 0.4 = 0.9333.
  const int count = countOf(group.notes);
  float width = 0;
  if (count == 1) {
    width = kSingleGrace - (group.flags == 0 ? kUnflaggedGraceSaving : 0);
  } else {
    width = static_cast<float>(count) * kGraceStep;
    for (int i = 1; i < count; ++i) {
      if (group.notes[i].accidental) width += kGraceAccidental;
    }
  }
  if (group.extraSpace > 0) width += group.extraSpace;
  return width;
}

}  // namespace

/// What one note needs room for.
struct SpaceCheck::NoteNeeds {
  bool accidental = false;       // of the main note, not in a chord
  bool chordAccidental = false;  // somewhere in its chord
  bool arpeggio = false;
  bool graces = false;
  bool clef = false;
  bool flag = false;
  bool dot = false;
  bool shiftedHead = false;  // of the note before
  bool atRepeat = false;
  bool atKeyChange = false;
  bool userSpace = false;
  bool headOnLeft = false;
  int chordReach = 0;  // twentieths of a head left of the stem
  // The grace groups that stand before the note: those carried from the note before, and its own.
  std::array<GraceGroup*, 2> graceGroups{};
  int graceGroupCount = 0;

  // There is no bounds check: needsOf adds at most one group from the previous note and one of the
  // note's own, which fills the array.
  void addGraces(GraceGroup* group) { graceGroups[graceGroupCount++] = group; }
  std::span<GraceGroup* const> groups() const {
    return {graceGroups.data(), static_cast<std::size_t>(graceGroupCount)};
  }

  // A repeat or a key change is not a need in itself; it only alters the sums for a note that has
  // some other need.
  bool any() const {
    return accidental || chordAccidental || arpeggio || graces || clef || flag || dot || shiftedHead ||
           userSpace || headOnLeft;
  }
  bool anyAccidental() const { return accidental || chordAccidental; }
};

SpaceCheck::SpaceCheck(BarLayout& bar, const SystemMetrics& system, SystemTotals& totals)
    : bar_(bar), system_(system), totals_(totals) {}

void SpaceCheck::check(int segment, bool clefsAtStart) {
  // Forgets the repeat and key change of the segment checked before; checkEvent sets them again as
  // it meets them.
  repeatTime_ = -1;
  keyTime_ = -1;
  const Segment& range = bar_.segments[segment];
  for (int event = range.firstEvent; event <= range.lastEvent; ++event)
    checkEvent(segment, event, clefsAtStart);
  if (!requests_.empty()) moveLaterNotes(segment);
}

SpaceCheck::NoteNeeds SpaceCheck::needsOf(int segment, int event, bool clefsAtStart) const {
  const Event& at = bar_.events[event];
  BarVoice& voice = bar_.voices[at.voice];
  Note& note = voice.notes[at.note];
  // Null for the first note of the voice in the bar, which therefore gets no flag, dot or shifted
  // head from a note before it.
  Note* previous = at.note > 0 ? &voice.notes[at.note - 1] : nullptr;
  NoteNeeds needs;

  if (note.isChord()) {
    const NoteSite site{bar_, at.voice, at.note};
    needs.chordReach = measureChord(site);
    needs.chordAccidental =
        printsAccidental(note) || std::any_of(note.chord.begin(), note.chord.end(),
                                              [](const ChordNote& head) { return printsAccidental(head); });
    needs.arpeggio =
        note.arpeggioOnMainNote || std::any_of(note.chord.begin(), note.chord.end(),
                                               [](const ChordNote& head) { return head.arpeggio; });
  } else {
    needs.accidental = printsAccidental(note);
    needs.arpeggio = note.arpeggioOnMainNote;
  }

  needs.atRepeat = nearlyEqual(at.time, repeatTime_);
  needs.atKeyChange = nearlyEqual(at.time, keyTime_);

  if (GraceGroup* after = previous ? previous->graceAfter() : nullptr) needs.addGraces(after);
  if (GraceGroup* before = note.graceBefore()) needs.addGraces(before);
  needs.graces = needs.graceGroupCount > 0;
  needs.clef = clefsAtStart && note.clefChange.has_value();

  if (previous) {
    const float previousDuration = bar_.events[previous->placed.event].duration;
    const NoteSite previousSite{bar_, at.voice, at.note - 1};
    // Only the flag of an upward stem stands to the right of its head, where it takes room from
    // this note.
    needs.flag = isFlagged(previousDuration) && !previous->isRest && previousSite.ownStem() == Stem::up &&
                 !inBeamGroup(voice, at.note - 1);
    // An unwritten ")" of an earlier segment has gone with the ornaments; a dotted note keeps it.
    const bool previousUnwritten = previous->placed.event >= bar_.segments[segment].firstEvent;
    needs.dot = previous->isDotted();
    if (previous->hasOrnament(OrnamentKind::rightParenthesis) && (needs.dot || previousUnwritten)) {
      // The parenthesis is counted as a flag. checkEvent adds either the flag or the dot, so a
      // dotted note with a parenthesis still takes 0.7 of a head once.
      needs.flag = true;
    }
    needs.shiftedHead = previous->placed.headOnRight || previous->side == HeadSide::right;
  }
  needs.headOnLeft = note.placed.headOnLeft || note.side == HeadSide::left;
  needs.userSpace = note.spacing.spaceBefore.has_value();
  return needs;
}

void SpaceCheck::checkEvent(int segment, int event, bool clefsAtStart) {
  const Event& at = bar_.events[event];
  BarVoice& voice = bar_.voices[at.voice];
  Note& note = voice.notes[at.note];
  const Note* previous = at.note > 0 ? &voice.notes[at.note - 1] : nullptr;
  const Staff& staff = bar_.block->staves[voice.voice->staff];
  const Style& style = bar_.block->style;

  // Only voice 1 records these times, so a note of another voice sees them only if its event comes
  // after that of voice 1.
  if (voice.voice->number == 1) {
    if (note.signs.leftRepeat || note.signs.rightRepeat) repeatTime_ = static_cast<float>(nearest(at.time));
    if (note.keyChange) keyTime_ = static_cast<float>(nearest(at.time));
  }
  const NoteNeeds needs = needsOf(segment, event, clefsAtStart);
  if (!needs.any()) return;

  const float head = staff.sizeFactor * system_.headWidth;
  // A "c" on the main note or on any of its chord notes widens the room for every accidental of the chord.
  const auto isCautionary = [](const HeadOptions& options) {
    return options.cautionary || (options.accidental && options.accidental->cautionary);
  };
  const bool cautionary = isCautionary(note) || std::ranges::any_of(note.chord, isCautionary);
  const float accidental = style.accidentalSpace * (cautionary ? kCautionaryFactor : 1.0F);
  // Kept apart from `needed` because the test for a large accidental compares the room without it,
  // while a request must include it.
  const float accidentalPoints = needs.anyAccidental() ? accidental * head : 0;

  // Starts with the head of the previous note, measured from its position; it is taken off again
  // below where no such head stands in the way.
  float needed = head;
  float graceNeed = 0;
  for (GraceGroup* group : needs.groups()) {
    // The distance collects the group's width and then everything between it and the main head:
    // accidental and left reach. With a head of 6 points, a single flagged grace has a width of 8
    // points and adds 8 + 1.2 = 9.2 to the need, or 12.2 if it has an accidental.
    group->distance = graceWidth(*group) * head;
    graceNeed += group->distance + kGraceGap * head;
    if (group->notes.front().accidental) graceNeed += kFirstGraceAccidental * head;
    group->distance += accidentalPoints;
  }
  needed += graceNeed;
  float& clefSpace = clefSpace_[voice.voice->staff];
  if (needs.clef) {
    needed += kClef * head;
    clefSpace = accidentalPoints + graceNeed;
  }
  // These share the same place after the previous head, so only one is counted, the widest first.
  if (needs.shiftedHead) {
    needed += kShiftedHead * head;
  } else if (needs.flag) {
    needed += kFlag * head;
  } else if (needs.dot) {
    needed += kDot * head;
  }
  if (needs.atRepeat) needed += kRepeatGap * head;
  if (needs.arpeggio) needed += kArpeggio * head;
  needed += kGap * head;

  float skips = 0;
  // Here the room is counted from a bar line, repeat or key change and not from a note, so the
  // previous head is dropped. After a key change no elastic space is counted at all.
  if (at.note == 0 || needs.atRepeat || needs.atKeyChange) {
    skips = needs.atKeyChange ? 0 : system_.barSkip;
    needed -= head;
  } else {
    skips = note.placed.position - voice.notes[at.note - 1].placed.position;
  }
  // The room before graces is counted afresh from the spacing law. A result of about zero is
  // ignored and the difference of positions stays. The test of `at.note <= 1` must come first, as
  // it guards the index two notes back.
  if (needs.graces && !needs.atKeyChange && (at.note <= 1 || voice.notes[at.note - 2].duration >= 1)) {
    const float sinceGap = skipsSincePrevious(segment, event);
    if (std::abs(sinceGap) >= kTolerance) skips = sinceGap;
  }

  float leftReach = 0;
  if (note.isChord()) {
    leftReach =
        std::max(needs.headOnLeft ? head : 0.0F, static_cast<float>(needs.chordReach) * kShiftUnit * head);
  } else {
    // Only a shift to the left, which is negative, takes room: -6 gives 6 twentieths, or 0.3 of a
    // head, and a positive shift gives 0. A head on the left takes at least a full head.
    int reach = 0;
    if (needs.accidental && note.accidental->shift) reach = std::max(0, -*note.accidental->shift);
    if (note.side == HeadSide::left) reach = std::max(kLeftHeadShift, reach);
    leftReach = static_cast<float>(reach) * kShiftUnit * head;
  }
  needed += leftReach;
  for (GraceGroup* group : needs.groups()) group->distance += leftReach;
  if (needs.clef) clefSpace += leftReach;
  // A previous head that hangs left of its position does not reach into this room, so the head
  // counted at the start is taken back.
  if (previous && !previous->isChord() && (previous->placed.headOnLeft || previous->side == HeadSide::left)) {
    needed -= head;
  }

  const float room = system_.pointsPerSkip * skips;
  // Infinity makes the first test below fail, so a style with small accidentals never gets a large
  // one.
  const float bigAccidental =
      style.smallAccidentals ? std::numeric_limits<float>::infinity() : style.bigAccidentalSpace;
  // If needed is 9, the head 6 and bigAccidentalSpace 1.5, room above 18 points allows the large
  // form. A chord passes this test too and then asks for nothing, but its accidentals are not
  // marked here.
  if (needs.anyAccidental() && room > needed + bigAccidental * head) {
    if (needs.accidental) note.placed.bigAccidental = true;
  } else if (room < needed + accidentalPoints) {
    ask(at.time, needed + accidentalPoints, skips);
  }
  // Asked for even when the notes have room enough, since the user's space comes on top.
  if (needs.userSpace) askUserSpace(at.time, *note.spacing.spaceBefore);
}

float SpaceCheck::skipsSincePrevious(int segment, int event) const {
  const Event& at = bar_.events[event];
  const int now = nearest(at.time);
  if (at.note == 0 || nearlyEqual(static_cast<float>(now), repeatTime_)) return system_.barSkip;
  const std::span<Note> notes = bar_.voices[at.voice].notes;
  const float previousStart = static_cast<float>(now - notes[at.note - 1].duration);
  float skips = 0;
  float time = static_cast<float>(now);
  // Walks back through the segments, as each has its own step. From a note at 16 to one at 48,
  // with segments starting at 0 (step 16) and 32 (step 8), it adds two skips of step 8 and one of
  // step 16.
  for (int k = segment; k >= 0; --k) {
    const Segment& range = bar_.segments[k];
    const float step = range.step;
    if (range.start < previousStart + kTolerance) {
      return skips + system_.law.skips(step) * static_cast<float>(nearest((time - previousStart) / step));
    }
    skips += system_.law.skips(step) * static_cast<float>(nearest((time - range.start) / step));
    time = static_cast<float>(nearest(range.start));
  }
  // Reached only if no segment starts at or before the previous note.
  throw FatalError("Problem in eskb4.  Send files to Dr. Kip");
}

/// The widest need at a time wins. A user space there, which another voice may have asked for first, is kept
/// on top of it and stays out of the system's totals.
void SpaceCheck::ask(float time, float points, float skips) {
  // If 10 points are on record, 4 of them the user's, a new need of 8 beats the earlier 6. The
  // request becomes 12 and the totals grow by 2, so that each time counts once.
  float replacedPoints = 0;
  float replacedSkips = 0;
  float userPoints = 0;
  if (!requests_.empty() && nearlyEqual(time, requests_.back().time)) {
    const Request& earlier = requests_.back();
    userPoints = earlier.userPoints;
    const float earlierNeed = earlier.points - userPoints;  // what the notes themselves asked for
    if (points <= earlierNeed) return;
    replacedPoints = earlierNeed;
    replacedSkips = earlier.skips;
    requests_.pop_back();
  }
  requests_.push_back({time, points + userPoints, skips, userPoints});
  totals_.fixedPoints += points - replacedPoints;
  totals_.replacedSkips += skips - replacedSkips;
}

void SpaceCheck::askUserSpace(float time, float points) {
  // The empty request carries no skips and leaves the totals alone; a later ask at this time
  // replaces its zero need and keeps the user's points. Spaces from several voices add up.
  if (requests_.empty() || !nearlyEqual(time, requests_.back().time)) requests_.push_back({time, 0, 0});
  requests_.back().points += points;
  requests_.back().userPoints += points;
}

void SpaceCheck::moveLaterNotes(int segment) {
  const int first = bar_.segments[segment].firstEvent;
  const float firstTime = bar_.events[first].time;
  for (const Request& request : requests_) {
    // Requests of earlier segments have already moved these notes when their own segment was
    // checked.
    if (request.time < firstTime - kTolerance) continue;
    // In skips: 12 points at 4 points per skip, replacing 2 skips, move the notes by 1.
    const float move = request.points / system_.pointsPerSkip - request.skips;
    // Runs to the end of the bar, not of the segment, so later segments start from moved
    // positions. The segment's first event itself stays put.
    for (int event = first + 1; event < countOf(bar_.events); ++event) {
      if (bar_.events[event].time > request.time - kTolerance)
        bar_.noteOf(bar_.events[event]).placed.spacedPosition += move;
    }
  }
}

void SpaceCheck::placeAsks(int voice, float time, float segmentStart, OutputLine& line) {
  // Each voice has its own cursor, which only moves forward, so a voice must call this with rising
  // times. Every voice plants its own placeholder for a request.
  int& next = nextRequest_[voice];
  for (; next < countOf(requests_) && requests_[next].time - kTolerance < time; ++next) {
    const Request& request = requests_[next];
    // The cursor still passes a request from before the segment, which then gets no placeholder
    // from this voice.
    if (request.time <= segmentStart - kTolerance) continue;
    constexpr int kValueWidth = 3;  // "\ast{…}" counts as long as the placeholder that stood for it
    const Placeholder placeholder = line.addWithPlaceholder("\\ast{", kValueWidth, "}");
    totals_.extraSpaces.push_back(
        {placeholder, request.points, request.points > 0 ? request.skips : -request.skips});
  }
}

}  // namespace kwt
