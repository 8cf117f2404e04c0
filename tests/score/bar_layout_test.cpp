/*
 * Checks how one bar is laid out: which notes share a beam, which way stems point, how the voices
 * merge into events in time, and where the spacing is cut into segments. Most tests describe the
 * bar with setVoices, change the block where a case needs more, call layOut, and then read the
 * result from `bar`. Durations and times count sixty-fourths, so a quarter is 16 and a 4/4 bar is
 * 64. A beam is written as its first and last note, both included.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "score/lay_out_bar.h"
#include "support/memory_host.h"

namespace kwt {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// The default level 35 is the middle line of the treble clef that setVoices puts on the staff.
Note note(int duration, Level level = 35) {
  Note made;
  made.duration = duration;
  made.level = level;
  return made;
}

Note rest(int duration) {
  Note made = note(duration);
  made.isRest = true;
  return made;
}

/// A tuplet of `count` notes that lasts `total`: its members but the last have the duration 0.
std::vector<Note> tuplet(int count, int total) {
  // The last member carries the whole length, so the sum of the durations still gives the time the
  // tuplet takes. `count` must be at least 1, because an empty vector has no last member.
  std::vector<Note> notes(count, note(0));
  notes.back().duration = total;
  for (Note& member : notes) member.inTuplet = true;
  return notes;
}

std::vector<Note> operator+(std::vector<Note> first, const std::vector<Note>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

/// One bar of one treble staff, with a second voice if it is given.
struct BarCase : testing::Test {
  // The notes of each voice have to add up to `length`, and `length` has to suit the meter given
  // to layOut. The default 64 fits the default 4/4.
  void setVoices(std::vector<Note> first, std::vector<Note> second = {}, int length = 64) {
    // The block starts afresh, so repeats, forced beams and clefs from an earlier case are gone; a
    // test has to add its own after this call.
    block = {};
    block.staves = {{.firstVoice = 0, .clefs = {{0, 35}}}};
    block.barLengths = {length};
    block.voices.push_back({.staff = 0, .number = 1, .notes = std::move(first)});
    if (!second.empty()) {
      block.voices.push_back({.staff = 0, .isSecond = true, .number = 2, .notes = std::move(second)});
      // Both voices are marked, the first included, because its stems too depend on there being a
      // second.
      for (Voice& voice : block.voices) voice.sharesStaff = true;
    }
    // The end is one past the last note. With a single bar, that is the number of notes.
    for (Voice& voice : block.voices) voice.barEnds = {static_cast<int>(voice.notes.size())};
  }

  // The same `bar` and `room` serve every call, so a test that lays out twice relies on the second
  // result replacing the first.
  void layOut(Meter meter = {4, 4}) { layOutBar(block, 0, beatGroupingOf(meter), {}, console, bar, room); }

  std::vector<std::pair<int, int>> beamsOf(int voice) const {
    std::vector<std::pair<int, int>> beams;
    for (const BeamGroup& beam : bar.voices[voice].beams) beams.emplace_back(beam.first, beam.last);
    return beams;
  }

  // The host has to be declared before the console, which is built on it.
  MemoryHost host;
  Console console{host};
  Block block;
  BarLayout bar;
  BarLayoutRoom room;
};

using Beams = std::vector<std::pair<int, int>>;

TEST(BeatGrouping, FollowsTheMeter) {
  using Kind = BeatGrouping::Kind;
  // A half-note group is 32 long, a group of three quarters 48 and one of three eighths 24, so 6/8
  // with its 48 has two groups. Bars shorter than their unit, such as 1/4 and 2/8 with 16, still
  // get one group, never 0.
  const struct {
    Meter meter;
    Kind kind{};
    int groups = 0;
  } cases[] = {
      {{4, 4}, Kind::halfNotes, 2},    {{3, 4}, Kind::threeQuarters, 1}, {{6, 4}, Kind::threeQuarters, 2},
      {{2, 2}, Kind::halfNotes, 2},    {{3, 2}, Kind::halfNotes, 3},     {{5, 2}, Kind::halfNotes, 5},
      {{4, 8}, Kind::halfNotes, 1},    {{6, 8}, Kind::threeEighths, 2},  {{1, 4}, Kind::halfNotes, 1},
      {{2, 8}, Kind::threeEighths, 1},
  };
  for (const auto& [meter, kind, groups] : cases) {
    const BeatGrouping grouping = beatGroupingOf(meter);
    EXPECT_EQ(grouping.kind, kind) << meter.numerator << '/' << meter.denominator;
    EXPECT_EQ(grouping.groups, groups) << meter.numerator << '/' << meter.denominator;
  }
}

TEST_F(BarCase, EightEighthsMakeABeamInEachHalfBar) {
  setVoices(std::vector<Note>(8, note(8)));
  layOut();
  EXPECT_EQ(beamsOf(0), (Beams{{0, 3}, {4, 7}}));
  EXPECT_EQ(bar.voices[0].notes[0].placed.multiplicity, 1);
}

TEST_F(BarCase, DottedEighthsAndSixteenthsAreBeamedByBeats) {
  std::vector<Note> notes;
  for (int beat = 0; beat < 4; ++beat) notes = notes + std::vector<Note>{note(12), note(4)};
  setVoices(notes);
  layOut();
  EXPECT_EQ(beamsOf(0), (Beams{{0, 1}, {2, 3}, {4, 5}, {6, 7}}));
  EXPECT_EQ(bar.voices[0].notes[1].placed.multiplicity, 2);
}

// All six notes lie in the first half bar, which eighths alone would fill with one beam. The
// sixteenths fill the first beat (4 × 4 = 16), so the beam is cut at the beat.
TEST_F(BarCase, SixteenthsBeforeTwoEighthsMakeTwoBeams) {
  setVoices(std::vector<Note>(4, note(4)) + std::vector<Note>{note(8), note(8), note(32)});
  layOut();
  EXPECT_EQ(beamsOf(0), (Beams{{0, 3}, {4, 5}}));
}

TEST_F(BarCase, ThreeFourAndSixEightGroupAsTheyCount) {
  // One bar of length 48 serves both meters, so the difference in beams comes from the grouping
  // alone: one group of 48 in 3/4, two of 24 in 6/8.
  setVoices(std::vector<Note>(6, note(8)), {}, 48);
  layOut({3, 4});
  EXPECT_EQ(beamsOf(0), (Beams{{0, 5}}));
  layOut({6, 8});
  EXPECT_EQ(beamsOf(0), (Beams{{0, 2}, {3, 5}}));
}

TEST_F(BarCase, BeamsFollowTheBeatsOfEachMeter) {
  const auto eighths = [](int count) { return std::vector<Note>(count, note(8)); };
  // A slot is two sixty-fourths. In 5/4 a group of 20 slots is 40 long and holds five eighths, but
  // 16 slots cover 32, or four of them, so notes 4 and 9 stay alone. In 7/8 the groups are 28
  // long; the fourth eighth runs from 24 to 32, crosses the border at 28, and is left out of both.
  const struct {
    const char* name;
    Meter meter;
    int length;
    std::vector<Note> notes;
    Beams beams;
  } cases[] = {
      {"2/4 eighths", {2, 4}, 32, eighths(4), {{0, 3}}},
      {"2/4 sixteenths then eighths",
       {2, 4},
       32,
       {note(4), note(4), note(4), note(4), note(8), note(8)},
       {{0, 3}, {4, 5}}},
      {"2/4 rest first", {2, 4}, 32, {note(8), rest(8), note(8), note(8)}, {{2, 3}}},
      {"2/4 triplet then eighths", {2, 4}, 32, tuplet(3, 16) + eighths(2), {{0, 2}, {3, 4}}},
      {"2/4 triplet of sixteenths",
       {2, 4},
       32,
       tuplet(3, 8) + std::vector<Note>{note(8), note(16)},
       {{0, 2}}},
      // The dotted thirty-second's unit ends on an odd sixty-fourth: its beam takes in the note after it.
      {"2/4 odd end", {2, 4}, 32, {note(4), note(3), note(1), rest(8), note(16)}, {{0, 2}}},
      {"2/2 eighths", {2, 2}, 64, eighths(8), {{0, 3}, {4, 7}}},
      {"3/4 eighths around a quarter",
       {3, 4},
       48,
       {note(8), note(8), note(16), note(8), note(8)},
       {{0, 1}, {3, 4}}},
      // A dotted pair fills the first beat; the mask of four eighths is refused.
      {"4/4 dotted pair",
       {4, 4},
       64,
       std::vector<Note>{note(12), note(4), note(8), note(8)} + eighths(4),
       {{0, 1}, {2, 3}, {4, 7}}},
      // The notes pass a quarter without filling one: no mask for eighths, only the last two notes.
      {"4/4 past a quarter",
       {4, 4},
       64,
       std::vector<Note>{note(12), note(8), note(4), note(8)} + eighths(4),
       {{2, 3}, {4, 7}}},
      {"3/8 dotted pair", {3, 8}, 24, {note(12), note(4), note(8)}, {{0, 2}}},
      {"6/8 sixteenths", {6, 8}, 48, std::vector<Note>(6, note(4)) + eighths(3), {{0, 5}, {6, 8}}},
      {"9/8 eighths", {9, 8}, 72, eighths(9), {{0, 2}, {3, 5}, {6, 8}}},
      {"12/8 eighths", {12, 8}, 96, eighths(12), {{0, 2}, {3, 5}, {6, 8}, {9, 11}}},
      // Groups of 20 slots: the masks reach 16 of them.
      {"5/4 eighths", {5, 4}, 80, eighths(10), {{0, 3}, {5, 8}}},
      // A group of 28 sixty-fourths: the fourth eighth reaches back across the group's start.
      {"7/8 eighths", {7, 8}, 56, eighths(7), {{0, 2}}},
  };
  for (const auto& [name, meter, length, notes, beams] : cases) {
    setVoices(notes, {}, length);
    layOut(meter);
    EXPECT_EQ(beamsOf(0), beams) << name;
  }
}

// A beam needs at least two notes. The eighth at 16 has a quarter on either side, and a rest never
// counts as a partner.
TEST_F(BarCase, ALoneEighthAndRestsStayUnbeamed) {
  setVoices({note(16), note(8), note(16), rest(8), note(16)});
  layOut();
  EXPECT_EQ(beamsOf(0), (Beams{}));
}

TEST_F(BarCase, ARepeatInsideTheBarEndsTheBeamsAsABarLineDoes) {
  struct Case {
    const char* name;
    int length;
    std::vector<Note> notes;
    int repeatAt;  // the note that the repeat stands before
    bool left;
    bool right;
    Beams beams;
  };
  // A repeat before note 2 of eight eighths stands at time 16 and splits the first half into two
  // pairs. Before note 1 it leaves the first eighth alone, so the beam starts at 1. Before note 4
  // it falls at 32, where the beams part anyway.
  const std::vector<Case> cases = {
      {"2/4: a quarter, then an eighth on each side", 32, {note(16), note(8), note(8)}, 2, true, true, {}},
      {"4/4: a right repeat in the first half",
       64,
       std::vector<Note>(8, note(8)),
       2,
       false,
       true,
       {{0, 1}, {2, 3}, {4, 7}}},
      {"4/4: a left repeat after the first eighth",
       64,
       std::vector<Note>(8, note(8)),
       1,
       true,
       false,
       {{1, 3}, {4, 7}}},
      {"4/4: a repeat between the half bars changes nothing",
       64,
       std::vector<Note>(8, note(8)),
       4,
       true,
       false,
       {{0, 3}, {4, 7}}},
  };
  for (const auto& [name, length, notes, repeatAt, left, right, beams] : cases) {
    setVoices(notes, notes, length);
    // The signs are set in the first voice only, while both voices are checked, so a repeat must
    // end the beams of the whole staff.
    block.voices[0].notes[repeatAt].signs.leftRepeat = left;
    block.voices[0].notes[repeatAt].signs.rightRepeat = right;
    layOut(length == 32 ? Meter{2, 4} : Meter{4, 4});
    EXPECT_EQ(beamsOf(0), beams) << name;
    EXPECT_EQ(beamsOf(1), beams) << name << ", in the second voice";
  }
}

// The first voice lies at 30, below the middle line, and the second at 40, above it. By position
// alone the stems would point the other way round; sharing the staff decides instead, with the
// first voice down and the second up.
TEST_F(BarCase, TheVoicesOfAStaffBeamWithStemsApart) {
  setVoices(std::vector<Note>(8, note(8, 30)), std::vector<Note>(8, note(8, 40)));
  layOut();
  ASSERT_EQ(beamsOf(0).size(), 2U);
  EXPECT_EQ(bar.voices[0].beams[0].stem, Stem::down);
  EXPECT_EQ(bar.voices[1].beams[0].stem, Stem::up);
}

TEST_F(BarCase, AForcedBeamTakesItsSlotsAwayFromTheBeats) {
  // Over the second and third beats.
  setVoices(std::vector<Note>(8, note(8)));
  // The beam runs from time 16 up to but not including 48, which takes the eighths at 16, 24, 32
  // and 40, notes 2 to 5. The pairs left on both sides get beams of their own, and the result is
  // in order of time.
  block.voices[0].forcedBeams = {{16, 48, BeamDirection::flipped}};
  layOut();
  EXPECT_EQ(beamsOf(0), (Beams{{0, 1}, {2, 5}, {6, 7}}));
  EXPECT_EQ(bar.voices[0].beams[1].stem, Stem::up);  // low notes would take stems down

  // In 6/8 a forced beam across the middle takes the end of one group and the start of the next.
  setVoices(std::vector<Note>(6, note(8)), {}, 48);
  block.voices[0].forcedBeams = {{16, 32, BeamDirection::automatic}};
  layOut({6, 8});
  EXPECT_EQ(beamsOf(0), (Beams{{0, 1}, {2, 3}, {4, 5}}));
}

TEST_F(BarCase, ATripletGetsABeamOfItsOwnWithItsMultiplicity) {
  setVoices(tuplet(3, 16) + std::vector<Note>{note(16), note(32)});
  layOut();
  EXPECT_EQ(beamsOf(0), (Beams{{0, 2}}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bar.voices[0].notes[i].placed.multiplicity, 1);
  // The three members share the 16 evenly although the first two have the duration 0, so the
  // second starts at 16 / 3, about 5.33.
  EXPECT_NEAR(bar.events[1].time, 16.0F / 3, 1e-4);
}

// Six notes in the time of a quarter are written as sixteenths, hence two beams; the triplet in
// the same time has one.
TEST_F(BarCase, ASextupletOfSixteenthsHasTwoBeams) {
  setVoices(tuplet(6, 16) + std::vector<Note>{note(16), note(32)});
  layOut();
  EXPECT_EQ(bar.voices[0].notes[0].placed.multiplicity, 2);
}

TEST_F(BarCase, MergesVoicesByTimeWithTheEarlierVoiceFirst) {
  setVoices({note(32), note(32)}, {note(16), note(16), note(32)});
  layOut();
  // The fields are voice, note, time and duration. At times 0 and 32 both voices have a note, and
  // the first voice's comes first.
  EXPECT_THAT(bar.events, ElementsAre(FieldsAre(0, 0, 0, 32), FieldsAre(1, 0, 0, 16), FieldsAre(1, 1, 16, 16),
                                      FieldsAre(0, 1, 32, 32), FieldsAre(1, 2, 32, 32)));
  // Notes that sound together share a place.
  EXPECT_EQ(bar.voices[0].notes[1].placed.position, bar.voices[1].notes[2].placed.position);
  EXPECT_EQ(bar.voices[1].notes[2].placed.event, 4);
}

TEST_F(BarCase, EvenStepsMakeOneSegmentUnlessABarSignCutsIt) {
  setVoices(std::vector<Note>(4, note(16)));
  layOut();
  ASSERT_EQ(bar.segments.size(), 1U);
  EXPECT_THAT(bar.segments[0], FieldsAre(0, 3, 0, 16, 1));
  EXPECT_FLOAT_EQ(bar.voices[0].notes[3].placed.position, 3 * naturalSkips(16));

  // The repeat before the third note cuts the even steps there, so a second segment starts at
  // event 2 and time 32 with the same step of 16.
  block.voices[0].notes[2].signs.leftRepeat = true;
  layOut();
  ASSERT_EQ(bar.segments.size(), 2U);
  EXPECT_THAT(bar.segments[1], FieldsAre(2, 3, 32, 16, 1));
}

TEST_F(BarCase, ALongNoteSqueezesTheStepsThatItSoundsThrough) {
  // The second voice's dotted eighth sounds across the first voice's step from 8 to 12.
  setVoices({note(8), note(16), note(8), note(32)}, {note(12), note(4), note(16), note(32)});
  layOut();
  // In the merged order event 2 is the first voice's quarter at 8, and the next note enters at 12,
  // a step of 4. The shortest note sounding through that step is the dotted eighth of 12, so the
  // step gets 4 / 12 of its natural room.
  EXPECT_FLOAT_EQ(squeezeFactor(bar.events, 2, 4), 4.0F / 12);
}

TEST_F(BarCase, AClefChangeInTheSecondVoiceTakesTheNotesSoundingWithIt) {
  setVoices({note(16), note(16), note(32)}, {note(16), note(16), note(32)});
  // The second voice's note at 16 is event 3, and the first voice's at the same time is event 2. A
  // cut before event 3 would part notes that sound together, so the mark moves to the first
  // voice's note and the first segment ends at event 1.
  block.voices[1].notes[1].opensClefSegment = true;
  layOut();
  ASSERT_GE(bar.segments.size(), 2U);
  EXPECT_EQ(bar.segments[0].lastEvent, 1);
  EXPECT_TRUE(bar.voices[0].notes[1].opensClefSegment);
  EXPECT_FALSE(bar.voices[1].notes[1].opensClefSegment);
}

TEST_F(BarCase, AForcedBeamWhoseNotesAreNotFoundIsLeftOutWithAWarning) {
  setVoices(std::vector<Note>(8, note(8)));
  // The eighths start at 0, 8, 16 and so on, so none starts at 4. The beats then beam the bar as
  // if nothing had been forced.
  block.voices[0].forcedBeams = {{4, 20, BeamDirection::automatic}};
  layOut();
  // The warning has to be passed on to the host before the host's text is compared.
  console.flush();
  EXPECT_THAT(host.console, testing::HasSubstr("\nTiming problem w/ forced beams\n"));
  EXPECT_EQ(beamsOf(0), (Beams{{0, 3}, {4, 7}}));
}

TEST_F(BarCase, TakesTheClefInForceAtEachNote) {
  setVoices(std::vector<Note>(4, note(16)));
  // A clef is given by its start time and its middle line. The note that starts exactly at 32
  // already belongs to the new clef.
  block.staves[0].clefs.push_back({32, 23});
  layOut();
  EXPECT_EQ(bar.voices[0].notes[1].placed.middleLine, 35);
  EXPECT_EQ(bar.voices[0].notes[2].placed.middleLine, 23);
}

TEST_F(BarCase, ABeamAcrossAClefChangeTakesItsStemsFromWhereTheNotesStand) {
  // C and D above the treble staff's middle line, then under a bass clef E and F above the bass staff's:
  // all four stand high, though their levels average below the treble middle line.
  setVoices({note(8, 36), note(8, 37), note(8, 26), note(8, 27), note(32)});
  block.staves[0].clefs.push_back({16, 23});
  layOut();
  ASSERT_EQ(beamsOf(0), (Beams{{0, 3}}));
  EXPECT_EQ(bar.voices[0].beams[0].stem, Stem::down);
}

}  // namespace
}  // namespace kwt
