#include "notes/bar_writer.h"

#include "tex/arguments.h"

namespace kwt {

BarWriter::BarWriter(const Settings&, ScoreState&, SlurWriter&, TexDocument& document, Console&)
    : pen_(document) {}

void BarWriter::startBlock(const Block&) {}

BarEnd BarWriter::write(BarLayout& bar, const BarPlace&, const SystemMetrics& system, SystemTotals&) {
  for (const Segment& segment : bar.segments) {
    pen_.line.add("\\pnotes{", fixed(system.law.skips(segment.step, segment.squeeze), 4, 2), '}');
    for (int event = segment.firstEvent; event <= segment.lastEvent; ++event) {
      const NoteSite site{bar, bar.events[event].voice, bar.events[event].note};
      pen_.line.add("\\q", stemLetter(site.stem()),
                    pen_.pitch.afterMacro(site.note().level, site.middleLine()));
    }
    pen_.line.add("\\en");
    pen_.line.flush();
  }
  return {};
}

void BarWriter::finish() {}

}  // namespace kwt
