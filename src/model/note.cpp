#include "model/note.h"

#include <algorithm>

#include "support/numeric.h"

namespace kwt {

Level Note::lowestLevel() const {
  Level lowest = level;
  for (const ChordNote& head : chord) lowest = std::min(lowest, head.level);
  return lowest;
}

Level Note::highestLevel() const {
  Level highest = level;
  for (const ChordNote& head : chord) highest = std::max(highest, head.level);
  return highest;
}

bool Note::isDotted() const {
  const bool sharesItsTime = inTuplet && (duration == 0 || !tuplet);
  return !sharesItsTime && !isPowerOfTwo(duration);
}

bool Note::hasOrnament(OrnamentKind kind) const {
  return std::any_of(ornaments.begin(), ornaments.end(),
                     [kind](const Ornament& ornament) { return ornament.kind == kind; });
}

GraceGroup* Note::graceBefore() {
  for (GraceGroup& group : graces) {
    if (group.kind == GraceKind::before) return &group;
  }
  return nullptr;
}

GraceGroup* Note::graceAfter() {
  for (GraceGroup& group : graces) {
    if (group.kind != GraceKind::before) return &group;
  }
  return nullptr;
}

}  // namespace kwt
