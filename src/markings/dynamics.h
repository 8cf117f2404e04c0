#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "model/note_site.h"
#include "support/console.h"
#include "tex/pen.h"

namespace kwt {

/// Writes dynamic marks, texts and hairpins, and remembers the open hairpins. It lives for a pass.
class DynamicsWriter {
 public:
  DynamicsWriter(SlurStyle style, int musicSize) : style_(style), musicSize_(musicSize) {}

  /// Writes the dynamics of a note, before the note itself. A PostScript hairpin that ends here fills in the
  /// level of its start and ends the output line. With 24 PostScript hairpins open, a 25th stops the run.
  void write(const NoteSite& site, Pen& pen);

  /// Fills in the start levels of the PostScript hairpins that the piece leaves open, which the scanner has
  /// warned of. A font hairpin left open is drawn to the end of the piece by the macros alone.
  void finish(TexDocument& document);

  bool operator==(const DynamicsWriter& other) const = default;

 private:
  /// A hairpin that has started and not yet ended. Hairpins belong to a voice line of a staff.
  struct OpenHairpin {
    int number = 0;   // in TeX: the voice's number in font style, a free number from 1 in PostScript
    Level level = 0;  // steps above the bottom line where it started, before the user's raise
    int raise = 0;    // the user's, at the start
    std::optional<Placeholder> startLevel;  // PostScript: known only at the end

    bool operator==(const OpenHairpin& other) const = default;
  };
  using VoiceKey = std::pair<int, bool>;  // staff, second voice

  struct Base;
  std::string hairpinHead(const Dynamic& dynamic, const NoteSite& site);

  SlurStyle style_;
  int musicSize_;
  std::map<VoiceKey, OpenHairpin> open_;
};

}  // namespace kwt
