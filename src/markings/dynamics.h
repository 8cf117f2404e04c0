#pragma once

#include "model/note_site.h"
#include "support/console.h"
#include "tex/pen.h"

namespace kwt {

/// Writes dynamic marks, texts and hairpins, and remembers the open hairpins. It lives for a pass.
class DynamicsWriter {
 public:
  DynamicsWriter(SlurStyle /*style*/, int /*musicSize*/) {}

  void write(const NoteSite& /*site*/, Pen& /*pen*/) {}

  /// Settles the hairpins that the piece leaves open, with a warning.
  void finish(TexDocument& /*document*/, Console& /*console*/) {}
};

}  // namespace kwt
