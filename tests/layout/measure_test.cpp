#include "layout/measure.h"

#include <string>
#include <string_view>

#include "harness.h"

namespace kwt {
namespace {

/// What the first pass shows between its start line and its end line.
std::string firstPassProgress(const Outcome& outcome) {
  constexpr std::string_view kStart = "Starting first KWT pass\n";
  const std::string& console = outcome.console();
  const std::size_t start = console.find(kStart);
  if (start == std::string::npos) return {};
  const std::size_t from = start + kStart.size();
  return console.substr(from, console.find(" Done with first pass", from) - from);
}

TEST(MeasureTest, ProgressShowsEveryBar) {
  EXPECT_EQ(firstPassProgress(compile("c44 d e f | c0 /\ng0 | g0 /")), "\n  Bar 1  Bar 2  Bar 3  Bar 4\n");
}

TEST(MeasureTest, PickupIsBarZero) {
  EXPECT_EQ(firstPassProgress(compile("c4 | c0 /\ng0 /", {.pickup = "1"})), "\n  Bar 0  Bar 1  Bar 2\n");
}

TEST(MeasureTest, MultibarRestShowsTheBarsItStandsFor) {
  const Outcome outcome = compile("c0 | c0 | c0 | c0 /\nrm8 /\ng0 /");
  EXPECT_EQ(firstPassProgress(outcome),
            "\n  Bar 1  Bar 2  Bar 3  Bar 4\n Multibar rest, bars   5-  12\n  Bar 13\n");
  EXPECT_THAT(outcome.log(), HasSubstr("\n Multibar rest, bars   5-  12\n"));
}

TEST(MeasureTest, OptimiseOptionEndsTheProgress) {
  const Outcome outcome = compile("c0 /\nAo c0 /\nc0 /");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.console(), HasSubstr("  Bar 1"));
  EXPECT_THAT(outcome.console(), Not(HasSubstr("Bar 2")));
}

TEST(MeasureTest, BarOfMoreThan600Notes) {
  // Four staves of 151 sixty-fourths each, in lines of 20 notes.
  std::string staff;
  for (int i = 1; i <= 151; ++i) staff += i % 20 == 0 ? "c6\n" : "c6 ";
  const Outcome outcome = compile(staff + "/\n" + staff + "/\n" + staff + "/\n" + staff + "/",
                                  {.clefs = "tttt", .meter = "151 6 0 0"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.console(),
              HasSubstr("  Bar 1  \n Cannot have more than 600 notes per bar, stopping\n"));
}

TEST(MeasureTest, LayoutFailureStopsTheRun) {
  const Outcome outcome = compile("c0 | c0 /", {.systems = 3});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.console(), HasSubstr("\n nsyst,ibarcnt:           3           2\n"
                                           " There are more systems than bars.\n"));
  EXPECT_THAT(outcome.log(), HasSubstr(" nsyst,ibarcnt:    3    2\n There are more systems than bars.\n"));
  EXPECT_EQ(outcome.tex(), "");
}

// Bars of one sixty-fourth, "Aa0" for the bar lines and a key change at each later bar, which takes back
// a skip: a system of them has no elastic space left and cannot be stretched.
TEST(MeasureTest, SystemWithoutElasticSpaceStopsBeforeTheWritingPass) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"song"}, {"-o", "song"}}) {
    const Outcome outcome = compileText(
        scoreText("Aa0 c6 /\nK+0+1 c6 /\nK+0+2 c6 /\nK+0+3 c6 /", {.meter = "1 6 1 6"}), arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.console(), HasSubstr("A system of 4 bars has no elastic space, stopping"));
    EXPECT_THAT(outcome.console(), Not(HasSubstr("Starting second KWT pass")));
  }
}

}  // namespace
}  // namespace kwt
