#include "harness.h"

// Bars written from whole scores.

namespace kwt {
namespace {

TEST(WrittenBars, NotesRestsAndAccidentals) {
  expectMusic({
      {"c4 d e f /", "\\pnotes{2.83}\\qu c\\qu d\\qu e\\qu f\\en"},
      {"cs4 d ef f /", "\\pnotes{2.83}\\bigsh c\\qu c\\qu d\\bigfl e\\qu e\\qu f\\en"},
      {"c4d d8 e2 /", "\\pnotes{3.46}\\qup c\\en\\pnotes{2.00}\\cu d\\en\\pnotes{4.00}\\hu e\\en"},
      {"r4+2 c8 d e4 f4 /", "\\pnotes{2.83}\\raise2\\internote\\qp\\en"},
      {"c4T3 d e f /", "\\pnotes{2.83}\\trrrmu{-2}\\qu c\\qu d"},
  });
}

TEST(WrittenBars, BeamsOpenAndClose) {
  expectMusic({
      {"r4 c8 d e4 f4 /", "\\pnotes{2.00}\\ibu1d0\\qb1c\\tbu1\\qb1d\\en"},
      {"[ c8 d ] [ e f ] g4 a /", "\\ibu1d0\\qb1c\\tbu1\\qb1d\\ibu1f0\\qb1e\\tbu1\\qb1f\\en"},
  });
}

TEST(WrittenBars, WholeBarRestsStandInTheMiddle) {
  expectMusic({
      {"r0 /",
       "\\pnotes{5.66}\\en\\def\\value{0}\\def\\atnextbar{\\znotes\\CenterBar{\\pause}{-2}{\\value}\\en}"},
      {"rp /", "\\CenterBar{\\pausc}{-2}{\\value}\\en}"},
  });
}

}  // namespace
}  // namespace kwt
