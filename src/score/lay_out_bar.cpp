#include "score/lay_out_bar.h"

#include "support/numeric.h"

namespace kwt {

void layOutBar(Block& block, int index, Meter, const SpacingLaw&, Console&, BarLayout& bar) {
  bar = {&block, index, 0, block.barLengths[index], {{&block.voices[0], block.voices[0].notes}}};
  float time = 0;
  for (Note& note : bar.voices[0].notes) {
    note.placed.middleLine = block.staves[0].clefs[0].middleLine;
    bar.events.push_back({0, countOf(bar.events), time, static_cast<float>(note.duration)});
    time += bar.events.back().duration;
  }
  bar.segments.push_back({0, countOf(bar.events) - 1, 0, bar.events[0].duration});
}

}  // namespace kwt
