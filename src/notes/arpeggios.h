#pragma once

#include <vector>

#include "model/note_site.h"
#include "tex/output_line.h"

namespace kwt {

/// Pairs the ends of arpeggios by their time, and writes the sign at the second. It lives for a bar.
class ArpeggioWriter {
 public:
  explicit ArpeggioWriter(float staffDistance) : staffDistance_(staffDistance) {}

  /// One end, on the head at `level` of the note or its chord.
  void addEnd(const NoteSite& site, Level level, OutputLine& line);

 private:
  /// An end that waits for its partner.
  struct FirstEnd {
    float time = 0;
    int staff = 0;
    Level height = 0;  // steps above the middle line of its staff
    std::optional<float> leftShift;
    bool written = false;
  };

  float staffDistance_;  // staff spaces from one staff to the next
  std::vector<FirstEnd> ends_;
};

}  // namespace kwt
