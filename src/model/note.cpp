/*
 * Finds the outermost heads of a note with its chord.
 */
#include "model/note.h"

#include <algorithm>

namespace kwt {

Level Note::lowestLevel() const {
  // Starts from the main note, so an empty chord gives its own level.
  Level lowest = level;
  for (const ChordNote& head : chord) lowest = std::min(lowest, head.level);
  return lowest;
}

Level Note::highestLevel() const {
  Level highest = level;
  for (const ChordNote& head : chord) highest = std::max(highest, head.level);
  return highest;
}

}  // namespace kwt
