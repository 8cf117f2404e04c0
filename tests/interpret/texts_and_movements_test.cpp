// What titles, headings, page numbers, line breaks and movements leave for the writers, and the lines that
// they write at once.

#include <memory>

#include "interpret/interpret_fixture.h"

namespace kwt {
namespace {

// The height is set afresh by each title command: a title raised by 8 gives kTextHeight + 8, and a
// composer line without a raise brings it back to kTextHeight. The texts of earlier lines stay.
TEST(TitleCommands, EachTitleCommandAsksForTheBlockAtTheHeightThatTheLastOneGives) {
  const Score score = scoreWith("t");
  Pass pass(score);
  using Line = TitleCommand::Line;
  pass.block({TitleCommand{.line = Line::title, .raise = 8, .text = "Sonata"}});
  EXPECT_TRUE(pass.state.title.pending);
  EXPECT_EQ(pass.state.title.height, kTextHeight + 8);
  pass.block({TitleCommand{.line = Line::composer, .text = "Anon."}});
  EXPECT_EQ(pass.state.title.height, kTextHeight);
  EXPECT_EQ(pass.state.title.title, "Sonata");
  pass.block({TitleCommand{.line = Line::instrument, .text = " Flute"}});
  // The two commands before had set the request, so this line also withdraws one that is already
  // pending.
  EXPECT_FALSE(pass.state.title.pending);  // an instrument line that begins with a blank asks for none
}

// The commands leave their texts and the raise in the state, where they can be read after the
// block has been interpreted.
TEST(TitleCommands, HeadingsAndLowerTextsWaitForTheNextBar) {
  const Score score = scoreWith("t");
  Pass pass(score);
  pass.block({HeadingCommand{.raise = -3, .text = "Allegro"}, LowerTextCommand{.text = "dolce"}});
  EXPECT_EQ(pass.state.texts.heading, "Allegro");
  EXPECT_EQ(pass.state.texts.headingRaise, -3);
  EXPECT_EQ(pass.state.texts.lower, "dolce");
}

TEST(PageNumberLine, TheDefinitionCarriesThePageTheSideAndTheRunningHeader) {
  const Score score = scoreWith("t");
  struct Row {
    std::vector<SymbolValue> commands;
    std::string line;
  };
  using Numbers = PageNumbersCommand;
  // The digits after \toppageno are the page and the side, 0 or 1. A TeX macro takes one token as
  // an argument, so page 12 needs braces where page 3 does not. The header is empty unless it is
  // asked for; it comes from the instrument line or from the new text, and 70 characters are cut
  // to 60.
  const std::vector<Row> rows = {
      {{Numbers{}}, "\\def\\atnextline{\\toppageno10{}}%"},
      {{Numbers{.firstPage = 3, .otherSide = true}}, "\\def\\atnextline{\\toppageno31{}}%"},
      {{Numbers{.firstPage = 12, .otherSide = true}}, "\\def\\atnextline{\\toppageno{12}1{}}%"},
      {{TitleCommand{.line = TitleCommand::Line::instrument, .text = "Violin"}, Numbers{.showsHeader = true}},
       "\\def\\atnextline{\\toppageno10{Violin}}%"},
      {{Numbers{.showsHeader = true, .newHeader = std::string(70, 'x')}},
       "\\def\\atnextline{\\toppageno10{" + std::string(60, 'x') + "}}%"},
      // A text given keeps its blanks; the kept text, used again, loses the trailing ones.
      {{Numbers{.showsHeader = true, .newHeader = "abc  "}, Numbers{.showsHeader = true}},
       "\\def\\atnextline{\\toppageno10{abc  }}%\n\\def\\atnextline{\\toppageno10{abc}}%"},
  };
  for (const Row& row : rows) {
    // A fresh Pass for each row keeps a header text stored by one row out of the next.
    Pass pass(score);
    ScannedBlock scanned;
    for (const SymbolValue& value : row.commands) scanned.symbols.push_back({value, {}});
    // The commands come without notes, so they are interpreted as a tail.
    pass.interpreter.interpretTail(scanned.symbols);
    EXPECT_EQ(pass.tex(), row.line + '\n');
  }
}

// Both commands set the one phase of the box, so the coda's request takes the place of the short
// system's. Neither writes TeX at this point.
TEST(LineBreakCommands, ShortSystemsAndCodasAreAskedFor) {
  const Score score = scoreWith("t");
  Pass pass(score);
  pass.block({LineBreakCommand{.system = 5, .shortWidth = 0.7F}});
  EXPECT_EQ(pass.state.box.phase, BoxState::Phase::shortRequested);
  EXPECT_FLOAT_EQ(pass.state.box.shortWidth, 0.7F);
  pass.block({CodaCommand{.width = 0.6F, .hidesBarNumber = true}});
  EXPECT_EQ(pass.state.box.phase, BoxState::Phase::codaRequested);
  EXPECT_TRUE(pass.state.box.hideCodaNumber);
  EXPECT_EQ(pass.tex(), "");
}

// The gap and the indent wait in the state, but the name lines are written at once, one for each
// instrument. Without showsNames they are written empty, which clears the names from before.
TEST(MovementCommands, AMovementWaitsForTheNextSystemAndClearsOrWritesTheNames) {
  const Score score = scoreWith("tt");
  Pass pass(score);
  pass.block({LineBreakCommand{.system = 5,
                               .movement = std::make_shared<const MovementCommand>(MovementCommand{
                                   .gap = 3, .indent = 0.15F, .continuesBarNumbers = true})}});
  // The fields below are read through the optional, so the test must end here if it is empty.
  ASSERT_TRUE(pass.state.movement.pending.has_value());
  EXPECT_EQ(pass.state.movement.pending->gap, 3);
  EXPECT_EQ(pass.state.movement.pending->indent, 0.15F);
  EXPECT_TRUE(pass.state.movement.continuesBarNumbers);
  EXPECT_EQ(pass.tex(), "\\setname1{}%\n\\setname2{}%\n");

  // A second Pass keeps the cleared names out of the text that is compared.
  Pass named(score);
  named.block({LineBreakCommand{
      .system = 5,
      .movement = std::make_shared<const MovementCommand>(MovementCommand{.showsNames = true})}});
  EXPECT_EQ(named.tex(), "\\setname1{Instrument 1}%\n\\setname2{Instrument 2}%\n");
}

TEST(MovementCommands, ANewInstrumentListSetsUpItsStavesAtOnce) {
  // Instrument 1 has two staves, instruments 2 and 3 one each; the movement keeps 1 and 3.
  const Score score = scoreWith("tbtt", {2, 1, 1});
  Pass pass(score);
  // The instruments are indices from 0 into the score's list, while the clefs are given per staff:
  // two for instrument 0 and one for instrument 2.
  const auto movement = std::make_shared<const MovementCommand>(
      MovementCommand{.showsNames = true,
                      .instruments = std::vector<int>{0, 2},
                      .clefs = {Clef::treble, Clef::bass, Clef::treble}});
  const Block& block =
      pass.block({LineBreakCommand{.system = 2, .movement = movement}, barEnd(note('c', 64, 4)), voiceEnd(),
                  barEnd(note('c', 64, 3)), voiceEnd(), barEnd(note('c', 64, 4)), voiceEnd()});
  // TeX numbers the kept instruments afresh, so the score's third becomes 2 but keeps its name.
  // \setclef gets one digit per staff, which needs braces when there are two.
  EXPECT_EQ(pass.tex(),
            "\\setstaffs12%\n\\setclef1{06}%\n\\setsize1\\normalvalue%\n"
            "\\setstaffs21%\n\\setclef20%\n\\setsize2\\normalvalue%\n"
            "\\setname1{Instrument 1}%\n\\setname2{Instrument 3}%\n");
  ASSERT_EQ(block.staves.size(), 3U);
  EXPECT_EQ(block.staves[1].clefs[0].middleLine, kBassMiddleLine);
  // The staff still points to the instrument by its index in the score, 2, not by its new place.
  EXPECT_EQ(block.staves[2].instrument, 2);
  // From the bottom staff up, "|" goes to the second staff of the same instrument and "&" to the
  // next instrument.
  EXPECT_EQ(pass.state.ensemble.separatorsUpTo(2), "|&");
}

// The rule is switched when the number of staves changes between one and several, ahead of the
// lines that set up the instruments.
TEST(MovementCommands, GoingFromOneStaffToSeveralOrBackSwitchesTheStartRule) {
  const Score score = scoreWith("tt");
  Pass pass(score);
  const auto toInstruments = [](std::vector<int> instruments, std::vector<Clef> clefs) {
    return LineBreakCommand{.movement = std::make_shared<const MovementCommand>(MovementCommand{
                                .instruments = std::move(instruments), .clefs = std::move(clefs)})};
  };
  pass.block({toInstruments({1}, {Clef::alto})});
  // The 13 characters are \nostartrule and its line end, so this checks that the switch is the
  // first thing written.
  EXPECT_EQ(pass.tex().substr(0, 13), "\\nostartrule\n");
  Pass back(score);
  back.block({toInstruments({1}, {Clef::alto})});
  back.block({toInstruments({0, 1}, {Clef::treble, Clef::bass})});
  // The text of both blocks is kept, so the line is searched for. The leading backslash keeps the
  // search from matching inside \nostartrule.
  EXPECT_NE(back.tex().find("\\startrule\n\\setstaffs11%"), std::string::npos);
}

}  // namespace
}  // namespace kwt
