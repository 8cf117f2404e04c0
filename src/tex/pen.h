#pragma once

#include "support/state.h"
#include "tex/document.h"
#include "tex/output_line.h"
#include "tex/pitch_text.h"

namespace kwt {

/// What the contents of a bar are written with.
struct Pen {
  explicit Pen(TexDocument& target) : document(target), line(target) {}

  Outside<TexDocument> document;
  OutputLine line;
  PitchText pitch;

  bool operator==(const Pen& other) const = default;
};

}  // namespace kwt
