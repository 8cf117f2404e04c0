/*
 * Collects the file's sections as text and joins them at the end, when the placeholders noted in
 * the body receive their fillings. A document that keeps no text skips all of this.
 */
#include "tex/document.h"

#include "support/numeric.h"

namespace kwt {

void TexDocument::endLine(std::string& text) {
  while (text.ends_with(' ')) text.pop_back();
  text += '\n';
}

void TexDocument::lineWith(std::span<const PlaceholderAt> placeholders, std::string_view text) {
  if (!keepsText_) return;
  // Offsets arrive relative to the line and are stored relative to the whole body, so its length
  // is read before the line is added.
  const std::size_t start = section(Section::body).size();
  for (const PlaceholderAt& at : placeholders) placeholders_.push_back({at.placeholder, start + at.offset});
  line(text);
}

Placeholder TexDocument::newPlaceholder() {
  if (keepsText_) fillings_.emplace_back();
  // Without kept text the list stays empty and each placeholder is -1, which fill never uses as an
  // index.
  return static_cast<Placeholder>(countOf(fillings_) - 1);
}

void TexDocument::fill(Placeholder placeholder, std::string text) {
  if (keepsText_) fillings_[static_cast<int>(placeholder)] = std::move(text);
}

std::string TexDocument::text() const {
  constexpr std::array<std::string_view, 2> kExtensionFiles = {"musixpoi", "musixbbm"};
  constexpr std::size_t kLongestUsualFilling = 12;

  std::string file = section(Section::opening);
  for (std::size_t i = 0; i < required_.size(); ++i) {
    if (required_[i]) append(file, "\\input ", kExtensionFiles[i], '\n');
  }
  append(file, section(Section::figureDrops), section(Section::setup), section(Section::literals));

  const std::string_view body = section(Section::body);
  file.reserve(file.size() + body.size() + kLongestUsualFilling * placeholders_.size());
  std::size_t copied = 0;
  // Offsets must not decrease, since each step copies the body from the last one. Body "ab" with
  // offset 1 and filling "X" gives "aXb"; an unfilled placeholder adds nothing.
  for (const auto& [placeholder, offset] : placeholders_) {
    append(file, body.substr(copied, offset - copied), fillings_[static_cast<int>(placeholder)]);
    copied = offset;
  }
  file += body.substr(copied);
  return file;
}

}  // namespace kwt
