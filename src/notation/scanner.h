#pragma once

#include <functional>

#include "input/source.h"
#include "notation/rhythm.h"
#include "notation/score.h"

namespace kwt {

/// Called for each complete block, before the next one is read. The rhythm lives only for the call: its lists
/// are reused for the blocks after it.
using BlockHandler = std::function<void(const ScannedBlock&, const BlockRhythm&)>;

/// Reads and checks the whole input: the header, the global include file and the music.
Score scanScore(Source& source, Console& console, const BlockHandler& onBlock);

}  // namespace kwt
