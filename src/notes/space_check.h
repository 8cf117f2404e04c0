#pragma once

#include <array>
#include <vector>

#include "model/bar_layout.h"
#include "notation/header.h"
#include "notes/system_state.h"
#include "tex/output_line.h"

namespace kwt {

/// Before each segment is written, finds the notes whose accidentals, graces, clefs, flags, dots, shifted
/// heads, arpeggios or user spaces need more room than the spacing law gives them, and asks TeX for it. It
/// also decides which accidentals have room for their large form. It lives for a bar.
class SpaceCheck {
 public:
  SpaceCheck(BarLayout& bar, const SystemMetrics& system, SystemTotals& totals);

  /// Checks the events of one segment. `clefsAtStart`: the segment begins with clef changes.
  void check(int segment, bool clefsAtStart);

  /// Plants, in front of a note of `voice` at `time`, one placeholder for each request of its segment that
  /// the voice has reached.
  void placeAsks(int voice, float time, float segmentStart, OutputLine& line);

  /// Whether the bar has asked for room anywhere; most bars have not.
  bool asksForRoom() const { return !requests_.empty(); }

  /// Points that the clef change of a staff needs before it, as the last check found them.
  float clefSpace(int staff) const { return clefSpace_[staff]; }

 private:
  /// Room wanted before the notes at one time of the bar.
  struct Request {
    float time = 0;
    float points = 0;
    float skips = 0;       // the elastic space that it replaces
    float userPoints = 0;  // of `points`, the user's own space, which stays whatever else is asked
  };

  struct NoteNeeds;

  void checkEvent(int segment, int event, bool clefsAtStart);
  NoteNeeds needsOf(int segment, int event, bool clefsAtStart) const;
  float availableSkips(int segment, int event, const NoteNeeds& needs) const;
  float skipsSincePrevious(int segment, int event) const;
  void ask(float time, float points, float skips);
  void askUserSpace(float time, float points);
  void moveLaterNotes(int segment);

  BarLayout& bar_;
  const SystemMetrics& system_;
  SystemTotals& totals_;
  std::vector<Request> requests_;               // in time order, at most one at a time
  std::array<int, kMostVoices> nextRequest_{};  // of each voice
  std::array<float, kMostVoices> clefSpace_{};  // of each staff; a score has no more staves than voices
  float repeatTime_ = -1;                       // of a mid-bar repeat in the segment being checked
  float keyTime_ = -1;                          // of a key change there
};

}  // namespace kwt
