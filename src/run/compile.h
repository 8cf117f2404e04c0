#pragma once

#include <vector>

#include "input/source.h"
#include "run/job.h"
#include "support/console.h"

namespace kwt {

/// Takes a score through both passes, with the optimiser between them if it is asked for. Returns the files
/// to write.
std::vector<OutputFile> compileScore(const Job& job, Source& source, Console& console);

}  // namespace kwt
