#pragma once

#include <string>
#include <string_view>

#include "support/memory_host.h"

// What every run must leave behind, whatever its input. Shared by the fuzz targets.

namespace kwt {

/// How a score is run.
struct RunChoice {
  bool optimise = false;  // "-o"
  bool midi = false;      // a MIDI command opens the first block
};

/// The score, its choice and what the run left behind.
struct RunResult {
  std::string score;
  RunChoice choice;
  int status = 0;
  MemoryHost host;
};

/// Runs the job "song" on the score in memory.
RunResult runScore(std::string score, RunChoice choice);

/// The first broken property of the run, or nothing.
std::string faultOf(const RunResult& result);

/// Why a MIDI file is malformed, or nothing.
std::string midiFault(std::string_view file);

/// Stops the process with the fault, the score and the console, for the fuzzer to keep the input.
void stopOnFault(const RunResult& result);

}  // namespace kwt
