#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Scores that are valid by construction, mixing the symbols and options of the notation. The fuzzer steers
// the choices with its bytes; the benchmark with a fixed seed.

namespace kwt {

/// Where the choices come from: the bytes while they last, then a pseudo-random sequence that they seeded.
class Choices {
 public:
  explicit Choices(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  explicit Choices(std::uint64_t seed) : state_(seed) {}

  /// A number from 0 to `count` - 1.
  int below(int count);
  bool chance(int percent) { return below(100) < percent; }

  template <class Table>
  const auto& among(const Table& table) {
    return table[below(static_cast<int>(std::size(table)))];
  }

 private:
  std::uint64_t next();

  std::span<const std::uint8_t> bytes_;
  std::size_t used_ = 0;
  std::uint64_t state_ = 0;
};

struct ScoreSize {
  int blocks = 4;
  int barsPerBlock = 4;  // at most; the last bars of a block may be fewer
  int maxStaves = 4;
  bool everySymbol = true;  // markings, commands and options beside the notes
  bool exact = false;       // every block as large as the size allows: the most staves and bars
};

std::string generateScore(Choices& choices, const ScoreSize& size);

}  // namespace kwt
