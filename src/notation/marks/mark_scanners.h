#pragma once

#include "notation/scan_context.h"

// The scanners of the marks that stand between notes. Each starts on the symbol's first character and leaves
// the reader on the character that ends it. Inside a tuplet some of them take other options.

namespace kwt {

/// "s", "t", "(", ")", "{", "}".
void scanSlur(ScanContext& context, bool insideTuplet);

/// "o".
void scanOrnament(ScanContext& context, bool insideTuplet);

/// "G".
void scanGraces(ScanContext& context);

/// "D".
void scanDynamic(ScanContext& context);

/// A digit, "#", "-", "n", "x" or "_". Inside a tuplet only the first member may have one.
void scanFigure(ScanContext& context, bool insideTuplet);

/// One to three backslashes.
void scanLiteral(ScanContext& context);

/// A double quote.
void scanLyric(ScanContext& context);

/// "X".
void scanSpace(ScanContext& context);

/// "?".
void scanArpeggio(ScanContext& context, bool insideTuplet);

/// "[" and "]".
void scanBeamStart(ScanContext& context);
void scanBeamEnd(ScanContext& context);

}  // namespace kwt
