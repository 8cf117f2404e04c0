#pragma once

#include "tex/document.h"
#include "tex/output_line.h"
#include "tex/pitch_text.h"

namespace kwt {

/// What the contents of a bar are written with.
struct Pen {
  explicit Pen(TexDocument& target) : document(target), line(target) {}

  TexDocument& document;
  OutputLine line;
  PitchText pitch;
};

}  // namespace kwt
