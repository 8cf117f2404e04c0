#pragma once

#include "notation/scan_context.h"

namespace kwt {

/// Reads the rest of a tuplet whose lead note has been read up to its "x": the count and its options, then
/// the other notes with the marks between them. `lead` holds the total duration of the group.
void scanTuplet(ScanContext& context, NoteSymbol& lead);

}  // namespace kwt
