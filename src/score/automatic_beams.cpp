#include "score/automatic_beams.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <vector>

#include "support/numeric.h"

namespace kwt {
namespace {

/// A run of slots that may be beamed together. Those marked `eighthsOnly` take equal eighths alone, or
/// else just their first half when the notes there fill exactly one quarter.
struct BeamMask {
  int first = 0;
  int last = 0;
  bool eighthsOnly = false;
};

// Tried in order, the longest first: the first that fits makes a beam.
constexpr std::array<BeamMask, 29> kHalfNoteMasks = {{
    {0, 15, true}, {0, 11, true}, {4, 15, true}, {0, 7},   {8, 15},  {0, 5}, {2, 7}, {8, 13},
    {10, 15},      {0, 3},        {4, 7},        {8, 11},  {12, 15}, {0, 2}, {1, 3}, {4, 6},
    {5, 7},        {8, 10},       {9, 11},       {12, 14}, {13, 15}, {0, 1}, {2, 3}, {4, 5},
    {6, 7},        {8, 9},        {10, 11},      {12, 13}, {14, 15},
}};

constexpr std::array<BeamMask, 49> kThreeQuarterMasks = {{
    {0, 23, true}, {0, 15, true}, {8, 23, true}, {0, 11, true}, {4, 15, true}, {8, 19, true}, {12, 23, true},
    {0, 7},        {8, 15},       {16, 23},      {0, 5},        {2, 7},        {8, 13},       {10, 15},
    {16, 21},      {18, 23},      {0, 3},        {2, 5},        {4, 7},        {8, 11},       {10, 13},
    {12, 15},      {16, 19},      {18, 21},      {20, 23},      {0, 2},        {1, 3},        {4, 6},
    {5, 7},        {8, 10},       {9, 11},       {12, 14},      {13, 15},      {16, 18},      {17, 19},
    {20, 22},      {21, 23},      {0, 1},        {2, 3},        {4, 5},        {6, 7},        {8, 9},
    {10, 11},      {12, 13},      {14, 15},      {16, 17},      {18, 19},      {20, 21},      {22, 23},
}};

constexpr std::array<BeamMask, 12> kThreeEighthMasks = {{
    {0, 11},
    {0, 7},
    {4, 11},
    {0, 3},
    {4, 7},
    {8, 11},
    {0, 1},
    {2, 3},
    {4, 5},
    {6, 7},
    {8, 9},
    {10, 11},
}};

std::span<const BeamMask> masksOf(BeatGrouping::Kind kind) {
  switch (kind) {
    case BeatGrouping::Kind::halfNotes:
      return kHalfNoteMasks;
    case BeatGrouping::Kind::threeQuarters:
      return kThreeQuarterMasks;
    case BeatGrouping::Kind::threeEighths:
      return kThreeEighthMasks;
  }
  return {};
}

constexpr int kSlotDuration = 2;  // a thirty-second note
constexpr int kMostSlots = 48;    // in one beat group
constexpr int kLongestBeamable = kQuarter;

SlotMask slotsFrom(int first, int last) {
  SlotMask slots = 0;
  for (int slot = first; slot <= last; ++slot) slots |= SlotMask{1} << slot;
  return slots;
}

bool hasSlot(SlotMask slots, int slot) {
  return (slots >> slot & 1) != 0;
}

/// Fills `units` with those of a voice's notes in the bar, in time order.
void findUnits(std::span<const Note> notes, std::vector<BeamUnit>& units) {
  units.clear();
  int time = 0;
  for (int i = 0; i < countOf(notes); ++i) {
    const Note& note = notes[i];
    if (note.duration == 0) continue;
    BeamUnit unit{i, time, note.duration, note.duration < kLongestBeamable && !note.isRest && !note.unbeamed};
    if (unit.duration == 1) {
      // A sixty-fourth on an even time goes with the note after it; on an odd one it lengthens the unit
      // before.
      if (time % 2 == 1) {
        if (!units.empty()) units.back().duration += 1;
        time += 1;
        continue;
      }
      if (i + 1 < countOf(notes)) unit.duration += notes[++i].duration;
    }
    time += unit.duration;
    units.push_back(unit);
  }
}

/// A repeat sign inside the bar parts the beats as a bar line does: no beam reaches across it.
bool startsAfterRepeat(const BeamUnit& unit, std::span<const int> repeats) {
  return std::ranges::find(repeats, unit.start) != repeats.end();
}

bool hasBeamableNeighbour(std::span<const BeamUnit> units, int index, std::span<const int> repeats) {
  const bool before = index > 0 && units[index - 1].beamable && !startsAfterRepeat(units[index], repeats);
  const bool after = index + 1 < countOf(units) && units[index + 1].beamable &&
                     !startsAfterRepeat(units[index + 1], repeats);
  return before || after;
}

/// Where the units of one beat group start, lie and end, and which note starts and ends at each slot. The
/// notes are read only at the slots that the masks hold, so a new group clears the masks alone.
struct GroupSlots {
  SlotMask starts = 0;
  SlotMask covered = 0;
  SlotMask ends = 0;
  SlotMask afterRepeats = 0;  // slots that a repeat sign stands before
  std::array<int, kMostSlots> firstNote{};
  std::array<int, kMostSlots> lastNote{};

  void startGroup() { starts = covered = ends = afterRepeats = 0; }
};

/// Whether a mask reserved for eighths can be used, and up to which slot.
std::optional<int> eighthsMaskEnd(std::span<const Note> notes, const BeamMask& mask, int firstNote,
                                  int lastNote, int firstSlot, Console& console) {
  constexpr int kHalfMaskSlots = 16;
  bool allEighths = true;
  for (int i = firstNote; i <= lastNote; ++i) allEighths = allEighths && notes[i].duration == kEighth;
  if (allEighths) return mask.last;
  if (mask.last - mask.first + 1 != kHalfMaskSlots) return std::nullopt;
  int sum = 0;
  for (int i = firstNote; i < countOf(notes); ++i) {
    sum += notes[i].duration;
    if (sum == kQuarter) return firstSlot + kHalfMaskSlots / 2 - 1;
    if (sum > kQuarter) return std::nullopt;
  }
  console.print("Problem in findbeam, please call Dr. Kip");
  return std::nullopt;
}

/// A beam that would end on an odd sixty-fourth takes in the note that completes it.
int completedLastNote(const BarVoice& voice, int last) {
  const Note& note = voice.notes[last];
  const float end = static_cast<float>(note.duration) + note.placed.time + kTolerance / 2;
  const bool endsOdd = std::fmod(end, 2.0F) > kTolerance;
  return endsOdd && last + 1 < countOf(voice.notes) ? last + 1 : last;
}

void beamGroupSlots(BarLayout& bar, int voice, BeatGrouping grouping, GroupSlots& slots, Console& console) {
  const std::span<Note> notes = bar.voices[voice].notes;
  for (const BeamMask& mask : masksOf(grouping.kind)) {
    const SlotMask wanted = slotsFrom(mask.first, mask.last);
    if ((wanted & ~slots.covered) != 0) continue;
    if (!hasSlot(slots.starts, mask.first) || !hasSlot(slots.ends, mask.last)) continue;
    const int firstNote = slots.firstNote[mask.first];
    if (firstNote == slots.lastNote[mask.last]) continue;
    int lastSlot = mask.last;
    if (mask.eighthsOnly) {
      const std::optional<int> end =
          eighthsMaskEnd(notes, mask, firstNote, slots.lastNote[mask.last], mask.first, console);
      if (!end || !hasSlot(slots.ends, *end)) continue;
      lastSlot = *end;
    }
    if ((slotsFrom(mask.first + 1, lastSlot) & slots.afterRepeats) != 0) continue;
    addBeamGroup(bar, voice, firstNote, completedLastNote(bar.voices[voice], slots.lastNote[lastSlot]),
                 BeamDirection::automatic);
    const SlotMask taken = slotsFrom(mask.first, lastSlot);
    slots.covered &= ~taken;
    if (slots.covered == 0) return;
    slots.starts &= ~taken;
    slots.ends &= ~taken;
  }
}

/// The multiplicity that a tuplet's notes share, from their number and their total duration.
int tupletMultiplicity(int noteCount, int total) {
  const float count = static_cast<float>(noteCount);
  const float halfTotal = static_cast<float>(total) / 2;
  return truncated(13.429F + (0.952F * std::log(count) - std::log(halfTotal)) / 0.69315F) - 10;
}

void setMultiplicities(std::span<Note> notes, int first, int last) {
  if (const std::optional<int> given = notes[first].beam.multiplicity) {
    for (int i = first; i <= last; ++i) notes[i].placed.multiplicity = *given;
    return;
  }
  std::optional<int> tupletStart;
  for (int i = first; i <= last; ++i) {
    Note& note = notes[i];
    if (note.duration == 0) {
      if (!tupletStart) tupletStart = i;
      continue;
    }
    if (!tupletStart) {
      note.placed.multiplicity = 4 - floorLog2(note.duration);
      continue;
    }
    int counted = 0;
    for (int k = *tupletStart; k <= i; ++k) counted += notes[k].doubled ? 2 : 1;
    const int shared = tupletMultiplicity(counted, note.duration);
    for (int k = *tupletStart; k <= i; ++k) {
      const bool afterDotted = notes[k].doubledAsDotted || (k > 0 && notes[k - 1].doubledAsDotted);
      notes[k].placed.multiplicity = shared - (notes[k].doubled ? 1 : 0) + (afterDotted ? 1 : 0);
    }
    tupletStart.reset();
  }
}

Stem stemOf(const BarLayout& bar, int voice, int first, int last, BeamDirection direction) {
  const BarVoice& barVoice = bar.voices[voice];
  if (direction == BeamDirection::up) return Stem::up;
  if (direction == BeamDirection::down) return Stem::down;
  if (direction == BeamDirection::automatic && barVoice.voice->sharesStaff)
    return barVoice.voice->isSecond ? Stem::up : Stem::down;

  // A note after a clef change inside the group counts where it stands on the staff.
  const Level middle = barVoice.notes[first].placed.middleLine;
  float levels = 0;
  int sounding = 0;
  for (int i = first; i <= last; ++i) {
    const Note& note = barVoice.notes[i];
    if (note.isRest) continue;
    levels += static_cast<float>(note.level - note.placed.middleLine + middle);
    ++sounding;
  }
  // A beam over rests alone stands as a note on the middle line would.
  const float mean = sounding > 0 ? levels / static_cast<float>(sounding) : static_cast<float>(middle);
  const Stem natural = naturalStem(mean, middle, bar.block->style.bassRule);
  return direction == BeamDirection::flipped ? opposite(natural) : natural;
}

}  // namespace

BeatGrouping beatGroupingOf(Meter meter) {
  const auto [numerator, denominator] = meter;
  BeatGrouping grouping;
  if (denominator == 4 && numerator % 3 == 0) {
    grouping = {BeatGrouping::Kind::threeQuarters, numerator / 3};
  } else if (denominator == 4) {
    grouping = {BeatGrouping::Kind::halfNotes, numerator / 2};
  } else if (denominator == 2) {
    grouping = {BeatGrouping::Kind::halfNotes, numerator == 3 ? 3 : numerator};
  } else if (denominator == 8 && (numerator == 4 || numerator == 8)) {
    grouping = {BeatGrouping::Kind::halfNotes, numerator / 4};
  } else {
    grouping = {BeatGrouping::Kind::threeEighths, numerator / 3};
  }
  grouping.groups = std::max(grouping.groups, 1);
  return grouping;
}

void addBeamGroup(BarLayout& bar, int voice, int first, int last, BeamDirection direction) {
  std::vector<BeamGroup>& beams = bar.voices[voice].beams;
  auto place = beams.begin();
  while (place != beams.end() && place->first < first) ++place;
  setMultiplicities(bar.voices[voice].notes, first, last);
  beams.insert(place, {first, last, stemOf(bar, voice, first, last, direction)});
}

void addAutomaticBeams(BarLayout& bar, int voice, BeatGrouping grouping, std::span<const SlotMask> forced,
                       std::span<const int> repeats, std::vector<BeamUnit>& units, Console& console) {
  findUnits(bar.voices[voice].notes, units);
  const int groupLength = bar.length / grouping.groups;
  int next = 0;
  GroupSlots slots;
  for (int group = 0; group < grouping.groups; ++group) {
    const int groupStart = group * groupLength;
    const int groupEnd = groupStart + groupLength;
    slots.startGroup();
    for (const int repeat : repeats) {
      const int slot = (repeat - groupStart) / kSlotDuration;
      if (repeat > groupStart && repeat < groupEnd && slot < kMostSlots)
        slots.afterRepeats |= SlotMask{1} << slot;
    }
    for (; next < countOf(units); ++next) {
      const BeamUnit& unit = units[next];
      const int lastSlotStart = unit.start + unit.duration - kSlotDuration;
      if (lastSlotStart >= groupEnd) break;
      if (!unit.beamable || !hasBeamableNeighbour(units, next, repeats)) continue;
      const int first = (unit.start - groupStart) / kSlotDuration;
      const int last = (lastSlotStart - groupStart) / kSlotDuration;
      // A beamable note that reaches back into an earlier group, or a group beyond the masks, ends the
      // search.
      if (first < 0 || last < 0 || first >= kMostSlots || last >= kMostSlots || next >= kMostSlots) return;
      slots.firstNote[first] = unit.note;
      slots.lastNote[last] = unit.note;
      slots.starts |= SlotMask{1} << first;
      slots.covered |= slotsFrom(first, last);
      slots.ends |= SlotMask{1} << last;
    }
    if (slots.covered == 0) continue;
    const SlotMask free = group < countOf(forced) ? ~forced[group] : ~SlotMask{0};
    slots.starts &= free;
    slots.covered &= free;
    slots.ends &= free;
    beamGroupSlots(bar, voice, grouping, slots, console);
  }
}

}  // namespace kwt
