#pragma once

#include "model/note_site.h"

namespace kwt {

/// Under "AK", moves a rest of a two-voice staff clear of the other voice. `printedDuration` selects its
/// sign. Notes, blank rests and rests that have an offset already are left alone.
void placeRestClearOfOtherVoice(const NoteSite& site, int printedDuration);

}  // namespace kwt
