// The letters of "A" that the writing pass carries out.

#include "interpret/interpret_fixture.h"

namespace kwt {
namespace {

using Kind = Option::Kind;

// Wraps the options in one command, which keeps their order; several tests here depend on that
// order.
OptionsCommand options(std::vector<Option> items) {
  return {std::move(items)};
}

TEST(OptionLetters, AccidentalSpaceFollowsTheOrderOfTheLetters) {
  const Score score = scoreWith("t");
  struct Row {
    std::vector<Kind> letters;
    float accidentalSpace;
    float bigAccidentalSpace;
  };
  // The rows fit these rules: the letter for big accidentals copies the big space as it stands at
  // that moment into the accidental space, and the letter for small ones sets the big space to
  // 1000000. Small before big therefore changes both values, while big before small leaves the
  // first at 0.9.
  const std::vector<Row> rows = {
      {{Kind::bigAccidentals}, 0.9F, 0.9F},
      {{Kind::smallAccidentals, Kind::bigAccidentals}, 1000000.0F, 1000000.0F},
      {{Kind::bigAccidentals, Kind::smallAccidentals}, 0.9F, 1000000.0F},
  };
  for (const Row& row : rows) {
    // Each row needs its own Pass, because the style and the TeX written would otherwise carry
    // over from the row before.
    Pass pass(score);
    std::vector<Option> items;
    for (const Kind kind : row.letters) items.push_back({.kind = kind});
    const Block& block = pass.block({options(items), barEnd(note('c', 64, 4)), voiceEnd()});
    EXPECT_FLOAT_EQ(block.style.accidentalSpace, row.accidentalSpace);
    EXPECT_FLOAT_EQ(block.style.bigAccidentalSpace, row.bigAccidentalSpace);
    // The letter for small accidentals adds no line, so all three rows write the same text.
    EXPECT_EQ(pass.tex(), "\\bigaccid%\n");
  }
}

TEST(OptionLetters, StaffFactorsSizesFillAndPageEndSpace) {
  const Score score = scoreWith("ttt");
  Pass pass(score);
  const std::vector<Option> first = {
      {.kind = Kind::nextStaffFactor, .number = 1.3F},
      {.kind = Kind::staffFactor, .number = 1.2F},
      {.kind = Kind::instrumentSizes,
       .sizes = {InstrumentSize::small, InstrumentSize::tiny, InstrumentSize::normal}},
      {.kind = Kind::toggleFill},
      {.kind = Kind::pageEndSpace, .number = 2, .secondNumber = -1.5F}};
  const Block& block =
      pass.block({options(first), barEnd(note('c', 64, 4)), voiceEnd(), barEnd(note('c', 64, 4)), voiceEnd(),
                  barEnd(note('c', 64, 4)), voiceEnd()});
  // A factor for the next page is dropped in the first block, while the plain staff factor beside
  // it takes effect.
  EXPECT_FALSE(
      pass.state.page.nextStaffFactor.has_value());  // the first page takes its factor from the layout
  EXPECT_FLOAT_EQ(pass.state.page.staffFactor, 1.2F);
  EXPECT_FLOAT_EQ(block.staves[0].sizeFactor, 0.8F);
  EXPECT_FLOAT_EQ(block.staves[1].sizeFactor, 0.64F);
  EXPECT_FLOAT_EQ(block.staves[2].sizeFactor, 1.0F);
  EXPECT_FALSE(pass.state.page.mayFill);
  // An assertion that ends the test is needed here, since the next line reads through the
  // optional.
  ASSERT_TRUE(pass.state.page.extraSpace.has_value());
  EXPECT_FLOAT_EQ(pass.state.page.extraSpace->after, -1.5F);

  pass.block({options({{.kind = Kind::nextStaffFactor, .number = 1.3F}})});
  // The same option given after the first block is kept.
  EXPECT_EQ(pass.state.page.nextStaffFactor, 1.3F);
}

// The separators lead up to the top staff. With instruments of one and two staves, "&" passes to
// the second instrument and "|" to its second staff. A single staff needs none.
TEST(OptionLetters, EqualSystemsWriteTheirLinesWithTheStaffSeparators) {
  const std::string spacing = "\\global\\parskip 0pt plus 12\\Interligne minus 99\\Interligne%\n";
  Score three = scoreWith("ttt", {1, 2});
  Pass pass(three);
  pass.block({options({{.kind = Kind::equalSystems}})});
  EXPECT_EQ(pass.tex(), spacing + "\\def\\upstrut{\\znotes&|\\zcharnote{\\upamt}{~}\\en}%\n");
  EXPECT_TRUE(pass.state.page.equalSystems);

  const Score one = scoreWith("t");
  Pass single(one);
  single.block({options({{.kind = Kind::equalSystems}})});
  EXPECT_EQ(single.tex(), spacing + "\\def\\upstrut{\\znotes\\zcharnote{\\upamt}{~}\\en}%\n");
}

// The first command writes the line of defaults once, and the second command does not repeat it.
// After it, each s or t setting writes a line of its own, and the two h settings give one
// \halfties. The c and l settings write nothing: they change state that is read later.
TEST(OptionLetters, PostScriptSettingsWriteTheirLinesAndTheCurvatureStaysInItsRange) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Option first{
      .kind = Kind::postScriptSlurs,
      .slurSettings = {{'+', 's'}, {'-', 't'}, {'+', 'c'}, {'+', 'c'}, {'+', 'c'}, {'+', 'c'}, {' ', 'l'}}};
  const Option second{.kind = Kind::postScriptSlurs, .slurSettings = {{'+', 'h'}, {' ', 'h'}}};
  pass.block({options({first}), options({second})});
  EXPECT_EQ(pass.tex(), "\\Nosluradjust\\Notieadjust\\nohalfties\n\\Sluradjust\n\\Notieadjust\n\\halfties\n");
  EXPECT_TRUE(pass.state.page.splitSlurs);
  EXPECT_TRUE(pass.state.page.slurHeader);
  pass.console.flush();
  // Four raises go past the top of the range. The curvature is reset with a warning, and the run
  // goes on.
  EXPECT_EQ(pass.host.console, " WARNING!\n Default slur curvature advanced past HH, resetting\n");
}

TEST(OptionLetters, RelativeAccidentalsAndKeyboardRests) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const Block& block =
      pass.block({options({{.kind = Kind::relativeAccidentals}, {.kind = Kind::keyboardRests}}),
                  barEnd(note('c', 64, 4)), voiceEnd()});
  EXPECT_EQ(pass.tex(), "\\relativeaccid%\n");
  EXPECT_TRUE(block.style.restsAvoidVoice);
  const Block& next =
      pass.block({options({{.kind = Kind::keyboardRests}}), barEnd(note('c', 64)), voiceEnd()});
  // The letter is a toggle whose state lasts from block to block, so giving it again turns it off.
  EXPECT_FALSE(next.style.restsAvoidVoice);
}

}  // namespace
}  // namespace kwt
