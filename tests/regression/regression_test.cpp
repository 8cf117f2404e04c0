// Scores that once crashed kwt or made it write something wrong, each run as the fuzz targets run a score
// and held to what every run must leave behind: status 1 with a message, or status 0 with a sound .tex and
// .mid.

#include "harness.h"
#include "output_checks.h"
#include "support/text.h"

namespace kwt {
namespace {

using namespace std::string_literals;

/// The first lines of a score: one treble staff, then `music`.
std::string withHeader(std::string_view header, std::string_view music) {
  // The empty line stands where the instrument's name goes, `t` is the clef line, and `./` is the
  // folder for the .tex file, which is why the loop below looks for "./song.tex". `music` gets a
  // line end of its own, so a score that breaks off inside a symbol still ends with a newline.
  return concat(header, "\n\nt\n./\n", music, '\n');
}

// The ninth and tenth numbers are the page count and the system count, here one page with one
// system. Rows that need other counts spell out the header themselves.
constexpr std::string_view kOnePage = "1 1 4 4 4 4 0 0 1 1 20 0";
constexpr std::string_view kTwoPagesFourSystems = "1 1 4 4 4 4 0 0 2 4 20 0";

// Rows are filled by position, so the order of the fields matters. `score` owns its text because
// rows build it with withHeader or from literals with raw bytes, while the views point at string
// literals that outlive the table.
struct Row {
  std::string_view fault;  // what went wrong once
  std::string score;
  RunChoice choice;
  int status = 0;
  std::string_view shown;  // in the console when the run fails, in the .tex when it succeeds
};

/// Refused by the layout pass, which shows the faulty line.
constexpr std::string_view kMarkedLine = " ERROR in line ";

const RunChoice kNormal{};
const RunChoice kOptimisedWithMidi{.optimise = true, .midi = true};

TEST(Regression, ScoresThatOnceFailedNowStopWithAMessageOrWriteSoundFiles) {
  // The fuzzed scores keep their bytes as found. The suffix `s` on the first keeps the text after
  // its zero byte, which a conversion from a plain literal would cut off. Literals are split after
  // an escape such as \xff because the letters a to f that follow would be read as more hex
  // digits. For the page number, 2222222222 is above 2147483647, the largest 32-bit int, so the
  // row expects a refusal with status 1.
  const std::vector<Row> rows = {
      {"a division by zero for a system without elastic space, as fuzzing found it",
       "% \n1 1 4 3 4 4 0 0 2 3 20 0\nMeleeeeeeeeeeeecL20\0ue ody\nt\n./\nc86 cr4 Aa0 | Rlr aeeeeeeeed"s,
       kOptimisedWithMidi, 1, kMarkedLine},
      {"the same, made small", withHeader("1 1 4 3 4 4 0 0 2 3 20 0", "c8 r4 Aa0 | ad /"), kNormal, 1,
       kMarkedLine},
      {"the same, reached without a note that passes a bar line",
       withHeader("1 1 1 6 1 6 0 0 1 1 20 0", "Aa0 c6 /\nK+0+1 c6 /\nK+0+2 c6 /\nK+0+3 c6 /"),
       kOptimisedWithMidi, 1, "A system of 4 bars has no elastic space, stopping"},
      {"a division by zero in the slope of a beam (fuzzing)",
       "% T\xd1wizm 20\xf1\n1 1 1 3 4 4 0 0 3 3 20 0\n"
       "Mele\xff"
       "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeceeeeeeec2x3 d eMS1  eec2x3 d e eeec2x3 d e eeeaeeec2x3 d e "
       "eeeaeeeeeeeeeeeeeee0eeeeeeeeceeeeMele\xff"
       "eeeeeeeeeeE o\xa6"
       "dy\nt\n./\n"
       "c86 cr4  g+ g | aeeeeeeeef4eeeeeeaeeeeeeeeeeeeeeeeeeeeeeedeeeeeeeceeeeeeec2x3 d e eeec2x3 d e "
       "eeeaeeeeeeeeeeeeeee0eeeeeeee fa a [um3+2  1\n",
       kNormal, 1, kMarkedLine},
      {"a short system that ends its page closed twice, two braces too many (fuzzing)",
       withHeader(kTwoPagesFourSystems, "Av c4 d e f /\nL2S.6 g4 a b c /\nc4 d e f /\nc4 d e f /"), kNormal,
       0, "\\endpiece}}\\advance\\barno1\n"},
      {"the piece end closing a short system's box that never opened, two braces too many",
       withHeader("1 1 4 4 4 4 0 0 2 3 20 0", "Av c4 d e f /\nL2S.6 g4 a b c /\nK+0+1 c4 d e f /"), kNormal,
       0, "\\Endpiece%"},
      {"a coda closing the box of a short system whose line had ended, two braces too many",
       withHeader("1 1 4 4 4 4 0 0 1 3 20 0", "c4 d e f /\nL2S.6 g4 a b c /\nL3 c4 d e f /\nLC.5 g4 a b c /"),
       kNormal, 0, "\\hbox to\\hsize{\\hfill\\vbox{\\hsize=.50\\hsize%"},
      {"an integer overflow in a page number (fuzzing)", withHeader(kOnePage, "Pll2222222222 c0 /"), kNormal,
       1, "This number is too large"},
      {"a division by zero for a page break on the first page",
       withHeader(kTwoPagesFourSystems, "c4 d e f /\nL2P1 c4 d e f /\nc4 d e f /\nc4 d e f /"), kNormal, 1,
       "Forced page break numbers must increase"},
      {"a line break past the last system", withHeader(kOnePage, "L3 c4 d e f /"), kNormal, 1,
       "Forced line break at line num > nsyst"},
      {"a forced line break that leaves a system without a bar",
       withHeader("1 1 4 4 4 4 0 0 1 3 20 0", "c4 d e f /\nL3 c4 d e f /\nc4 d e f /"), kNormal, 1,
       "Forced line break leaves a system without a bar"},
      {"no bar at all, with bars per system in place of a page count",
       withHeader("1 1 4 4 4 4 0 0 0 4 20 0", "/"), kOptimisedWithMidi, 1, "There are no bars in the input."},
      {"octave signs past the MIDI range", withHeader(kOnePage, "c4 d e f++++++ /"), kOptimisedWithMidi, 1,
       "Octave signs take this pitch out of the playable range"},
      {"a number too large for the header's field",
       withHeader("1 1 4 4 4 4 0 0 1 1 99999999 0", "c4 d e f /"), kNormal, 1, "This number is too large"},
      {"the input ending inside a literal", withHeader(kOnePage, "c4 d e f \\lit"), kNormal, 1,
       "Input ends inside this symbol"},
      {"a score that includes itself", withHeader(kOnePage, "ARsong.kwt\nc4 d e f /"), kNormal, 1,
       "A file cannot include itself"},
      {"a saved macro that never closes", withHeader(kOnePage, "c4 d e f /\nMS1 c4"), kNormal, 1,
       R"("MS" without its closing "M")"},
      {"a header that ends early", "1 1 4 4\n", kNormal, 1, "Input ends inside the setup data"},
      {"\"Rz\" just before a block's end refused in the writing pass",
       withHeader(kOnePage, "c4 d e f Rz /\nc4 d e f /"), kOptimisedWithMidi, 0, "\\setzalaligne"},
  };
  for (const Row& row : rows) {
    const RunResult result = runScore(row.score, row.choice);
    EXPECT_EQ(result.status, row.status) << row.fault << '\n' << result.host.console;
    // This holds for runs with status 1 as well as status 0, so a row cannot pass on its status
    // alone while the run leaves something broken behind. An empty string means that nothing was
    // found.
    EXPECT_EQ(faultOf(result), "") << row.fault;
    const auto tex = result.host.files.find("./song.tex");
    // The branches mix strings with a literal, so the expression makes a new string, and binding
    // it to the reference keeps it alive for the rest of the loop body. A successful run without a
    // .tex gives "" here; no row expects an empty text, so the check below then fails and the end
    // iterator is never followed.
    const std::string& shown = row.status != 0                  ? result.host.console
                               : tex != result.host.files.end() ? tex->second
                                                                : "";
    EXPECT_THAT(shown, HasSubstr(std::string(row.shown))) << row.fault;
  }
}

}  // namespace
}  // namespace kwt
