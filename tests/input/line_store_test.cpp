/*
 * Runs short texts through a fresh InputFixture and checks which lines the store keeps, how each
 * is trimmed and numbered, and how included files nest. The line tests go through numberedLines,
 * so one comparison covers text, order and file line number together.
 */
#include "input/line_store.h"

#include "input/input_fixture.h"

namespace kwt {
namespace {

std::vector<std::string> storedLines(std::string contents) {
  InputFixture input(std::move(contents));
  return numberedLines(input.source().lines);
}

TEST(LineStore, CommentLinesAreCountedButNotKept) {
  // Only a "%" in column 1 drops a line. Ten lines go in and five stay, and "last" keeps number 9
  // because dropped lines still count.
  EXPECT_THAT(storedLines("% a\n%b\n%\nfirst  \n\n    \n  % kept\n%c\nlast\n%d\n"),
              ElementsAre("first : 4", " : 5", " : 6", "  % kept : 7", "last : 9"));
}

TEST(LineStore, LinesEndInEitherWayOrNotAtAll) {
  EXPECT_THAT(storedLines("a\r\nb \r\nc"), ElementsAre("a : 1", "b : 2", "c : 3"));
  EXPECT_THAT(storedLines("a\n"), ElementsAre("a : 1"));
  EXPECT_THAT(storedLines("\n"), ElementsAre(" : 1"));
  EXPECT_THAT(storedLines(""), ElementsAre());
}

TEST(LineStore, LongLineIsCutAndAWarningNamesItIfThatDropsText) {
  const std::string full(kLineWidth, 'x');
  InputFixture input("%" + full + "y\n" + full + "    \n" + full + " yz");
  const LineStore& lines = input.source().lines;
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].text, full);
  EXPECT_EQ(lines[1].text, full);
  EXPECT_EQ(input.shown(), " WARNING: line 3 of song.kwt is cut after column 128\n");
}

TEST(LineStore, KnowsWhichFilesAreBeingRead) {
  InputFixture input("a\nb");
  LineStore& lines = input.source().lines;
  lines.include(1, 0, "outer.kwt", "o\np");
  lines.include(2, 1, "inner.kwt", "i");
  EXPECT_TRUE(lines.isBeingRead("inner.kwt", 2));
  EXPECT_TRUE(lines.isBeingRead("outer.kwt", 2));
  EXPECT_TRUE(lines.isBeingRead("./sub/../outer.kwt", 2));
  EXPECT_TRUE(lines.isBeingRead("song.kwt", 2));
  EXPECT_FALSE(lines.isBeingRead("inner.kwt", 1));
  EXPECT_FALSE(lines.isBeingRead("other.kwt", 2));
}

}  // namespace
}  // namespace kwt
