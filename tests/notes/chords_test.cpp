/*
 * Checks how the heads of a chord and their accidentals are arranged and written, comparing TeX
 * text and the placement stored in the notes with expected values. A ChordBar holds a chord whose
 * note a test may change in place before measuring, accidental placement and writing run over it.
 * The accidental tests place a chord through shiftsOf or hand bare lists to arrangeAccidentals.
 * Accidental shifts are in twentieths of a head width, negative to the left, so -19 is 0.95 heads.
 */
#include "notes/chords/chords.h"

#include <gtest/gtest.h>

#include "hand_made_bar.h"
#include "notes/chords/chord_accidentals.h"

namespace kwt {
namespace {

ChordNote headAt(Level level, std::optional<AccidentalKind> accidental = std::nullopt) {
  ChordNote head;
  head.level = level;
  if (accidental) head.accidental = Accidental{.kind = *accidental};
  return head;
}

/// A chord on a main note at `level` with further heads, in a bar of its own.
struct ChordBar {
  ChordBar(Level level, std::initializer_list<ChordNote> heads, std::optional<Stem> stem = std::nullopt,
           int duration = kQuarter) {
    Note main = noteAt(level, duration);
    main.chord = heads;
    main.stem = stem;
    bar.add(main);
  }

  Note& note() { return bar.block.voices[0].notes[0]; }

  /// Prepares the chord as the bar writer does: measured, then placed and written.
  std::string written(int duration = kQuarter) {
    measureChord(bar.site(0));
    MemoryHost host;
    Console console(host);
    placeChordAccidentals(bar.site(0), console);
    ArpeggioWriter arpeggios(0);
    // The head signs follow the duration passed here, not the note's own: a test can pass 192 with
    // a main note built as a quarter.
    writeChordNotes(bar.site(0), duration, arpeggios, bar.pen);
    return bar.text();
  }

  OneBar bar;
};

// If the main note is the head that has to cross, it trades places with its neighbour. The
// exchange is the step to the neighbour's level, 28 - 29 = -1, and the chord writer then prints c,
// the main note's pitch, instead of b. In a cluster of three the middle head crosses, so nothing
// is traded and the exchange stays 0.
TEST(Chords, PutTheHeadsOfASecondAcrossTheStem) {
  {
    ChordBar chord(29, {headAt(28)});
    EXPECT_EQ(chord.written(), "\\rq c");
    EXPECT_EQ(chord.note().placed.exchange, -1);
    EXPECT_TRUE(chord.note().placed.headOnRight);
  }
  {
    ChordBar chord(29, {headAt(30)}, Stem::down);
    EXPECT_EQ(chord.written(), "\\lq c");
    EXPECT_EQ(chord.note().placed.exchange, 1);
    EXPECT_TRUE(chord.note().placed.headOnLeft);
  }
  for (const Stem stem : {Stem::up, Stem::down}) {
    ChordBar chord(29, {headAt(30), headAt(31)}, stem);
    EXPECT_EQ(chord.written(), stem == Stem::up ? "\\rq d\\zq e" : "\\lq d\\zq e");
    EXPECT_EQ(chord.note().placed.exchange, 0);
  }
}

TEST(Chords, OnARestHaveNoMainHead) {
  OneBar bar;
  Note rest = restOf();
  rest.chord = {headAt(1), headAt(2)};
  bar.add(rest);
  EXPECT_EQ(measureChord(bar.site(0)), 0);
  EXPECT_EQ(bar.block.voices[0].notes[0].chord[1].placed.side, HeadSide::right);
}

// One side set by the user turns off the automatic choice for the whole chord: b stays a plain \zq
// although it is a second below the main c, and nothing is exchanged.
TEST(Chords, KeepTheHeadsWhereTheUserPutThem) {
  ChordBar chord(29, {headAt(28), headAt(33)});
  chord.note().chord[1].side = HeadSide::left;
  EXPECT_EQ(chord.written(), "\\zq b\\lq g");
  EXPECT_EQ(chord.note().placed.exchange, 0);
  EXPECT_TRUE(chord.note().placed.headOnLeft);
}

// Durations count sixty-fourths: 24 is a quarter with one dot (16 + 8) and 28 with two (16 + 8 +
// 4). A breve has the same sign with or without dots, and dottedInTuplet adds a dot that the
// duration does not show.
TEST(Chords, ChooseHeadsByTheirValue) {
  struct Row {
    const char* name;
    int duration;
    void (*change)(Note&);
    const char* expected;
  };
  for (const Row& row : {
           Row{"a half", kHalf, nullptr, "\\zh e"},
           {"a whole", kWhole, nullptr, "\\zw e"},
           {"a breve", kBreve, nullptr, "\\zbreve e"},
           {"a breve with dots", 192, nullptr, "\\zbreve e"},
           {"dotted", 24, nullptr, "\\zqp e"},
           {"double-dotted", 28, [](Note& note) { note.doubleDotted = true; }, "\\zqpp e"},
           {"the dotted first note of a tuplet", kQuarter, [](Note& note) { note.dottedInTuplet = true; },
            "\\zqp e"},
       }) {
    ChordBar chord(29, {headAt(31)});
    if (row.change != nullptr) row.change(chord.note());
    EXPECT_EQ(chord.written(row.duration), row.expected) << row.name;
  }
}

TEST(Chords, WriteTheAccidentalsOfTheirHeads) {
  ChordBar chord(29, {headAt(31, AccidentalKind::sharp), headAt(40, AccidentalKind::flat)});
  chord.note().chord[1].accidental->printed = false;
  EXPECT_EQ(chord.written(), "\\bigsh e\\zq e\\zq{'g}");
  ChordBar small(29, {headAt(31, AccidentalKind::natural)});
  small.bar.block.style.smallAccidentals = true;
  EXPECT_EQ(small.written(), "\\na e\\zq e");
}

// The main note at 29 trades places with the head at 28, so the dot shift given to that head has
// to go along to the main note. Left behind, it would move the wrong dot.
TEST(Chords, TradeDotShiftsWithTheMainNote) {
  ChordBar chord(29, {headAt(28)}, std::nullopt, 24);
  chord.note().chord[0].dotShift = DotShift{.raise = 1, .shift = 0.5F};
  chord.written(24);
  ASSERT_TRUE(chord.note().dotShift.has_value());
  EXPECT_FLOAT_EQ(chord.note().dotShift->shift, 0.5F);
  EXPECT_FALSE(chord.note().chord[0].dotShift.has_value());
}

/// Places accidentals of the given kinds and levels, the first on the main note.
std::vector<std::optional<int>> shiftsOf(std::initializer_list<std::pair<AccidentalKind, Level>> accidentals,
                                         void (*change)(Note&) = nullptr) {
  const auto* first = accidentals.begin();
  Note main = noteAt(first->second);
  main.accidental = Accidental{.kind = first->first};
  for (const auto* it = first + 1; it != accidentals.end(); ++it)
    main.chord.push_back(headAt(it->second, it->first));
  if (change != nullptr) change(main);
  OneBar bar;
  bar.add(main);
  MemoryHost host;
  Console console(host);
  // measureChord is not run here, so a second does not cross the stem; the head sides are those
  // the callback sets.
  placeChordAccidentals(bar.site(0), console);
  const Note& placed = bar.block.voices[0].notes[0];
  std::vector<std::optional<int>> shifts = {placed.placed.accidentalShift};
  for (const ChordNote& head : placed.chord) shifts.push_back(head.placed.accidentalShift);
  return shifts;
}

using Shifts = std::vector<std::optional<int>>;
constexpr int kStays = 0;

TEST(ChordAccidentals, MoveLeftOutOfEachOthersWay) {
  using enum AccidentalKind;
  EXPECT_EQ(shiftsOf({{sharp, 29}, {sharp, 36}}), (Shifts{kStays, kStays}));
  EXPECT_EQ(shiftsOf({{flat, 29}, {flat, 30}}), (Shifts{-19, kStays}));
  // The top sharp stays. The one at 29, four levels below it, clears it with 16, while the one at
  // 31 is close to both and goes out to 36.
  EXPECT_EQ(shiftsOf({{sharp, 29}, {sharp, 31}, {sharp, 33}}), (Shifts{-16, -36, kStays}));
  // In a cluster each lower sharp moves a full head, 20, beyond the one above it.
  EXPECT_EQ(shiftsOf({{sharp, 29}, {sharp, 30}, {sharp, 31}}), (Shifts{-40, -20, kStays}));
  // A head left of the stem pushes the accidental before it.
  EXPECT_EQ(shiftsOf({{sharp, 29}, {natural, 33}}, [](Note& note) { note.side = HeadSide::left; }),
            (Shifts{-20, kStays}));
  // An accidental that is not printed still takes its room.
  EXPECT_EQ(shiftsOf({{flat, 29}, {flat, 30}}, [](Note& note) { note.chord[0].accidental->printed = false; }),
            (Shifts{-19, kStays}));
}

TEST(ChordAccidentals, FollowTheUser) {
  using enum AccidentalKind;
  // Shifts that all stand on their own replace the placement.
  EXPECT_EQ(shiftsOf({{flat, 29}, {flat, 30}}, [](Note& note) { note.accidental->shift = -5; }),
            (Shifts{-5, kStays}));
  // A relative shift is added to the place found; an absolute one beside it is dropped.
  EXPECT_EQ(shiftsOf({{flat, 29}, {flat, 30}},
                     [](Note& note) {
                       // The -19 found for the flat at 29 and the user's -4 make -23; the absolute
                       // -10 on the other flat has no effect.
                       note.accidental->shift = -4;
                       note.accidental->relativeShift = true;
                       note.chord[0].accidental->shift = -10;
                     }),
            (Shifts{-23, kStays}));
  // The accidentals placed after it keep clear of where the relative shift put it.
  EXPECT_EQ(shiftsOf({{sharp, 29}, {sharp, 30}, {sharp, 31}},
                     [](Note& note) {
                       note.chord[0].accidental->shift = -10;
                       note.chord[0].accidental->relativeShift = true;
                     }),
            (Shifts{-50, -30, kStays}));
  // "Ao": in the order of the input.
  EXPECT_EQ(shiftsOf({{flat, 29}, {flat, 30}}, [](Note& note) { note.accidentalsInOrder = true; }),
            (Shifts{kStays, -19}));
}

// The result is the farthest shift to the left as a positive number: 40 for the lowest of three
// clustered sharps, 12 for a lone sharp the user moved by -12. Ranks count from the top head down.
TEST(ChordAccidentals, ReportTheirExtentToTheSpaceCheck) {
  using enum AccidentalKind;
  AccidentalPlacement placement;
  placement.accidentals = {{.kind = sharp, .level = 29, .rank = 3},
                           {.kind = sharp, .level = 30, .rank = 2},
                           {.kind = sharp, .level = 31, .rank = 1}};
  Transcript warnings;
  EXPECT_EQ(arrangeAccidentals(placement, warnings), 40);
  placement.accidentals = {{.kind = sharp, .level = 29, .rank = 1, .userShift = -12}};
  EXPECT_EQ(arrangeAccidentals(placement, warnings), 12);
}

TEST(ChordAccidentals, RefuseAShiftTooLargeToWrite) {
  // The flat at 29 moves by 0.95 heads, and the user's relative part takes it past 5.35.
  AccidentalPlacement placement;
  // In twentieths the place found is -19, so the user's -100 brings the sum to -119, beyond the
  // limit of 107 (5.35 heads). The shift then ends as the user's -100 alone.
  placement.accidentals = {
      {.kind = AccidentalKind::flat, .level = 29, .rank = 2, .userShift = -100, .relative = true},
      {.kind = AccidentalKind::flat, .level = 30, .rank = 1}};
  placement.writing = true;
  MemoryHost host;
  Console console(host);
  arrangeAccidentals(placement, console);
  EXPECT_EQ(placement.accidentals[0].shift, -100);
  const std::string warning = "WARNING: auto-generated accidental shift too big for KWT, ignoring\n";
  // A one-blank line goes before it, as every such line does: two blanks on the console, one in the log.
  EXPECT_EQ(console.logText(), " \n" + warning);
  console.flush();
  EXPECT_EQ(host.console, "  \n " + warning);
}

// The sharps stand at 20, 22 and so on up to 34, near enough to their neighbours to need an order,
// with rank 8 at the bottom and 1 at the top. Eight of them end in a fatal error instead of a
// placement.
TEST(ChordAccidentals, StopAtEightThatMustBeOrdered) {
  AccidentalPlacement placement;
  for (int i = 0; i < 8; ++i) {
    placement.accidentals.push_back({.kind = AccidentalKind::sharp, .level = 20 + 2 * i, .rank = 8 - i});
  }
  Transcript warnings;
  EXPECT_EQ(fatalTextOf([&] { arrangeAccidentals(placement, warnings); }).console,
            " Should not BEEEEEE here!\n");
}

}  // namespace
}  // namespace kwt
