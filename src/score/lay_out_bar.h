#pragma once

#include <optional>
#include <vector>

#include "layout/spacing_law.h"
#include "model/bar_layout.h"
#include "score/automatic_beams.h"
#include "support/console.h"

namespace kwt {

/// How far the merge of a bar's events has come in one voice, and the voice's forced beams.
struct MergeCursor {
  /// The next start of a voice that has no notes left in the bar.
  static constexpr float kFinished = 1000.0F;

  int taken = 0;
  float nextStart = kFinished;
  std::optional<float> tupletStart;
  std::optional<int> tupletBeam;        // the forced beam given to the open tuplet, index in `forcedBeams`
  std::vector<ForcedBeam> forcedBeams;  // the bar's own, from the start of the block
};

/// The working lists of laying out a bar. Each bar fills them afresh; they are kept from one bar to the next
/// so that their memory is reused.
struct BarLayoutRoom {
  std::vector<MergeCursor> cursors;   // for each voice of the bar
  std::vector<int> jumpTargets;       // events at which a resumed beam opens a segment
  std::vector<int> repeats;           // times of the repeat signs inside the bar
  std::vector<SlotMask> forcedSlots;  // of one voice, by beat group: the slots its forced beams take
  std::vector<BeamUnit> units;        // of one voice
};

/// Lays out one bar of a block: its events and segments, the place of every note, and the beam groups: the
/// forced ones, one for each tuplet that has none, and the automatic ones by `beats`. The result goes into
/// `bar`, whose storage is reused, as is that of `room`.
void layOutBar(Block& block, int index, BeatGrouping beats, const SpacingLaw& law, Console& console,
               BarLayout& bar, BarLayoutRoom& room);

/// The middle line of the clef in force on a staff at a time from the start of its block.
Level middleLineAt(const Staff& staff, float timeInBlock);

}  // namespace kwt
