#pragma once

#include "notation/scan_context.h"

namespace kwt {

/// Reads the note or rest whose letter has just been read, with its options: with its partner when it begins
/// a dotted or comma pair, and with the rest of the group when it leads a tuplet.
void scanNote(ScanContext& context);

/// Reads a "." or "," that begins a symbol, and the partner that it joins to the voice's last note.
void scanJoinedPartner(ScanContext& context);

/// Reads "z" and its chord note. Inside a tuplet it takes fewer options.
void scanChordNote(ScanContext& context, bool insideTuplet);

/// The duration of the current code, with one dot or none. A code that is not a duration stops the run.
int durationOfCurrentCode(const ScanState& state, bool dotted);

}  // namespace kwt
