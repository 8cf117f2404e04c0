#pragma once

#include "model/note_site.h"
#include "notes/arpeggios.h"
#include "support/console.h"
#include "tex/pen.h"

namespace kwt {

/// For the space check: puts the heads of a second on both sides of the stem, and returns how far the chord's
/// accidentals reach to the left, in twentieths of a head.
int measureChord(const NoteSite& site);

/// Finds the place of each accidental of the chord, before anything of it is written.
void placeChordAccidentals(const NoteSite& site, Console& console);

/// Writes the chord notes with their dots, ornaments and accidentals. `duration` selects the heads.
void writeChordNotes(const NoteSite& site, int duration, ArpeggioWriter& arpeggios, Pen& pen);

}  // namespace kwt
