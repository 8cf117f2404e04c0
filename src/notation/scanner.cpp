#include "notation/scanner.h"

#include "notation/commands/command_scanner.h"

namespace kwt {

Score scanScore(Source& source, Console& console, const BlockHandler& onBlock) {
  Score score;
  Reader& reader = source.reader;
  score.header = readHeader(reader);
  Timing timing(score.header, reader);
  SymbolSink symbols;
  CommandScanner commands(source, console, score, timing, symbols);
  score.settings.hasGlobalInclude = source.includes.insertGlobal();

  BlockRhythm rhythm{{{}}, {{}}};
  while (const std::optional<char> first = reader.nextNonBlank()) {
    symbols.startSymbol(reader.position());
    if (*first >= 'a' && *first <= 'g') {
      NoteSymbol note{.pitch = {*first}, .duration = durationOfCode(digitValue(reader.next())).value()};
      note.endsBar = reader.peek(2) == '/';
      rhythm.voices[0].notes.push_back({note.duration});
      symbols.add(note);
    } else if (*first == '/') {
      symbols.add(VoiceEndSymbol{});
      rhythm.voices[0].barEnds = {static_cast<int>(rhythm.voices[0].notes.size())};
      onBlock(score.blocks.emplace_back(ScannedBlock{symbols.take(), {score.header.barLength}}), rhythm);
    } else if (!commands.scan(*first)) {
      reader.fail("This character is not allowed here!");
    }
  }
  commands.finish();
  score.lineCount = source.lines.size();
  return score;
}

}  // namespace kwt
