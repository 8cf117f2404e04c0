#include "score/writing_pass.h"

#include "interpret/interpreter.h"
#include "notes/bar_writer.h"
#include "score/lay_out_bar.h"

namespace kwt {

std::vector<float> writeScore(const Score& score, const Layout& layout, const std::string&,
                              TexDocument& document, MidiScore& midi, Console& console, bool) {
  ScoreState state = initialState(score);
  Interpreter interpreter(score, layout, state, document, midi, console);
  SlurWriter slurs(score.settings.slurStyle);
  BarWriter bars(score.settings, state, slurs, document, console);
  document.lineIn(TexDocument::Section::opening, "\\input musixtex\n\\input kwt");
  document.line("\\startmuflex\\startpiece\\addspace\\afterruleskip%");
  BarLayout bar;
  SystemTotals totals;
  for (const ScannedBlock& scanned : score.blocks) {
    layOutBar(interpreter.interpret(scanned), 0, state.meter.meter, {}, console, bar);
    bars.write(bar, {}, {}, totals);
  }
  document.line("\\Endpiece%\n\\vfill\\eject\\endmuflex\n\\bye");
  return {layout.systems[0].pointsPerSkip};
}

}  // namespace kwt
