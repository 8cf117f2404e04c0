#include "notation/scan_fixture.h"

namespace kwt {
namespace {

const Staves kTwoStaves{.clefs = "tb"};
const Staves kQuarterPickup{.pickup = "1"};

std::string repeated(std::string_view symbol, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) append(text, symbol, i % 30 == 29 ? "\n" : " ");
  return text;
}

TEST(VoiceLines, MustFillWholeBarsAndAgreeWithTheFirstVoice) {
  expectFailures({
      {"c4 d e /", "line 5, bar 1, column 8: Block duration not divisible by lenbar"},
      {"c4 d e /", " lenbar, timesofar are "},
      {"c2d d2 /", "line 5, bar 1, column 6: This note spans a bar line"},
      {"c4 | d e f /", "line 5, bar 1, column 4: Bar line marker out of place"},
      {repeated("c", 16) + "/", "Cannot have more than 15 bars in an input block"},
      {"c0 " + repeated("c", 15) + "/",
       "line 5, bar 17, column 33: Cannot have more than 15 bars in an input block"},
      {repeated("c6", 201) + "/", ">200 notes in line of music. Use smaller blocks"},
      {"c4 d e f ! /", "line 5, bar 2, column 10: This character is not allowed here"},
      {"c0 % /", "This character is not allowed here"},
  });
  expectFailures({{"c0 /\nc0 c /", " No of bars in voice 1, current voice:"},
                  {"c0 /\nc0 c /", "line 7, bar 3, column 6: Block duration not equal to voice 1"}},
                 kTwoStaves);
  // A note that ends on a bar line but passes the one before it spans a bar line too.
  expectFailures({{"c0 /", "line 5, bar 1, column 2: This note spans a bar line"},
                  {"c4 d2d /", "line 5, bar 1, column 6: This note spans a bar line"},
                  {"c4 d e0 /", "line 5, bar 2, column 7: This note spans a bar line"}},
                 {.meter = "2 4 2 4"});
}

TEST(VoiceLines, CountThePickupAsBarZero) {
  // The checks of a completed bar come after it is counted, so they name the bar after it.
  expectFailures({{"c2 | c4 c c c /", "line 5, bar 1, column 3: Pickup bar length disagrees with mtrnum0"},
                  {"c4 d2d e4 f2 /", "line 5, bar 2, column 14: Block duration not divisible by lenbar"}},
                 kQuarterPickup);
  const Scanned scanned = scan("c4 d0 /\ne0 /", kQuarterPickup);
  EXPECT_THAT(scanned.score.blocks[0].barLengths, ElementsAre(16, 64));
  EXPECT_TRUE(scanned.score.blocks[0].startsWithPickup);
  EXPECT_THAT(scanned.score.blocks[1].barLengths, ElementsAre(64));
}

TEST(VoiceLines, OpenASecondVoiceWithAnyCharacterRightAfterTheSlash) {
  const Scanned scanned = scan("c0 /x the rest is not read\nd0 /\ne0 /", kTwoStaves);
  ASSERT_EQ(countOf(scanned.rhythms), 1);
  EXPECT_EQ(countOf(scanned.rhythms[0].voices), 3);
  EXPECT_TRUE(scanned.all<VoiceEndSymbol>()[0].secondVoiceFollows);
  EXPECT_FALSE(scanned.all<VoiceEndSymbol>()[1].secondVoiceFollows);

  std::string voices;
  for (int staff = 0; staff < kMostVoices; ++staff) voices += staff == 0 ? "c0 //\nc0 /\n" : "c0 /\n";
  expectFailures({{voices, " Cannot have more than 24 lines of music at once"}},
                 {.clefs = std::string(24, 't')});
  // A third line would share the second voice's place in the MIDI track, a bar behind.
  expectFailures(
      {{"c0 //\nd0 //\ne0 /", "line 6, bar 2, column 5: Cannot have more than 2 lines of music on a staff"}});
}

TEST(VoiceLines, GiveEachBlockOnlyTheirOwnNotesAndBars) {
  // Three voices, then two with fewer notes, then three again: the lists of each block start empty.
  const Scanned scanned =
      scan("c8 d e f g a b c //\nc2 d /\nc0 /\nc0 /\nd2 e /\nc4 d e f //\nc0 /\nd2 e /", kTwoStaves);
  ASSERT_EQ(countOf(scanned.rhythms), 3);
  EXPECT_THAT(scanned.durations(0, 0), ElementsAre(8, 8, 8, 8, 8, 8, 8, 8));
  EXPECT_THAT(scanned.durations(1, 0), ElementsAre(32, 32));
  ASSERT_EQ(countOf(scanned.rhythms[1].voices), 2);
  EXPECT_THAT(scanned.durations(0, 1), ElementsAre(64));
  EXPECT_THAT(scanned.durations(1, 1), ElementsAre(32, 32));
  EXPECT_THAT(scanned.rhythms[1].voices[1].barEnds, ElementsAre(2));
  ASSERT_EQ(countOf(scanned.rhythms[2].voices), 3);
  EXPECT_THAT(scanned.durations(0, 2), ElementsAre(16, 16, 16, 16));
  EXPECT_THAT(scanned.durations(1, 2), ElementsAre(64));
  EXPECT_THAT(scanned.durations(2, 2), ElementsAre(32, 32));
  EXPECT_THAT(scanned.rhythms[2].voices[2].barEnds, ElementsAre(2));
}

TEST(VoiceLines, EndWithChecksOfWhatIsStillOpen) {
  expectFailures({
      {"[ c8 d e f g a b c /", "Block ended with forced beam open"},
      {"X:1 c4 d e f /", "Bar ended with user-defined shift still on"},
      {"X:1 c4 d e f g4 X: a2d /", "line 5, bar 2, column 16: Bar ended with user-defined shift still on"},
  });
  // Once the group shift is closed, the note after its bar may not span the next bar line either.
  expectFailures({{"X:1 c2d X: c0 c4 c /", "line 5, bar 2, column 13: This note spans a bar line"}},
                 {.meter = "3 4 3 4"});
  std::string console;
  scanText(scoreText("c4 o.: d e f /\nc4L2: d e f /"), &console);
  EXPECT_THAT(console, HasSubstr("WARNING: Block ended with repeated ornament still on"));
  EXPECT_THAT(console, HasSubstr("WARNING: Block ended with sticky stemshrink still on"));
}

TEST(VoiceLines, WarnOnceOfAPostScriptHairpinThatNeverEnds) {
  const std::string warning =
      "\n\n *********WARNING*********\n\n\n ERROR in line 6, bar 2 Hairpin never ended, drawn to the end of "
      "the piece\n    v\n c4 D< d e f /";
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"song"}, {"-o", "song"}}) {
    const Outcome outcome = compileText(scoreText("Ap c4 d D< e f D< /\nc4 D< d e f /"), arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.console();
    EXPECT_THAT(outcome.console(), HasSubstr(warning));
    EXPECT_EQ(outcome.console().find(warning), outcome.console().rfind(warning));
    EXPECT_THAT(outcome.log(), HasSubstr("\n ERROR in line 6, bar 2 Hairpin never ended"));
  }
  // Ended, or with font hairpins that need no end, there is nothing to say.
  EXPECT_THAT(compile("Ap c4 D< d e f D< /").console(), Not(HasSubstr("WARNING")));
  EXPECT_THAT(compile("c4 D< d e f /").console(), Not(HasSubstr("WARNING")));
}

TEST(VoiceLines, WarnOfAMarkThatNoNoteFollows) {
  for (const std::string_view music :
       {"c0 Gc /", "c0 \\mark\\ /", "c0 \"la\" /", "c0 K+0+1 /", "c0 V1 /", "c0 ( /", "c0 { /"}) {
    std::string console;
    scanText(scoreText(music), &console);
    EXPECT_THAT(console,
                HasSubstr("\n\n *********WARNING*********\n\n\n ERROR in line 5, bar 2 No note follows "
                          "this mark in its voice; it is lost\n    v\n"))
        << music;
  }
  // The optimiser runs the layout pass again and again; the warning is said once.
  const std::string optimised = compileText(scoreText("c0 ( /"), {"-o", "song"}).console();
  EXPECT_NE(optimised.find("it is lost"), std::string::npos);
  EXPECT_EQ(optimised.find("it is lost"), optimised.rfind("it is lost"));
  // A left repeat or a clef change before the last "/" is shown at the next block instead; a slur start
  // before a chord note starts at that chord note.
  for (const std::string_view music : {"c2 Rl Cb d /", "c0 Rl /\nc0 /", "c0 Cb /\nc0 /", "c2 ( ze d ) /"}) {
    std::string console;
    scanText(scoreText(music), &console);
    EXPECT_THAT(console, Not(HasSubstr("WARNING"))) << music;
  }
}

TEST(InputEnd, WithoutASlashIsMendedWithAWarning) {
  const Outcome outcome = compile("c4 d e f");
  EXPECT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.console(), HasSubstr(R"(Last non-blank character is "f", not "/,%")"));
  EXPECT_THAT(outcome.console(), HasSubstr("102\n appending <blank>/\n"));
  EXPECT_THAT(outcome.log(), HasSubstr("ASCII code:  102\n"));
}

TEST(InputEnd, InsideABlockLeavesItsBarsOutWithAWarning) {
  const Outcome outcome = compile("c0 /\nd0 /\ne0 /", kTwoStaves);
  EXPECT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.console(),
              HasSubstr("WARNING: The input ends inside a block, whose bars are left out"));
  const Scanned scanned = scan("c0 /\nd0 /\ne0 /", kTwoStaves);
  EXPECT_EQ(countOf(scanned.score.blocks), 1);
  EXPECT_EQ(countOf(scanned.score.tail), 2);
}

}  // namespace
}  // namespace kwt
