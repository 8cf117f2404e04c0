#pragma once

#include <variant>

#include "notation/command_symbols.h"
#include "notation/midi_command.h"
#include "notation/music_symbols.h"

namespace kwt {

using SymbolValue = std::variant<
    // Music.
    NoteSymbol, TupletSymbol, JoiningDotSymbol, ChordNoteSymbol, SlurSymbol, OrnamentSymbol,
    EndOrnamentsSymbol, SegnoSymbol, Breath, GraceSymbol, Dynamic, FigureSymbol, LiteralSymbol, SpaceSymbol,
    Arpeggio, BeamStartSymbol, BeamEndSymbol, BarCheckSymbol, VoiceEndSymbol,
    // Commands.
    MeterCommand, ClefCommand, BarSignCommand, MidiCommand>;

/// One checked item of the input.
struct Symbol {
  SymbolValue value;
  SourcePosition position;  // of its first character
};

}  // namespace kwt
