#include "notation/commands/command_scanner.h"

namespace kwt {

CommandScanner::CommandScanner(Source&, Console&, Score& score, Timing&, SymbolSink&) {
  score.settings.pageCount = score.header.pageCount;
  score.settings.systemCount = score.header.systemCount;
  score.settings.musicSize = score.header.musicSize;
  score.settings.key = score.header.key;
  score.settings.instrumentSizes.resize(score.header.instruments.size());
}

Clef scanClef(Reader& reader) {
  const std::optional<Clef> clef = clefOf(reader.next());
  if (!clef) reader.fail("Must have t,s,m,a,n,r,b,f or 0-8 after C!");
  return *clef;
}

}  // namespace kwt
