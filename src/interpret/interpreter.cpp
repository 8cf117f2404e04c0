#include "interpret/interpreter.h"

#include "support/numeric.h"

namespace kwt {

ScoreState initialState(const Score& score) {
  ScoreState state;
  std::span<const Clef> clefs = score.header.clefs;
  for (int id = 0; id < countOf(score.header.instruments); ++id) {
    const int staffCount = score.header.instruments[id].staffCount;
    state.ensemble.addInstrument(id, clefs.first(staffCount));
    clefs = clefs.subspan(staffCount);
  }
  state.key.signature = score.settings.key;
  state.meter = {score.header.meter, score.header.printedMeter};
  return state;
}

Interpreter::Interpreter(const Score&, const Layout&, ScoreState&, TexDocument&, MidiScore&, Console&) {}

Block& Interpreter::interpret(const ScannedBlock& scanned) {
  block_ = {.staves = {{.clefs = {{0, 35}}}}, .voices = {{.number = 1}}, .barLengths = scanned.barLengths};
  Voice& voice = block_.voices[0];
  for (const Symbol& symbol : scanned.symbols) {
    if (const auto* written = std::get_if<NoteSymbol>(&symbol.value)) {
      Note& note = voice.notes.emplace_back();
      note.level = levelOf(written->pitch.letter, 4);
      note.duration = written->duration;
      if (written->endsBar) voice.barEnds.push_back(countOf(voice.notes));
    }
  }
  return block_;
}

void Interpreter::interpretTail(std::span<const Symbol>) {}

}  // namespace kwt
