/*
 * Checks macro commands at two levels. The first tests drive the macro scanner through
 * InputFixture::readMusic, which returns the characters that would reach the music scanner, blanks
 * left out. The last two compile whole scores, to show that played text gives the same TeX as
 * written text and that errors carry the right position.
 */
#include "input/macros.h"

#include "input/input_fixture.h"

namespace kwt {
namespace {

std::string musicOf(std::string text) {
  InputFixture input(std::move(text));
  return input.readMusic();
}

TEST(Macros, RecordedTextIsReadWhereItStandsAndAgainWhereItIsPlayed) {
  for (const auto& [text, music] : {
           // Recording does not hold the text back: "c d" is read at once, then "e", then "c d"
           // again for MP1, then "f".
           std::pair{"MR1 c d M e MP1 f", "cdecdf"},
           {"MR1 a\nb M\nMP1 c", "ababc"},
           {"MR20 a M MP20 MP20", "aaa"},
           {"MR1 a M MR1 b M MP1", "abb"},             // recording again replaces the text
           {R"(MR1 a \M\ b M MP1)", R"(a\M\ba\M\b)"},  // an "M" in inline TeX does not close it
       }) {
    EXPECT_EQ(musicOf(text), music) << text;
  }
}

TEST(Macros, SavedTextIsSkippedUntilItIsPlayed) {
  // Saved text may span lines. "e" comes out first, because "c" and "d" are read only when MP2
  // plays them.
  EXPECT_EQ(musicOf("MS2 c\nd\nM e\nMP2 f"), "ecdf");
  EXPECT_EQ(musicOf("a MS1 b M MP1 MP1 c"), "abbc");
}

TEST(Macros, MalformedCommandsAreErrorsAtTheirColumn) {
  struct Row {
    std::string_view text;
    Failure failure;
  };
  const std::string_view notRecorded = "Cannot play a macro that has not been recorded!";
  const std::string_view notTerminated = "Improper macro termination!";
  // In each Failure the line is an index from 0 and the column counts from 1. The column is that
  // of the character that broke the rule: in "MR1 a Mb" the "b" after the closing "M" stands in
  // column 8.
  for (const Row& row : {
           Row{"MP3 ", {std::string(notRecorded), 0, 3}},
           {"MP25 ", {std::string(notRecorded), 0, 4}},
           {"MR21 ", {"Macro number not in range 1-20!", 0, 4}},
           {"MR1x", {"Macro number must be followed by a blank!", 0, 4}},
           {"MQ", {R"(Illegal character after "M" (macro)!)", 0, 2}},
           {"MR a M", {R"(Must input number after "MR","MP", or "MS"!)", 0, 3}},
           {"MP0 ", {R"(Must input number after "MR","MP", or "MS"!)", 0, 3}},
           {"MR1 a Mb", {std::string(notTerminated), 0, 8}},
           {"MR1 a\nb Mc", {std::string(notTerminated), 1, 4}},  // found as the line is fetched
           {"MR1 a MP1 ", {std::string(notTerminated), 0, 8}},   // any "M" closes a recording
           {"MS1 a\nb", {R"("MS" without its closing "M"!)", 0, 4}},
       }) {
    InputFixture input{std::string(row.text)};
    EXPECT_EQ(failureOf([&] { input.readMusic(); }), row.failure) << row.text;
  }
}

TEST(Macros, SavingOutsideTheFirstVoiceIsOnlyAWarning) {
  InputFixture input("MS1 a M b MP1");
  // The text is saved in spite of the warning: "b" is read first, then MP1 plays "a".
  EXPECT_EQ(input.readMusic(false), "ba");
  EXPECT_THAT(input.shown(),
              HasSubstr("\n\n *********WARNING*********\n\n\n"
                        R"( ERROR in line 1, bar 0 "MS..." only put in parts by voxsplit if in voice #1)"
                        "\n  v\n MS1 a M b MP1"));
  EXPECT_EQ(input.source().display.lineNumberFile().contents, "     1\n");
}

TEST(Macros, PlayedMusicIsWrittenAsIfItStoodThere) {
  // Bar 2 plays macro 1 and bar 3 plays macro 2, whose text runs over a line end. The replayed
  // "c44" names its octave, yet matches the plain "c4" that follows "f" in the written score.
  const Outcome played = compile("MR1 c44 d e f M | MS2 e4 d\n c2 M MP1 | MP2 | g0 /");
  const Outcome written = compile("c44 d e f | c4 d e f | e4 d c2 | g0 /");
  EXPECT_EQ(played.status, 0) << played.console();
  EXPECT_EQ(played.tex(), written.tex());
}

TEST(Macros, ErrorsStopTheRunAtTheMarkedColumn) {
  expectFailures({
      {"c44 d e f | MQ g0 /", R"(line 5, bar 2, column 14: Illegal character after "M" (macro))"},
      {"c44 d e f | MP3 g0 /", "line 5, bar 2, column 15: Cannot play a macro that has not been recorded"},
      {"MR1 c44 d e f Mx g0 /", "line 5, bar 1, column 16: Improper macro termination"},
      {"c44 d e f | MS1 g0 /", R"(line 5, bar 2, column 16: "MS" without its closing "M")"},
  });
}

}  // namespace
}  // namespace kwt
