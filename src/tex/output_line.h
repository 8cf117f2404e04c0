#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/state.h"
#include "tex/document.h"

namespace kwt {

/// Gathers the pieces of a notes block into lines of at most 72 characters and a closing "%". A line breaks
/// only between pieces. Lines written straight to the document meanwhile come before the one being gathered.
class OutputLine {
 public:
  explicit OutputLine(TexDocument& document) : document_(document) {}

  /// Adds one piece, made of all the parts.
  template <class... Parts>
  void add(const Parts&... parts) {
    addWritten([&](std::string& text) { append(text, parts...); });
  }

  /// Adds one piece, which `write` appends to the text that it is given.
  template <class Write>
  void addWritten(const Write& write) {
    if (!document_->keepsText()) return;
    const std::size_t start = text_.size();
    write(text_);
    fitPiece(start, 0);
  }

  /// Adds one piece with a placeholder inside, which counts as `width` characters.
  Placeholder addWithPlaceholder(std::string_view before, int width, std::string_view after);

  /// Writes what has been gathered, even if that is nothing, and a "%".
  void flush();

  /// Writes what has been gathered, if anything, as it is.
  void flushBare();

  bool empty() const { return width_ == 0; }

  bool operator==(const OutputLine& other) const = default;

 private:
  void fitPiece(std::size_t start, int placeholderWidth);

  Outside<TexDocument> document_;
  std::string text_;
  std::vector<PlaceholderAt> placeholders_;
  int width_ = 0;
};

}  // namespace kwt
