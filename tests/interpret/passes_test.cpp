// Each writing pass starts afresh: the optimiser's trial passes and the final one read a score alike.

#include "interpret/interpret_fixture.h"

namespace kwt {
namespace {

TEST(WritingPasses, NothingThatOnePassLeavesOpenReachesTheNext) {
  const Score score = scoreWith("t");
  // The Pass ends with each call, and what its block refers to must not be used after that. The
  // tuple therefore holds copies of the notes and the text. The score is the one thing that both
  // calls share.
  const auto interpretOnce = [&] {
    Pass pass(score);
    const Block& block = pass.block(
        {KeyCommand{.kind = KeyCommand::Kind::transposition, .transposition = 2}, slur('('), note('c', 32, 4),
         DynamicSymbol{.dynamic = {.kind = DynamicKind::crescendo}},
         OptionsCommand{{{.kind = Option::Kind::postScriptSlurs, .slurSettings = {{'+', 'c'}}}}},
         LiteralSymbol{.text = "\\kwtlyr{a}\\", .isLyric = true}, barEnd(note('e', 32)), voiceEnd()});
    return std::tuple{block.voices[0].notes[0], block.voices[0].notes[1], pass.tex()};
  };
  const auto [firstNote, secondNote, firstTex] = interpretOnce();
  const auto [againNote, againSecond, againTex] = interpretOnce();
  // The level is 29 + 2 in both passes. A transposition left over from the first would give 33.
  EXPECT_EQ(againNote.level, 31);
  EXPECT_EQ(againNote.level, firstNote.level);
  EXPECT_TRUE(againNote.slurs[0].isStart);
  // Serial numbers start again at 0 in each pass.
  EXPECT_EQ(againNote.slurs[0].serial, 0);
  // If the first pass's hairpin were still open, this crescendo would end it instead of starting
  // one.
  EXPECT_FALSE(againNote.dynamics[0].endsHairpin);
  EXPECT_EQ(againSecond.literal, secondNote.literal);
  EXPECT_EQ(againTex, firstTex);
}

// The tail is a plain list of symbols with no notes and goes straight to interpretTail. Its
// commands change the same state as those in a block.
TEST(WritingPasses, TheTailsCommandsTakeEffect) {
  const Score score = scoreWith("t");
  Pass pass(score);
  const std::vector<Symbol> tail = {{MeterCommand{.meter = {3, 4}, .printed = {3, 4}}, {}},
                                    {TitleCommand{.line = TitleCommand::Line::title, .text = "Coda"}, {}}};
  pass.interpreter.interpretTail(tail);
  EXPECT_TRUE(pass.state.meter.changePending);
  EXPECT_EQ(pass.state.title.title, "Coda");
}

}  // namespace
}  // namespace kwt
