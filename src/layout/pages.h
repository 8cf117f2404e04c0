#pragma once

#include <vector>

#include "layout/piece_shape.h"
#include "model/layout.h"
#include "notation/score.h"

namespace kwt {

/// Shares the systems among the pages and spreads each page's free height over its glue and between its
/// staves. Stops when a page has no room for its staves.
std::vector<PageLayout> layOutPages(const Score& score, const PieceShape& shape);

}  // namespace kwt
