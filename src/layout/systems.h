#pragma once

#include <array>
#include <map>
#include <span>
#include <vector>

#include "layout/measure.h"
#include "layout/piece_shape.h"
#include "model/layout.h"
#include "support/console.h"

namespace kwt {

/// A system laid out before, and what laying it out said.
struct KnownSystem {
  SystemLayout system;
  Transcript said;
};

/// Systems laid out before, each by its number, first bar and number of bars: these decide all of its
/// layout, since what it takes from the systems before it depends only on where it starts.
using KnownSystems = std::map<std::array<int, 3>, KnownSystem>;

/// Lays out each system: its bars, its fixed width, and the spacing law that fills its line, with its
/// values rounded as they are written. The bars of each system are `barsPerSystem`, or else chosen so that
/// the systems up to each forced break come out about equally wide. Stops when a line has no room for its
/// notes. A system found in `known` is taken from there, and says again what it said; the others are added.
std::vector<SystemLayout> layOutSystems(const MeasuredScore& measured, const PieceShape& shape,
                                        std::span<const int> barsPerSystem, Console& console,
                                        KnownSystems* known = nullptr);

}  // namespace kwt
