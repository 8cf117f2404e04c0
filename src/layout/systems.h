#pragma once

#include <span>
#include <vector>

#include "layout/measure.h"
#include "layout/piece_shape.h"
#include "model/layout.h"
#include "support/console.h"

namespace kwt {

/// A system laid out before, and what laying it out said. Its number, first bar and number of bars decide
/// all of its layout, since what it takes from the systems before it depends only on where it starts.
struct KnownSystem {
  SystemLayout system;
  Transcript said;
};

/// Systems laid out before, by their number.
using KnownSystems = std::vector<std::vector<KnownSystem>>;

/// Lays out each system: its bars, its fixed width, and the spacing law that fills its line, with its
/// values rounded as they are written. The bars of each system are `barsPerSystem`, or else chosen so that
/// the systems up to each forced break come out about equally wide. Stops when a line has no room for its
/// notes. A system found in `known` is taken from there, and says again what it said; the others are added.
std::vector<SystemLayout> layOutSystems(const MeasuredScore& measured, const PieceShape& shape,
                                        std::span<const int> barsPerSystem, Console& console,
                                        KnownSystems* known = nullptr);

}  // namespace kwt
