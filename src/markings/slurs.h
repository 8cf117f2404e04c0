#pragma once

#include <optional>

#include "model/ensemble.h"
#include "model/note_site.h"
#include "tex/pen.h"

namespace kwt {

/// Writes slurs and ties in either style, and numbers those that are open. It lives for a pass.
class SlurWriter {
 public:
  /// The highest up slur that began in this system in the last voice of the top staff and is still open.
  struct HighSlur {
    Level level = 0;
    char id = kUnnamedSlur;
  };

  explicit SlurWriter(SlurStyle style) : style_(style) {}

  /// Writes the slur marks of a note. Returns the level of an up slur at it, which its ornaments must clear.
  std::optional<Level> write(const NoteSite& /*site*/, Pen& /*pen*/) { return std::nullopt; }

  /// Ends the open PostScript slurs at the right edge of a system.
  void endBeforeLineBreak(const Ensemble& /*ensemble*/, TexDocument& /*document*/) {}

  /// Starts them again at the left edge of the next.
  void resumeAfterLineBreak(const Ensemble& /*ensemble*/, TexDocument& /*document*/) {}

  /// Called at each system start, whose bar number may have to clear the slur.
  std::optional<HighSlur> takeHighSlur() { return std::nullopt; }

  SlurStyle style() const { return style_; }

 private:
  SlurStyle style_;
};

}  // namespace kwt
