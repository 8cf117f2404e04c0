#pragma once

#include "model/note_site.h"
#include "tex/output_line.h"

namespace kwt {

/// Pairs the ends of arpeggios by their time, and writes the sign at the second. It lives for a bar.
class ArpeggioWriter {
 public:
  explicit ArpeggioWriter(float /*staffDistance*/) {}

  /// One end, on the head at `level` of the note or its chord.
  void addEnd(const NoteSite& /*site*/, Level /*level*/, OutputLine& /*line*/) {}
};

}  // namespace kwt
