/*
 * Checks how command-line arguments become a job: its name, the score to read, the optimise flag
 * and the path of the .tex file. Cases about the resulting values go through jobOf, which calls
 * findJob on a host in memory, and the .tex path is asked of a Job built by hand. Cases that
 * prompt or stop go through runOn, so that the console, the log and the remaining files can be
 * compared as well.
 */
#include "run/job.h"

#include "harness.h"
#include "support/errors.h"

namespace kwt {
namespace {

/// The job that the arguments name, with the given score files present.
Job jobOf(std::vector<std::string> arguments, std::initializer_list<std::string> scores = {"song.kwt"}) {
  // The scores are empty because their presence is what counts here. Host and console end with the
  // call, and the job is returned by value.
  MemoryHost host;
  for (const std::string& score : scores) host.files[score] = "";
  Console console(host);
  return findJob(arguments, host, console);
}

TEST(Job, NameComesFromTheArgumentsWithoutATrailingExtension) {
  struct Row {
    std::vector<std::string> arguments;
    std::string name;
    bool optimise;
  };
  // Sixty characters is more than the 47 columns in which the messages show a path, so this row
  // shows that the name itself is not cut to that width.
  const std::string longName(60, 'n');
  for (const Row& row : {Row{{"song"}, "song", false},
                         {{"song.kwt"}, "song", false},
                         {{"song.KWT  "}, "song", false},
                         {{"-o", "song"}, "song", true},
                         {{"song", "-o", "x"}, "song", false},  // past two, the rest is not read
                         {{"-o", "-o", "song"}, "-o", false},
                         {{"song.kwt.kwt"}, "song.kwt", false},
                         {{"song.kwtx"}, "song.kwtx", false},
                         {{longName}, longName, false}}) {
    // The one file present is named after the expected name, not after the argument. For "song.KWT
    // " that is song.kwt: trailing blanks go first, then one extension in either case, so
    // "song.kwt.kwt" keeps its inner one.
    const Job job = jobOf(row.arguments, {row.name + ".kwt"});
    EXPECT_EQ(job.name, row.name) << row.arguments[0];
    EXPECT_EQ(job.inputPath, row.name + ".kwt") << row.arguments[0];
    EXPECT_EQ(job.optimise, row.optimise) << row.arguments[0];
  }
}

// The small-letter extension is looked for first, even when the argument was typed in capitals,
// and the capitals are taken when that file is absent.
TEST(Job, InputMayHaveTheExtensionInCapitals) {
  EXPECT_EQ(jobOf({"song"}, {"song.KWT"}).inputPath, "song.KWT");
  EXPECT_EQ(jobOf({"song.KWT"}, {"song.KWT", "song.kwt"}).inputPath, "song.kwt");
}

TEST(Job, TexFileGoesIntoTheHeadersFolderUnlessTheNameIsAbsolute) {
  EXPECT_EQ((Job{.name = "song"}).texPath("out/"), "out/song.tex");
  EXPECT_EQ((Job{.name = "scores/song"}).texPath("./"), "./scores/song.tex");
  EXPECT_EQ((Job{.name = "/scores/song"}).texPath("./"), "/scores/song.tex");
}

TEST(Job, NameIsAskedForWhenNoneIsGiven) {
  MemoryHost host;
  host.files["song.kwt"] = "";
  // The answer goes through the same trimming as an argument: the blank and the extension are
  // dropped, and the name becomes song.
  host.answers = {"song.kwt "};
  const Outcome outcome = runOn(host, {});
  EXPECT_THAT(outcome.console(),
              testing::StartsWith(" You could have entered a jobname on the command line,\n"
                                  "       but you may enter one now:\n"
                                  " This is KWT, Version 1.00 , 26 dec 26\n"
                                  " Opening song.kwt   "));
}

TEST(Job, EmptyNameStopsTheRun) {
  const std::string prompt =
      " You could have entered a jobname on the command line,\n       but you may enter one now:\n";
  const std::string refusal = " No was jobname entered. Try again.\n";
  // The first element spells out the pair's type, which the braced ones after it then take on. The
  // prompt is expected for an empty argument list alone; an argument that is empty or blank is
  // refused without asking.
  for (const auto& [arguments, console] : {std::pair{std::vector<std::string>{}, prompt + refusal},
                                           {{""}, refusal},
                                           {{"   "}, refusal},
                                           {{"-o", " "}, refusal}}) {
    MemoryHost host;
    host.files[".kwt"] = "";  // a name is never made up from nothing
    const Outcome outcome = runOn(host, arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.console(), console);
    // The one file is the score put there above, so the run has stopped without writing even a
    // log.
    EXPECT_EQ(outcome.host.files.size(), 1);
  }
}

TEST(Job, SecondOfTwoArgumentsNeedsTheOptionBeforeIt) {
  MemoryHost host;
  host.files["song.kwt"] = "";
  const Outcome outcome = runOn(host, {"-x", "song"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console(), " Illegal option on command line\n");
  EXPECT_EQ(outcome.log(), "");
}

// A lone "-o" is taken as a name, not as the option, so the message asks for "-o.kwt". The path is
// filled with blanks to 47 columns, and the small-letter form is the one shown.
TEST(Job, MissingScoreStopsTheRunBeforeTheLogIsOpened) {
  for (const auto& [arguments, shown] : {std::pair{std::vector<std::string>{"song"}, "song.kwt"},
                                         {{"song.kwt"}, "song.kwt"},
                                         {{"-o"}, "-o.kwt"}}) {
    const Outcome outcome = runOn(MemoryHost(), arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.console(), concat(" Cannot find file ", blankFilled(shown, 47), '\n'));
    EXPECT_TRUE(outcome.host.files.empty());
  }
}

}  // namespace
}  // namespace kwt
