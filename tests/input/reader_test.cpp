/*
 * Checks the reader from single characters up to numbers and error positions. Each test builds its
 * own input, and most step with next() first, because number() starts on the current character
 * while headerNumber() looks for its own start. InputError results are compared with their
 * message, line and column; fatal errors, which give only console lines, go through fatalTextOf.
 */
#include "input/reader.h"

#include "input/input_fixture.h"

namespace kwt {
namespace {

TEST(Reader, EveryLineReadsAsItsTextAndBlanksToColumn128) {
  InputFixture input("ab\ncd");
  Reader& reader = input.reader();
  EXPECT_EQ(reader.next(), 'a');
  EXPECT_EQ(reader.next(), 'b');
  // Columns 3 to 128 were never written in the file, but must still be read as blanks before the
  // next line begins.
  for (int column = 3; column <= kLineWidth; ++column) {
    ASSERT_EQ(reader.next(), ' ') << column;
  }
  EXPECT_EQ(reader.next(), 'c');
  EXPECT_EQ(reader.lineIndex(), 1);
  EXPECT_EQ(reader.column(), 1);
}

TEST(Reader, SymbolEndingInColumn128IsFollowedByABlank) {
  InputFixture input(std::string(kLineWidth, 'x') + "\ny");
  Reader& reader = input.reader();
  for (int column = 1; column <= kLineWidth; ++column) reader.next();
  // The text fills all 128 columns, so this blank is an extra one. Without it "x" and "y" would
  // read as one symbol across the line end.
  EXPECT_EQ(reader.next(), ' ');
  EXPECT_EQ(reader.next(), 'y');
}

TEST(Reader, NonBlanksAreFoundAcrossLinesUpToTheEnd) {
  InputFixture input("  a\n\n   \n    b");
  Reader& reader = input.reader();
  EXPECT_EQ(reader.nextNonBlank(), 'a');
  EXPECT_EQ(reader.nextNonBlank(), 'b');
  // The empty line and the blank line are passed over but keep their places in the store, so "b"
  // is on index 3.
  EXPECT_EQ(reader.lineIndex(), 3);
  EXPECT_EQ(reader.column(), 5);
  EXPECT_EQ(reader.nextNonBlank(), std::nullopt);
}

TEST(Reader, WholeLinesAreTakenUsedUp) {
  InputFixture input("Piano   \nt\n./");
  Reader& reader = input.reader();
  EXPECT_EQ(reader.takeLine(), "Piano");
  EXPECT_EQ(reader.next(), 't');
  // One character of "t" was already read, so takeLine() goes on to the line after it and does not
  // return the rest of the current one.
  EXPECT_EQ(reader.takeLine(), "./");
  EXPECT_EQ(reader.takeLine(), std::nullopt);
}

TEST(Reader, InputEndingInsideASymbolIsAnError) {
  InputFixture input("c4");
  Reader& reader = input.reader();
  reader.next();
  EXPECT_EQ(failureOf([&] {
              while (true) reader.next();
            }),
            (Failure{"Input ends inside this symbol!", 0, 3}));
}

TEST(Reader, NumbersStopOnTheCharacterAfterThem) {
  struct Row {
    std::string_view text;
    float value;
    char after;
    int afterColumn;
  };
  for (const Row& row :
       {Row{".5.x", 0.5F, '.', 3},  // a closing point of a number that opens with one is left
        {"12c", 12.0F, 'c', 3},
        {"3", 3.0F, ' ', 2},
        {"2.25+", 2.25F, '+', 5},
        {"7.d", 7.0F, 'd', 3}}) {
    InputFixture input{std::string(row.text)};
    Reader& reader = input.reader();
    // Puts the reader on the first character of the number, where number() expects it.
    reader.next();
    EXPECT_EQ(reader.number(), row.value) << row.text;
    EXPECT_EQ(reader.current(), row.after) << row.text;
    EXPECT_EQ(reader.column(), row.afterColumn) << row.text;
  }
}

TEST(Reader, MalformedNumbersAreErrorsAtTheirFirstColumn) {
  // The fault may come late, as at the second point of "1.2.3", but the error goes back to column
  // 2, where the number starts. A point without digits is refused, and so is a number of seven
  // digits.
  for (const auto& [text, message] :
       {std::pair{"c1.2.3", "This is not a valid number!"},
        {"c. ", "This is not a valid number!"},
        {"c..", "This is not a valid number!"},
        {"c1234567", "This number is too large!"},
        {"c99999999999999999999999999999999999999999", "This number is too large!"}}) {
    InputFixture input(text);
    Reader& reader = input.reader();
    reader.next();
    reader.next();
    EXPECT_EQ(failureOf([&] { reader.number(); }), (Failure{message, 0, 2})) << text;
  }
}

TEST(Reader, HeaderNumbersRunOverLinesAndMayBeNegative) {
  InputFixture input(" 4\n\n  -2 3.6\n.5");
  Reader& reader = input.reader();
  EXPECT_EQ(reader.headerNumber(), 4.0F);
  EXPECT_EQ(reader.headerNumber(), -2.0F);
  EXPECT_EQ(reader.headerNumber(), 3.6F);
  EXPECT_EQ(reader.headerNumber(), 0.5F);
}

TEST(Reader, HeaderItemsThatAreNoNumbersStopTheRun) {
  InputFixture letter("4 x");
  letter.reader().headerNumber();
  // An item that does not look like a number is a fatal error with no position. The malformed ones
  // below are input errors with a position.
  EXPECT_EQ(fatalTextOf([&] { letter.reader().headerNumber(); }), " Found \"x\" instead of number\n");

  InputFixture ended("4 ");
  ended.reader().headerNumber();
  EXPECT_EQ(fatalTextOf([&] { ended.reader().headerNumber(); }), " Input ends inside the setup data\n");

  // "4.5." is refused here, whereas number() would stop before a second point. Column 3 is where
  // the item starts after "2 ".
  for (const char* text : {"-", "1-2", "--1", "4.5.", "1.2.3"}) {
    InputFixture malformed(std::string("2 ") + text);
    malformed.reader().headerNumber();
    EXPECT_EQ(failureOf([&] { malformed.reader().headerNumber(); }),
              (Failure{"This is not a valid number!", 0, 3}))
        << text;
  }
}

TEST(Reader, PositionsCarryTheColumnAndTheBar) {
  InputFixture input("abc");
  Reader& reader = input.reader();
  reader.setBarNumber(7);
  reader.next();
  reader.next();
  const SourcePosition position = reader.position();
  EXPECT_EQ(position.column, 2);
  EXPECT_EQ(position.bar, 7);
  // A column past the end of the line is brought back to 128.
  EXPECT_EQ(reader.positionAt(kLineWidth + 5).column, kLineWidth);
  // The reader stands on "b" in column 2, and failBefore() reports the column before it.
  EXPECT_EQ(failureOf([&] { reader.failBefore("Too big!"); }), (Failure{"Too big!", 0, 1}));
}

}  // namespace
}  // namespace kwt
