/*
 * Checks the TeX written for a bass figure, first as isolated text and then in a compiled score.
 * The first two tests pass a Figure through figureText to writeFigure and compare the whole
 * result, from which OneBar has already taken the line ends. The last test is about those line
 * ends, so it compiles a score and searches its raw TeX instead.
 */
#include "markings/figures.h"

#include <gtest/gtest.h>

#include "hand_made_bar.h"
#include "harness.h"

namespace kwt {
namespace {

std::string figureText(const Figure& figure, int figureLine = 0, float noteSkipsBack = 0) {
  OneBar bar;
  writeFigure(figure, figureLine, noteSkipsBack, bar.pen.line);
  return bar.text();
}

TEST(Figures, WriteTheirRowsFromTheTop) {
  struct Row {
    std::string text;
    const char* expected;
  };
  // Rows lie four apart, and an accidental with no digit before it in its row is written one less
  // than that row. After eight digits at 0 to 28, the sharp belongs to row 32 and so comes out at
  // 31. Negative and two-digit rows need braces.
  for (const Row& row : {
           Row{"6", "\\Figu0{6}"},
           {"65", "\\Figu0{6}\\Figu4{5}"},
           {"#6", "\\Figu{-1}{\\fsmsh}\\Figu0{6}"},
           {"6#", "\\Figu0{6}\\Figu3{\\sharpfig}"},
           {"-", "\\Figu{-1}{\\flatfig}"},
           {"n4", "\\Figu{-1}{\\fsmna}\\Figu0{4}"},
           {"6s", "\\Figu0{\\ligfont6}"},
           {"#6s4", "\\Figu{-1}{\\fsmsh}\\Figu0{\\ligfont6}\\Figu4{4}"},
           {"0", "\\Cont0{}"},
           {"02.5", "\\Cont0{2.5}"},
           {"02:5", "\\Cont0{2}\\Figu4{5}"},
           {"025", "\\Cont0{25}"},
           {"_5", "\\Figu4{5}"},
           {"12345678#",
            "\\Figu0{1}\\Figu4{2}\\Figu8{3}\\Figu{12}{4}\\Figu{16}{5}\\Figu{20}{6}\\Figu{24}{7}"
            "\\Figu{28}{8}\\Figu{31}{\\sharpfig}"},
           {"02.5:02.5:02.5", "\\Cont0{2.5}\\Cont4{2.5}\\Cont8{2.5}"},
       }) {
    EXPECT_EQ(figureText({.text = row.text}), row.expected) << row.text;
  }
}

TEST(Figures, TakeTheirLineRaiseDropAndOffset) {
  EXPECT_EQ(figureText({.text = "6"}, 1), "\\Figt0{6}");
  EXPECT_EQ(figureText({.text = "0"}, 1), "\\Cott0{}");
  // The raise is subtracted from every row, so 0 and 4 become -2 and 2.
  EXPECT_EQ(figureText({.text = "65", .raise = 2}), "\\Figu{-2}{6}\\Figu2{5}");
  EXPECT_EQ(figureText({.text = "6", .dropChange = -1}), "\\global\\advance\\figdrop-1\\Figu0{6}");
  EXPECT_EQ(figureText({.text = "6", .dropChange = 2}), "\\global\\advance\\figdrop2\\Figu0{6}");
  EXPECT_EQ(figureText({.text = "6"}, 0, 1.5F), "\\off{-1.50\\noteskip}\\Figu0{6}\\off{1.50\\noteskip}");
  EXPECT_EQ(figureText({.text = "6"}, 0, 0.5F), "\\off{-.50\\noteskip}\\Figu0{6}\\off{.50\\noteskip}");
  // At two decimals this move would be zero, so neither half of the \off pair is written.
  EXPECT_EQ(figureText({.text = "6"}, 0, 0.0001F), "\\Figu0{6}");
  EXPECT_EQ(figureText({.text = "6"}, 0, 100), "\\off{-100.00\\noteskip}\\Figu0{6}\\off{100.00\\noteskip}");
}

// A line end may split the pieces of a figure, and a slashed digit, but not the digit after a small
// accidental.
TEST(Figures, TheDigitAfterASmallAccidentalStaysWhole) {
  const Outcome outcome = compile("c44 #6 d #6 e #6 f #6 /", {.clefs = "b"});
  ASSERT_EQ(outcome.status, 0) << outcome.console();
  EXPECT_THAT(outcome.tex(), Not(HasSubstr("\\Figu0{%\n")));
  EXPECT_THAT(outcome.tex(), HasSubstr("\\Figu{-1}{\\fsmsh}%\n\\Figu0{6}"));
}

}  // namespace
}  // namespace kwt
