/*
 * Builds bars by hand in a BarFixture and compares the TeX text they give, or reads the side
 * results: the system totals, the spaces asked for and the state at the bar's end. Notes, block
 * and system have to be set up before write(), which needs no separate layOut(). In the space
 * tests pointsPerSkip decides the outcome: at one point per skip an accidental lacks room and the
 * bar asks for space. Such a request shows in extraSpaces, fixedPoints and replacedSkips.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hand_made_bar.h"
#include "notes/space_check.h"

// The frame of a bar: its notes blocks, the order of a note's texts, and what is written after the bar.

namespace kwt::test {
namespace {

using testing::HasSubstr;

TEST(BarWriter, PlainNotesInOneNotesBlock) {
  BarFixture fixture;
  for (const Level level : {29, 30, 31, 32}) fixture.add(noteAt(level));
  // The width grows with the square root of the step: a quarter of 16 gives the root of 16 / 2,
  // 2.83, and the whole note of 64 further down gives 5.66.
  EXPECT_EQ(fixture.write(), "\\pnotes{2.83}\\qu c\\qu d\\qu e\\qu f\\en%");
}

TEST(BarWriter, AVoiceSkipsTheStepsBeforeItsNote) {
  BarFixture fixture(2);
  fixture.add(noteAt(29, kHalf), 0);
  fixture.add(noteAt(39), 1);
  fixture.add(noteAt(40), 1);
  // The half note lasts for both quarter steps, but nothing follows it in its voice, so no \sk is
  // written. The octave mark of 'f still holds for the g, which goes without one.
  EXPECT_EQ(fixture.write(), "\\pnotes{2.83}\\hl c\\nextvoice\\qu{'f}\\qu g\\en%");
}

TEST(BarWriter, TextsOfANoteStandInTheirOrder) {
  BarFixture fixture;
  Note& made = fixture.add(noteAt(29, kHalf + kQuarter));
  made.literal = "\\lit";
  made.accidental = Accidental{AccidentalKind::sharp};
  made.dotShift = DotShift{1, 0.5F};
  made.stemChange = 2;
  made.spacing.shift = 1.5F;
  fixture.add(noteAt(29, kQuarter));
  // Wide skips give the sharp its room, so the text below has \bigsh and no request for space.
  fixture.system.pointsPerSkip = 100;
  // The shift opens before the literal and closes right after the head, so it moves all of the
  // note's texts and nothing later. The dotted half lasts three quarter steps: the head advances
  // one and two \sk the others. The stem length stays in force in TeX, so the next note sets it
  // back to 4.66.
  EXPECT_EQ(fixture.write(),
            "\\pnotes{2.83}\\off{1.5pt}\\lit\\bigsh c%\n\\makeatletter\\def\\C@Point#1#2{\\KWTpt{.5}{1.0}0}"
            "\\makeatother%\n\\stemlength{ 5.3}\\hup c\\off{-1.5pt}\\sk\\sk\\stemlength{4.66}\\qu c\\en%");
}

TEST(BarWriter, LongLiteralsTakeALineOfTheirOwn) {
  BarFixture fixture;
  fixture.add(noteAt(29, kWhole)).literal = std::string(71, 'x');
  // The percent signs keep TeX from reading a space at each line end.
  EXPECT_EQ(fixture.write(), concat("\\pnotes{5.66}%\n", std::string(71, 'x'), "%\n\\wh c\\en%"));
}

TEST(BarWriter, SingleNoteTremoloGoesBeforeTheNote) {
  BarFixture fixture;
  Note& made = fixture.add(noteAt(37, kWhole));
  made.tremoloStrokes = 3;
  // Three strokes give three r's in the command. The 6 is the height above the bottom line: level
  // 37 less 31.
  EXPECT_EQ(fixture.write(), "\\pnotes{5.66}\\Trrrml6\\wh{'d}\\en%");
}

TEST(BarWriter, WholeBarRestIsCentredAfterTheBar) {
  BarFixture fixture;
  fixture.add(restOf(kWhole));
  // The notes block itself stays empty. The rest is stored in \atnextbar and set when the next bar
  // line comes.
  EXPECT_EQ(
      fixture.write(),
      "\\pnotes{5.66}\\en%\n\\def\\value{0}\\def\\atnextbar{\\znotes\\CenterBar{\\pause}{-2}{\\value}\\en}%");
  EXPECT_TRUE(fixture.end.hasCentredRest);
}

TEST(BarWriter, FermataGoesWithTheCentredRest) {
  for (const bool uncentred : {false, true}) {
    BarFixture fixture;
    Note& made = fixture.add(restOf(kWhole));
    made.ornaments.push_back({OrnamentKind::fermata});
    made.uncentred = uncentred;
    if (uncentred) {
      EXPECT_THAT(fixture.write(), Not(HasSubstr("CenterBar")));
    } else {
      // The fermata has to stand inside the \CenterBar box; written in the notes block it would
      // stay behind while the rest moves to the middle.
      EXPECT_THAT(fixture.write(),
                  HasSubstr("\\CenterBar{%\n\\loffset{.33}{\\fermataup7}\\pause}{-2}{\\value}\\en}%"));
    }
  }
}

TEST(BarWriter, LiftedCentredRestTakesTheCentredSign) {
  BarFixture fixture;
  // An offset of 4 is written as a lift of 2, half as much.
  fixture.add(restOf(kWhole)).restOffset = 4;
  EXPECT_THAT(fixture.write(), HasSubstr("\\CenterBar{\\liftpausc2}{-2}{\\value}"));
}

// Inside a box or not, the rest advances the bar number by the bars it stands for.
TEST(BarWriter, MultibarRestAdvancesTheBarNumber) {
  for (const BoxState::Phase phase : {BoxState::Phase::none, BoxState::Phase::shortOpen}) {
    BarFixture fixture;
    fixture.state.box.phase = phase;
    // The rest stands for 4 bars. The bar line counts one of them, so 3 are added.
    fixture.block.multibarRest = MultibarRest{0, 4};
    fixture.add(restOf(kWhole));
    EXPECT_THAT(fixture.write(), HasSubstr("\\mbrest400\\en}%\n\\advance\\barno3%"));
  }
}

TEST(SpaceCheck, AnAccidentalWithRoomTakesTheLargeForm) {
  BarFixture fixture;
  fixture.add(noteAt(29)).accidental = Accidental{AccidentalKind::sharp};
  EXPECT_EQ(fixture.write(), "\\pnotes{2.83}\\bigsh c\\qu c\\en%");
  EXPECT_TRUE(fixture.totals.extraSpaces.empty());
}

TEST(SpaceCheck, WithoutRoomTheBarAsksForIt) {
  BarFixture fixture;
  // At one point per skip the sharp has no room, so it keeps the small \sh form, and an empty
  // \ast{} goes in front of it.
  fixture.system.pointsPerSkip = 1;
  fixture.add(noteAt(29)).accidental = Accidental{AccidentalKind::sharp};
  EXPECT_EQ(fixture.write(), "\\pnotes{2.83}\\ast{}\\sh c\\qu c\\en%");
  ASSERT_EQ(fixture.totals.extraSpaces.size(), 1U);
  // The head and the gap after the accidental, less the head at the bar's start: 0.3 + 0.7 heads of 6 points.
  EXPECT_FLOAT_EQ(fixture.totals.extraSpaces[0].points, 6);
  EXPECT_FLOAT_EQ(fixture.totals.extraSpaces[0].skips, 1);
  // The two totals belong together: one skip of elastic width gives way to 6 fixed points.
  EXPECT_FLOAT_EQ(fixture.totals.fixedPoints, 6);
  EXPECT_FLOAT_EQ(fixture.totals.replacedSkips, 1);
}

TEST(SpaceCheck, AClefChangeInsideTheBarTakesRoomForTheWholeClef) {
  // The small clef's ink reaches 2.5 heads left of its note: with the head before and the gap, 3.8 heads of
  // 6 points between the two notes' starts. Less would let the clef touch the head before.
  BarFixture fixture;
  fixture.system.pointsPerSkip = 1;
  fixture.add(noteAt(29));
  fixture.add(noteAt(19)).clefChange = Clef::bass;
  BarLayout& bar = fixture.layOut();
  // Read now, because the next line replaces the segments.
  const float step = bar.segments[0].step;
  // Splits the bar by hand so that the second note begins a segment of its own, the one that
  // check() is then called for.
  bar.segments = {{0, 0, 0, step, 1}, {1, 1, step, step, 1}};
  SpaceCheck check(bar, fixture.system, fixture.totals);
  check.check(1, true);
  EXPECT_FLOAT_EQ(fixture.totals.fixedPoints, 3.8F * 6);
  // The whole way from the bar's start to the second note turns into fixed points, so all of its
  // skips are replaced.
  EXPECT_FLOAT_EQ(fixture.totals.replacedSkips, bar.voices[0].notes[1].placed.position);
  EXPECT_FLOAT_EQ(check.clefSpace(0), 0);
}

TEST(SpaceCheck, ACautionaryChordNoteWidensTheRoomOfTheChordsAccidentals) {
  // Runs the same bar with and without the caution. The difference of the two leaves out the room
  // that both need.
  const auto askedPoints = [](bool cautionary) {
    BarFixture fixture;
    fixture.system.pointsPerSkip = 1;
    Note& note = fixture.add(noteAt(29));
    ChordNote& chordNote = note.chord.emplace_back();
    chordNote.level = 31;
    chordNote.accidental = Accidental{.kind = AccidentalKind::sharp, .cautionary = cautionary};
    chordNote.cautionary = cautionary;
    fixture.write();
    EXPECT_EQ(fixture.totals.extraSpaces.size(), 1U);
    // EXPECT does not stop the test, and ASSERT cannot be used where a value is returned, so an
    // empty list has to be caught before it is indexed.
    return fixture.totals.extraSpaces.empty() ? 0.0F : fixture.totals.extraSpaces[0].points;
  };
  // 1.4 times the accidental's 0.7 heads of 6 points.
  EXPECT_NEAR(askedPoints(true) - askedPoints(false), 0.4F * 0.7F * 6, 1e-4F);
}

TEST(SpaceCheck, AUserSpaceAskedFirstStaysOnTopOfTheRoomThatFollows) {
  BarFixture fixture(2);
  fixture.system.pointsPerSkip = 1;
  fixture.add(noteAt(29), 0).spacing.spaceBefore = 2;
  fixture.add(noteAt(40), 1).accidental = Accidental{AccidentalKind::sharp};
  fixture.write();
  ASSERT_EQ(fixture.totals.extraSpaces.size(), 2U);
  // The user's 2 points plus the 6 that the sharp needs. fixedPoints below holds the 6 alone.
  EXPECT_FLOAT_EQ(fixture.totals.extraSpaces[0].points, 8);
  EXPECT_FLOAT_EQ(fixture.totals.fixedPoints, 6);
  EXPECT_FLOAT_EQ(fixture.totals.replacedSkips, 1);
}

TEST(SpaceCheck, EveryVoiceThatReachesTheTimeCarriesAPlaceholder) {
  BarFixture fixture(2);
  fixture.system.pointsPerSkip = 1;
  fixture.add(noteAt(29), 0);
  fixture.add(noteAt(31), 0).accidental = Accidental{AccidentalKind::flat};
  fixture.add(noteAt(40, kHalf), 1);
  // The half note begins at 0 and its voice has nothing at the time of the flat, so the \ast{}
  // stands in the first voice alone.
  EXPECT_EQ(fixture.write(), "\\pnotes{2.83}\\ql c\\ast{}\\fl e\\ql e\\nextvoice\\hu{'g}\\en%");
  EXPECT_EQ(fixture.totals.extraSpaces.size(), 1U);
}

TEST(BarEnd, RoomForTheLastNotesFlagOrDot) {
  BarFixture fixture;
  // 56 + 8 fill the bar of 64, so the flag of the eighth comes right before the bar line.
  fixture.add(noteAt(29, 56));
  fixture.add(noteAt(29, kEighth));
  fixture.write();
  ASSERT_EQ(fixture.end.voices.size(), 1U);
  EXPECT_FLOAT_EQ(fixture.end.voices[0].extraHeads, 0.7F);
  EXPECT_TRUE(fixture.end.voices[0].endsLastStep);
  EXPECT_TRUE(fixture.end.needsRoom);
}

TEST(BarEnd, ALongerLastRestTakesRoomUnlessMoved) {
  for (const auto& [offset, heads] : {std::pair{std::optional<int>{}, 0.5F}, {std::optional<int>{2}, 0.0F}}) {
    BarFixture fixture;
    fixture.add(noteAt(29, kEighth));
    fixture.add(restOf(kHalf)).restOffset = offset;
    fixture.write();
    ASSERT_EQ(fixture.end.voices.size(), 1U);
    EXPECT_FALSE(fixture.end.voices[0].endsLastStep);
    EXPECT_FLOAT_EQ(fixture.end.voices[0].extraHeads, heads) << offset.value_or(0);
  }
}

TEST(BarEnd, WhetherTheLastNoteEndsTheLastStep) {
  // Read at the next bar line, also after the block's last bar, by a clef change there.
  BarFixture fixture(2);
  fixture.add(noteAt(29, kHalf), 0);
  fixture.add(noteAt(29, kHalf), 0);
  for (int i = 0; i < 4; ++i) fixture.add(noteAt(40), 1);
  fixture.write();
  ASSERT_EQ(fixture.end.voices.size(), 2U);
  // The second half note begins at 32 but the last quarter step at 48, so the other voice alone
  // has a note starting there.
  EXPECT_FALSE(fixture.end.voices[0].endsLastStep);
  EXPECT_TRUE(fixture.end.voices[1].endsLastStep);
}

}  // namespace
}  // namespace kwt::test
