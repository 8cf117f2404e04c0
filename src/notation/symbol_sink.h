#pragma once

#include <utility>
#include <vector>

#include "notation/symbol.h"

namespace kwt {

/// Collects the symbols of the block being scanned.
class SymbolSink {
 public:
  /// Sets the position of the symbols added from now on.
  void startSymbol(const SourcePosition& position) { position_ = position; }

  void add(SymbolValue value) { symbols_.push_back({std::move(value), position_}); }

  std::vector<Symbol> take() { return std::exchange(symbols_, {}); }

 private:
  std::vector<Symbol> symbols_;
  SourcePosition position_;
};

}  // namespace kwt
