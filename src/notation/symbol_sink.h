#pragma once

#include <iterator>
#include <utility>
#include <vector>

#include "notation/symbol.h"

namespace kwt {

/// Collects the symbols of the block being scanned.
class SymbolSink {
 public:
  /// Sets the position of the symbols added from now on.
  void startSymbol(const SourcePosition& position) { position_ = position; }

  const SourcePosition& position() const { return position_; }

  /// The symbol's value is made right inside it, which is then moved into the list once.
  template <class Value>
  void add(Value&& value) {
    symbols_.push_back({SymbolValue(std::forward<Value>(value)), position_});
  }

  /// The note or rest added last. A note has been added.
  NoteSymbol& lastNote() {
    for (auto symbol = symbols_.rbegin(); symbol != symbols_.rend(); ++symbol) {
      if (auto* note = std::get_if<NoteSymbol>(&symbol->value)) return *note;
    }
    throw FatalError("(Error in the symbol list: no note)");
  }

  /// The symbols of the block, in a list of their own size. Every block of a score is kept to the end of the
  /// run, so room left over in each would add up; the list being filled keeps its room for the next block.
  std::vector<Symbol> take() {
    std::vector<Symbol> taken(std::make_move_iterator(symbols_.begin()),
                              std::make_move_iterator(symbols_.end()));
    symbols_.clear();
    return taken;
  }

 private:
  std::vector<Symbol> symbols_;
  SourcePosition position_;
};

}  // namespace kwt
