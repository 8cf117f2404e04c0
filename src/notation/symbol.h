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

}  // namespace kwt
