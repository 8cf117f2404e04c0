#include "support/console.h"

#include "harness.h"

namespace kwt {
namespace {

TEST(Console, FreeFormatJoinsTextsAndSetsOffNumbers) {
  EXPECT_EQ(freeFormat("line ", 3, " but", " on"), " line            3  but on");
  EXPECT_EQ(freeFormat(-12, 7), "         -12           7");
  EXPECT_EQ(freeFormat(), "");
}

TEST(Console, ReportHasABlankBeforeItOnTheConsoleOnly) {
  MemoryHost host;
  Console console(host);
  console.report("Opening song.kwt  ").printAndLog().say("nlbuf: ", 12);
  console.flush();
  EXPECT_EQ(host.console, " Opening song.kwt  \n\n nlbuf:           12\n");
  EXPECT_EQ(console.logText(), "Opening song.kwt  \n\n");
}

TEST(Console, QuestionShowsWhatWasSaidAndTheEndOfInputIsAnEmptyAnswer) {
  MemoryHost host;
  host.answers = {"song"};
  Console console(host);
  console.say("Name?");
  EXPECT_EQ(console.ask(), "song");
  EXPECT_EQ(host.console, " Name?\n");
  EXPECT_EQ(console.ask(), "");
}

TEST(Console, ProgressWrapsBeforeColumn80) {
  MemoryHost host;
  Console console(host);
  console.startProgress();
  for (int bar = 1; bar <= 12; ++bar) console.showBar(bar);
  console.flush();
  // Bar 11 ends in column 79 and stays; bar 12 would end in column 87.
  EXPECT_EQ(host.console,
            "\n  Bar 1  Bar 2  Bar 3  Bar 4  Bar 5  Bar 6  Bar 7  Bar 8  Bar 9  Bar 10  Bar 11\n  Bar 12");
  EXPECT_EQ(console.logText(), host.console);
}

}  // namespace
}  // namespace kwt
