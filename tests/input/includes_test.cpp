/*
 * Checks that a file named after "AR" is inserted behind the line that names it, and that errors
 * and line numbers still refer to the file that a line came from. The first tests read through
 * `InputFixture`, whose `readMusic` gives the characters met, so "acdb" shows the order of
 * reading. Files are looked up under their own name and then in the folder that KWTMODDIR gives.
 * The last tests run whole scores, to see that the compiler treats included music as if it were
 * typed in place.
 */
#include "input/includes.h"

#include <map>

#include "input/input_fixture.h"

namespace kwt {
namespace {

TEST(Includes, NamedFileIsReadRightAfterTheLineThatNamesIt) {
  InputFixture input("a\nARdefs.kwt   \nb");
  // The mixed line ends, the empty line and the comment must leave no trace in the music. Blanks
  // after the name in the "AR" line are not part of it.
  input.host.files["defs.kwt"] = "c\r\n\n%note\nd";
  EXPECT_EQ(input.readMusic(), "acdb");
  EXPECT_EQ(input.shown(),
            "\n Opening normal include file defs.kwt\n Adding include data\n c\n  \n %note\n d\n"
            " Closing defs.kwt\n");
  EXPECT_EQ(
      input.console.logText(),
      "\nOpening normal include file defs.kwt\nAdding include data\nc\n \n%note\nd\nClosing defs.kwt\n");

  // The comment line is kept, so that the lines after it keep their numbers in the file.
  EXPECT_THAT(numberedLines(input.source().lines),
              ElementsAre("a : 1", "ARdefs.kwt : 2", "c : 1", " : 2", "%note : 3", "d : 4", "b : 3"));
}

TEST(Includes, NestedFilesKeepTheirOwnLineNumbers) {
  InputFixture input("ARouter.kwt\nb");
  input.host.files["outer.kwt"] = "o\nARinner.kwt\np";
  input.host.files["inner.kwt"] = "% inner\ni";
  EXPECT_EQ(input.readMusic(), "oipb");

  EXPECT_THAT(numberedLines(input.source().lines), ElementsAre("ARouter.kwt : 1", "o : 1", "ARinner.kwt : 2",
                                                               "% inner : 1", "i : 2", "p : 3", "b : 2"));
}

TEST(Includes, NameRunsToTheEndOfTheLineHoweverLong) {
  // The name is 111 characters long, and 113 with the "AR" before it.
  const std::string name = "folder/" + std::string(100, 'n') + ".kwt";
  InputFixture input("AR" + name + "\nb");
  input.host.files[name] = "c";
  EXPECT_EQ(input.readMusic(), "cb");
}

TEST(Includes, MissingFileIsLookedForInTheModuleFolder) {
  InputFixture input("ARdefs.kwt");
  // The blanks at the end of the variable must go, or the path would not match the file below.
  input.host.environment["KWTMODDIR"] = "mods/  ";
  input.host.files["mods/defs.kwt"] = "c";
  EXPECT_EQ(input.readMusic(), "c");
  EXPECT_THAT(input.shown(), HasSubstr("\n Could not find defs.kwt, checking further.\n"
                                       " Opening normal include file mods/defs.kwt\n"));
}

// Both ways to fail: no folder is set, or the folder lacks the file too. The notice of the first
// failed lookup is on the console by then, while the last message comes with the fatal error.
TEST(Includes, FileFoundNowhereStopsTheRun) {
  InputFixture unset("ARdefs.kwt");
  const std::string unsetText = fatalTextOf([&] { unset.readMusic(); });
  EXPECT_THAT(unset.shown(), HasSubstr(" Could not find defs.kwt, checking further.\n"));
  EXPECT_EQ(unsetText, " No other directory defined by KWTMODDIR, stopping\n");

  InputFixture absent("ARdefs.kwt");
  absent.host.environment["KWTMODDIR"] = "mods/";
  EXPECT_EQ(fatalTextOf([&] { absent.readMusic(); }), " Could not find mods/defs.kwt, stopping.\n");
}

TEST(Includes, FileThatIncludesItselfIsAnError) {
  InputFixture direct("ARsong.kwt");
  EXPECT_EQ(failureOf([&] { direct.readMusic(); }), (Failure{"A file cannot include itself!", 0, 2}));

  InputFixture indirect("a\nARouter.kwt");
  indirect.host.files["outer.kwt"] = "ARinner.kwt";
  indirect.host.files["inner.kwt"] = "i\nARouter.kwt";
  // The failure counts lines from 0 through all that was inserted, so the second "ARouter.kwt" is
  // 4, after "a", the first "ARouter.kwt", "ARinner.kwt" and "i". Column 2 is the "R".
  EXPECT_EQ(failureOf([&] { indirect.readMusic(); }), (Failure{"A file cannot include itself!", 4, 2}));

  InputFixture twice("ARdefs.kwt\nARdefs.kwt");  // one after the other is no loop
  twice.host.files["defs.kwt"] = "d";
  EXPECT_EQ(twice.readMusic(), "dd");
}

TEST(Includes, FileMustFitTheStore) {
  InputFixture input("ARdefs.kwt");
  // With the line that names it, the file would make 9601 lines, more than the store takes.
  input.host.files["defs.kwt"] = std::string(9600, '\n');
  EXPECT_EQ(fatalTextOf([&] { input.readMusic(); }), " Too many lines in input file\n");
}

TEST(Includes, FileInARecordedMacroIsPlayedWithIt) {
  InputFixture input("MR1 ARdefs.kwt\nM MP1 b");
  input.host.files["defs.kwt"] = "c";
  // The first "c" is read while the macro is recorded, the second when it is played.
  EXPECT_EQ(input.readMusic(), "ccb");
  EXPECT_EQ(input.source().lines.size(), 3);  // inserted once

  // "MS" saves the text without reading it, so "AR" is first met during play and is refused there.
  // Column 3 counts from the blank after "MS1".
  InputFixture saved("MS1 ARdefs.kwt\nM MP1");
  saved.host.files["defs.kwt"] = "c";
  EXPECT_EQ(failureOf([&] { saved.readMusic(); }),
            (Failure{"Cannot include a file from a saved macro!", 0, 3}));
}

TEST(Includes, GlobalFileComesFromTheModuleFolder) {
  InputFixture unset("a");
  EXPECT_FALSE(unset.source().includes.insertGlobal());
  EXPECT_EQ(unset.shown(), "");

  InputFixture found("path\nb");
  found.host.environment["KWTMODDIR"] = "mods";  // names are joined as they are
  // No separator is put between the folder and "kwt.mod", so a folder without a final slash gives
  // this name.
  found.host.files["modskwt.mod"] = "m\n";
  // The insertion goes behind the line taken last. With "path" taken first, the module's "m" comes
  // before "b".
  found.reader().takeLine();
  EXPECT_TRUE(found.source().includes.insertGlobal());
  EXPECT_EQ(found.readMusic(), "mb");
  EXPECT_EQ(found.shown(),
            " Opening global include file modskwt.mod\n Adding include data\n m\n Closing modskwt.mod\n");

  InputFixture empty("a");
  empty.host.environment["KWTMODDIR"] = "mods/";
  empty.host.files["mods/kwt.mod"] = "";
  // A file that exists but is empty counts as nothing inserted.
  EXPECT_FALSE(empty.source().includes.insertGlobal());
}

/// A score of the music, with the files that it includes.
Outcome compileWithIncludes(std::string_view music, std::map<std::string, std::string> files) {
  MemoryHost host;
  // This replaces the whole map, so the song has to be added after it.
  host.files = std::move(files);
  host.files["song.kwt"] = scoreText(music);
  return runOn(std::move(host));
}

TEST(Includes, IncludedMusicIsWrittenAsIfItStoodThere) {
  const Outcome included =
      compileWithIncludes("c44 d e f |\nARdefs.kwt\ng0 /", {{"defs.kwt", "% the second bar\nc4 d e f |"}});
  const Outcome written = compile("c44 d e f |\nc4 d e f |\ng0 /");
  EXPECT_EQ(included.status, 0) << included.console();
  // Equal TeX shows that neither the "AR" line nor the comment in the file leaves anything in the
  // output.
  EXPECT_EQ(included.tex(), written.tex());
}

TEST(Includes, ErrorsAreShownWithTheLineNumberOfTheirOwnFile) {
  const std::string_view music = "c44 d e f |\nARouter.kwt\ng0 /";
  const Outcome inner =
      compileWithIncludes(music, {{"outer.kwt", "ARinner.kwt"}, {"inner.kwt", "%\nc4 d e f |\n  q"}});
  EXPECT_EQ(inner.status, 1);
  EXPECT_THAT(inner.console(), HasSubstr("\n ERROR in include file named above, description given below\n"));
  EXPECT_EQ(inner.error(), "line 3, bar 0, column 3: This character is not allowed here");
  EXPECT_EQ(inner.file("kwtaerr.dat"), "     3\n");

  // The error comes after the inner file has ended, so it must have the outer file's own number,
  // 4, without the two inner lines.
  const Outcome outer =
      compileWithIncludes(music, {{"outer.kwt", "ARinner.kwt\n\n\nq"}, {"inner.kwt", "%\nc4 d e f |"}});
  EXPECT_EQ(outer.error(), "line 4, bar 0, column 1: This character is not allowed here");

  const Outcome after = compileWithIncludes("c44 d e f |\nARdefs.kwt\nq", {{"defs.kwt", "c4 d e f |\n"}});
  EXPECT_EQ(after.error(), "line 7, bar 3, column 1: This character is not allowed here");
}

TEST(Includes, MissingFileStopsTheRun) {
  const Outcome outcome = compileWithIncludes("c44 d e f |\nARdefs.kwt\ng0 /", {});
  EXPECT_EQ(outcome.status, 1);
  // Matching the end of the console shows that the run prints nothing more after it stops.
  EXPECT_THAT(outcome.console(), testing::EndsWith("\n Could not find defs.kwt, checking further.\n"
                                                   " No other directory defined by KWTMODDIR, stopping\n"));
}

}  // namespace
}  // namespace kwt
