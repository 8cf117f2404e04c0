// Any bytes as a score. The first byte chooses the run: bit 0 the optimiser, bit 1 a MIDI command.

#include <cstddef>
#include <cstdint>
#include <string>

#include "output_checks.h"

// NOLINTNEXTLINE(readability-identifier-naming): the entry point that libFuzzer calls.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const kwt::RunChoice choice{.optimise = (data[0] & 1) != 0, .midi = (data[0] & 2) != 0};
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libFuzzer hands over bytes.
  std::string score(reinterpret_cast<const char*>(data + 1), size - 1);
  kwt::stopOnFault(kwt::runScore(std::move(score), choice));
  return 0;
}
