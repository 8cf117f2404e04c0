#pragma once

#include <optional>
#include <vector>

namespace kwt {

/// All that the spacing needs of a note. The fields mean what they do in Note.
struct TimedNote {
  int duration = 0;
  bool doubled = false;
  bool dottedInTuplet = false;
};

struct VoiceRhythm {
  std::vector<TimedNote> notes;
  std::vector<int> barEnds;  // for each bar, the index just past its last note
};

/// What takes room in a bar beside its notes.
struct BarExtras {
  bool meterChange = false;           // "m"
  float userSpace = 0;                // "X2": points
  std::optional<float> minimumSpace;  // "W.5": heads between the closest notes, from this bar's system on
};

/// What the layout pass measures of a block.
struct BlockRhythm {
  std::vector<VoiceRhythm> voices;  // staff by staff, a staff's first voice before its second
  std::vector<BarExtras> bars;

  // Settings as the commands read so far leave them at the block's end, when its bars are measured.
  float barSkip = 1.0F;   // "Aa": skips after each bar line
  bool optimise = false;  // "Ao": from here on no progress is shown
};

}  // namespace kwt
