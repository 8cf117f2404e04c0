#pragma once

#include <variant>

#include "notation/command_symbols.h"
#include "notation/midi_command.h"
#include "notation/music_symbols.h"

namespace kwt {

using SymbolValue = std::variant<
    // Music.
    NoteSymbol, TupletSymbol, JoiningDotSymbol, ChordNoteSymbol, SlurSymbol, OrnamentSymbol,
    EndOrnamentsSymbol, SegnoSymbol, BreathSymbol, GraceSymbol, DynamicSymbol, FigureSymbol, LiteralSymbol,
    SpaceSymbol, ArpeggioSymbol, BeamStartSymbol, BeamEndSymbol, BarCheckSymbol, VoiceEndSymbol,
    TexLineSymbol,
    // Commands.
    MeterCommand, KeyCommand, ClefCommand, BarSignCommand, VoltaCommand, BassRuleCommand, TitleCommand,
    HeadingCommand, LowerTextCommand, PageNumbersCommand, LineBreakCommand, CodaCommand, OptionsCommand,
    MidiCommand>;

/// One checked item of the input.
struct Symbol {
  SymbolValue value;
  SourcePosition position;  // of its first character
};

// Every symbol of the score is kept to the end of the run, and most of them are notes: each byte here costs
// some ten thousand in a large score, in memory that is fresh to the process. The size is set by
// `NoteSymbol`.
static_assert(sizeof(Symbol) <= 104, "a symbol has grown: keep rare and large parts out of the common size");

}  // namespace kwt
