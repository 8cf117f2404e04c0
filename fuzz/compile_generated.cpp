// Scores valid by construction, steered by the fuzzer's bytes. The first byte chooses the run: bit 0 the
// optimiser, bit 1 a MIDI command.

#include <cstddef>
#include <cstdint>
#include <span>

#include "output_checks.h"
#include "score_generator.h"

// NOLINTNEXTLINE(readability-identifier-naming): the entry point that libFuzzer calls.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const kwt::RunChoice choice{.optimise = (data[0] & 1) != 0, .midi = (data[0] & 2) != 0};
  kwt::Choices choices(std::span(data + 1, size - 1));
  const kwt::ScoreSize scoreSize{.blocks = 1 + choices.below(6), .barsPerBlock = 1 + choices.below(6)};
  kwt::stopOnFault(kwt::runScore(kwt::generateScore(choices, scoreSize), choice));
  return 0;
}
