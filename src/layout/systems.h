#pragma once

#include <span>
#include <vector>

#include "layout/measure.h"
#include "layout/piece_shape.h"
#include "model/layout.h"
#include "support/console.h"

namespace kwt {

/// Lays out each system: its bars, its fixed width, and the spacing law that fills its line. The bars of
/// each system are `barsPerSystem`, or else chosen so that the systems up to each forced break come out
/// about equally wide. Stops when a line has no room for its notes.
std::vector<SystemLayout> layOutSystems(const MeasuredScore& measured, const PieceShape& shape,
                                        std::span<const int> barsPerSystem, Console& console);

}  // namespace kwt
