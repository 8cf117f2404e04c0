/*
 * Checks how an input error is shown: the heading with line and bar, the two markers, the excerpt
 * of the line, and the line number kept for a file. Most tests put a "z" where the error should
 * arise, let `displayOfError` read up to it, and compare what reached the console. Long lines,
 * include files and played macros are covered because each changes which text or number is shown.
 */
#include "input/error_display.h"

#include "input/input_fixture.h"

namespace kwt {
namespace {

/// Reads the music up to its "z", and returns the console with the display of that error.
std::string displayOfError(InputFixture& input) {
  // The fixture only throws; showing the error is done here. If nothing is thrown, the result
  // holds no display and the comparison in the test fails.
  try {
    input.readMusic();
  } catch (const InputError& error) {
    input.source().display.show(error.position, error.message);
  }
  return input.shown();
}

/// The line as the display shows it: after a blank, in 78 columns.
std::string shownLine(std::string_view text) {
  return ' ' + blankFilled(text, 78);
}

TEST(ErrorDisplay, MarksTheColumnAndGivesTheLineOfTheFile) {
  std::string text = "% one\n%two\n";
  for (int line = 3; line < 10; ++line) text += "line\n";
  InputFixture input(text + "abcdzfgh  ");
  Reader& reader = input.reader();
  reader.setBarNumber(3);
  EXPECT_EQ(input.source().display.lineNumberFile().contents, "     0\n");

  EXPECT_EQ(displayOfError(input),
            "\n\n ERROR in line 10, bar 3 No z here\n     v\n" + shownLine("abcdzfgh") + "\n     ^\n");
  EXPECT_EQ(input.console.logText(),
            "\n ERROR in line 10, bar 3 No z here\n     v\n" + shownLine("abcdzfgh") + "\n     ^\n");
  const OutputFile lineNumber = input.source().display.lineNumberFile();
  EXPECT_EQ(lineNumber.path, "kwtaerr.dat");
  EXPECT_EQ(lineNumber.contents, "    10\n");
}

TEST(ErrorDisplay, ColumnsPast78AreShownFromColumn55) {
  std::string line;
  for (int column = 1; column <= kLineWidth; ++column)
    line += static_cast<char>('a' + column % 25);  // no "z"
  // 78 is the last column shown in place. Column 79 moves to 29: four characters of "... " and
  // then the 25th character from column 55 on. Column 128 lands on 78.
  for (const int column : {78, 79, 100, 128}) {
    InputFixture input(line.substr(0, column - 1) + 'z' + line.substr(column));
    const std::string shown = displayOfError(input);
    const bool moved = column > 78;
    const int marker = moved ? column - 50 : column;
    const std::string excerpt = moved ? "... " + input.contents.substr(54) : input.contents.substr(0, 78);
    EXPECT_THAT(shown, HasSubstr(concat('\n', std::string(marker, ' '), "v\n ", excerpt, '\n',
                                        std::string(marker, ' '), "^\n")))
        << column;
    // Checks the arithmetic of the test itself, so that the expected markers do point at the "z".
    EXPECT_EQ(excerpt[marker - 1], 'z') << column;
  }
}

TEST(ErrorDisplay, MessageEndsAtItsFirstExclamationMark) {
  InputFixture input("c");
  input.reader().next();
  input.source().display.show(input.reader().position(), R"(Illegal character after "M" (macro)! More!)");
  // The line end is a literal of its own because a raw string would keep the backslash. It proves
  // that nothing follows the cut.
  EXPECT_THAT(input.shown(), HasSubstr(R"( ERROR in line 1, bar 0 Illegal character after "M" (macro))"
                                       "\n"));
}

TEST(ErrorDisplay, LinesOfIncludeFilesAreNumberedInTheirFile) {
  InputFixture included("a\nARdefs.kwt\nb");
  included.host.files["defs.kwt"] = "c\n% comment\n  z";
  included.reader().setBarNumber(4);
  EXPECT_THAT(
      displayOfError(included),
      HasSubstr("\n Closing defs.kwt\n\n ERROR in include file named above, description given below\n\n"
                " ERROR in line 3, bar 0 No z here\n   v\n" +
                shownLine("  z")));
  EXPECT_THAT(
      included.console.logText(),
      HasSubstr("\nERROR in include file named above, description given below\n\n ERROR in line 3, bar 0"));

  InputFixture after("a\nARdefs.kwt\n\nz");
  after.host.files["defs.kwt"] = "c\nd\ne\nf\ng";
  after.reader().setBarNumber(4);
  EXPECT_THAT(displayOfError(after), HasSubstr("\n\n ERROR in line 4, bar 4 No z here\n v\n z"));
}

TEST(ErrorDisplay, ErrorInPlayedTextShowsThatTextUnderTheNumberOfItsMPLine) {
  InputFixture input("MS1 a z M\n% comment\nb MP1");
  EXPECT_THAT(displayOfError(input),
              HasSubstr("\n ERROR in line 3, bar 0 No z here\n    v\n" + shownLine(" a z M") + "\n    ^\n"));
}

}  // namespace
}  // namespace kwt
