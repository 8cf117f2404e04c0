#include "tex/output_line.h"

namespace kwt {
namespace {

constexpr int kWidestLine = 72;

}  // namespace

/// Counts the piece that has been appended at `start`, and moves it to a new line if it does not fit.
void OutputLine::fitPiece(std::size_t start, int placeholderWidth) {
  const int pieceWidth = static_cast<int>(text_.size() - start) + placeholderWidth;
  if (width_ + pieceWidth > kWidestLine) {
    const std::string piece = text_.substr(start);
    text_.resize(start);
    flush();
    text_ += piece;
  }
  width_ += pieceWidth;
}

Placeholder OutputLine::addWithPlaceholder(std::string_view before, int width, std::string_view after) {
  const Placeholder placeholder = document_->newPlaceholder();
  if (!document_->keepsText()) return placeholder;
  const std::size_t start = text_.size();
  append(text_, before, after);
  fitPiece(start, width);
  placeholders_.push_back({placeholder, text_.size() - after.size()});
  return placeholder;
}

void OutputLine::flush() {
  text_ += '%';
  flushBare();
}

void OutputLine::flushBare() {
  if (!text_.empty()) document_->lineWith(placeholders_, text_);
  text_.clear();
  placeholders_.clear();
  width_ = 0;
}

}  // namespace kwt
