#include "layout/measure.h"

#include "layout/spacing_law.h"
#include "notation/scanner.h"

namespace kwt {

MeasuredScore scanAndMeasure(Source& source, Console& console, bool /*verbose*/) {
  MeasuredScore measured;
  measured.score = scanScore(source, console, [&](const ScannedBlock&, const BlockRhythm& rhythm) {
    BarWidth& bar = measured.bars.emplace_back();
    for (const TimedNote& note : rhythm.voices[0].notes)
      bar.skips += naturalSkips(static_cast<float>(note.duration));
  });
  return measured;
}

}  // namespace kwt
