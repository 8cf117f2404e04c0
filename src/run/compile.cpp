/*
 * Turns a source into the texts of the output files, in memory; the caller saves them.
 * compileScore scans and measures the score, plans a first layout, then takes one of two endings.
 * The normal one writes the score once and returns the MIDI files with the .tex text, while the
 * optimised one first trades that layout for a more even one and returns the .tex text alone.
 */
#include "run/compile.h"

#include "layout/measure.h"
#include "layout/plan.h"
#include "midi/midi_score.h"
#include "run/optimiser.h"
#include "score/writing_pass.h"

namespace kwt {
namespace {

/// Some programs that write scores end them with a spare "  /" after the last "/".
bool endsWithSpareSlash(const LineStore& lines) {
  // With fewer than two lines `last` is 0 or less, so the test stops before it indexes the line
  // before. "c4 /" followed by "  /" matches; "/" without the two blanks does not.
  const int last = lines.size() - 1;
  return last > 0 && lines[last].text == "  /" && lines[last - 1].text.ends_with('/');
}

/// On a single staff that slash makes a block without bars, which would swallow the piece's closing bar sign.
void dropSpareSlash(Score& score, Console& console) {
  console.printAndLog(freeFormat(R"(Removing last line of "<blank><blank>/")"));
  // A tail that already holds symbols, or a last block that has bars, leaves the score as it is.
  if (!score.tail.empty() || !score.blocks.back().barLengths.empty()) return;
  // The symbols must be moved out before the block that owns them is popped.
  score.tail = std::move(score.blocks.back().symbols);
  score.tail.pop_back();
  score.blocks.pop_back();
}

std::vector<OutputFile> writeNormally(const Job& job, const Score& score, const Layout& layout,
                                      MidiScore& midi, Console& console) {
  console.print().say("Starting second KWT pass").print().log("Starting second KWT pass");
  TexDocument document(true);
  writeScore(score, layout, job.name, document, midi, console, true);

  const std::string texPath = job.texPath(score.header.outputPath);
  console.printAndLog().report("Writing " + texPath);
  console.say("Done with second KWT pass.").log(" Done with second KWT pass.  Now run TeX");

  // Asked for after writeScore, which is handed `midi` during the writing.
  std::vector<OutputFile> files = midi.files(job.name);
  files.push_back({texPath, document.text()});
  return files;
}

std::vector<OutputFile> writeOptimised(const Job& job, const MeasuredScore& measured, const Layout& first,
                                       Console& console) {
  const Layout layout = optimiseLayout(measured, first, console);
  TexDocument document(true);
  // writeScore needs a MidiScore here too, but its files are not collected.
  MidiScore midi(measured.score, console, false);
  writeScore(measured.score, layout, job.name, document, midi, console, false);
  return {{job.texPath(measured.score.header.outputPath), document.text()}};
}

}  // namespace

std::vector<OutputFile> compileScore(const Job& job, Source& source, Console& console) {
  if (job.optimise) {
    console.report("Starting an iteration");
  } else {
    console.print().printAndLog(" Starting first KWT pass");
  }
  MeasuredScore measured = scanAndMeasure(source, console, !job.optimise);
  const Layout layout = planLayout(measured, {}, console);
  // The score's own settings are known only after the scan, so a score can still ask for the
  // optimiser here when the command line did not.
  if (job.optimise || measured.score.settings.optimise) return writeOptimised(job, measured, layout, console);

  console.printAndLog().printAndLog(" Done with first pass").printAndLog();
  // The MIDI set-up refuses what it cannot map before the writing pass starts.
  MidiScore midi(measured.score, console, true);
  console.log(freeFormat("nlbuf: ", measured.score.lineCount));
  if (endsWithSpareSlash(source.lines)) dropSpareSlash(measured.score, console);
  return writeNormally(job, measured.score, layout, midi, console);
}

}  // namespace kwt
