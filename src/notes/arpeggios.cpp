/*
 * Matches two arpeggio ends that sound at the same time and writes one sign spanning both. The
 * first end is only stored, so an end without a partner writes nothing.
 */
#include "notes/arpeggios.h"

#include <algorithm>
#include <cstdlib>

#include "support/number_format.h"
#include "support/numeric.h"
#include "support/text.h"
#include "tex/arguments.h"

namespace kwt {

void ArpeggioWriter::addEnd(const NoteSite& site, Level level, OutputLine& line) {
  const Note& note = site.note();
  const float time = note.placed.time;
  const int staff = site.voice().staff;
  const Level height = level - site.middleLine();
  const auto first = std::find_if(ends_.begin(), ends_.end(), [&](const FirstEnd& end) {
    return !end.written && nearlyEqual(end.time, time);
  });
  if (first == ends_.end()) {
    const std::optional<float> shift = note.arpeggio ? note.arpeggio->leftShift : std::nullopt;
    ends_.push_back({time, staff, height, shift});
    return;
  }
  first->written = true;

  // The first end's height as seen from this staff: one staff lower is two steps per staff space lower.
  const int otherStaff = staff == first->staff ? 0 : -nearest(2 * staffDistance_);
  // With a staff distance of 10, a first end at height 4 is seen from the other staff at 4 - 20 =
  // -16. If the second is at -2, the sign covers 15 steps, both ends included: `\arpeggio` with
  // length 8. An even 14 would give `\raisearp` with 7.
  const Level seen = first->height + otherStaff;
  const Level bottom = std::min(seen, height) + kMiddleLineHeight - 1;
  const int steps = std::abs(height - seen) + 1;
  std::string text;
  if (first->leftShift) text = concat("\\loffset{", fixed(*first->leftShift, 3, 1), "}{");
  append(text, steps % 2 == 1 ? "\\arpeggio" : "\\raisearp", argument(bottom), argument((steps + 1) / 2));
  if (first->leftShift) text += '}';
  line.add(text);
}

}  // namespace kwt
