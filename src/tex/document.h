#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/text.h"

namespace kwt {

/// A place in the body whose text is known only later.
enum class Placeholder : int {};

/// A placeholder and where it stands in some text.
struct PlaceholderAt {
  Placeholder placeholder{};
  std::size_t offset = 0;

  bool operator==(const PlaceholderAt& other) const = default;
};

/// The TeX file in the making. Lines can be added to any section at any time; they lose their trailing
/// blanks.
class TexDocument {
 public:
  /// In the order of the file. Extensions that the music turns out to need are loaded after the opening.
  enum class Section : std::uint8_t { opening, figureDrops, setup, literals, body };

  enum class Extension : std::uint8_t { shortDottedNotes, manyBeams };

  /// The document of a trial pass keeps nothing.
  explicit TexDocument(bool keepsText) : keepsText_(keepsText) {}

  bool keepsText() const { return keepsText_; }

  template <class... Parts>
  void lineIn(Section section, const Parts&... parts) {
    if (!keepsText_) return;
    std::string& text = sections_[static_cast<int>(section)];
    append(text, parts...);
    endLine(text);
  }

  /// A line of the body.
  template <class... Parts>
  void line(const Parts&... parts) {
    lineIn(Section::body, parts...);
  }

  /// A line of the body with placeholders, in the order of their offsets.
  void lineWith(std::span<const PlaceholderAt> placeholders, std::string_view text);

  Placeholder newPlaceholder();
  void fill(Placeholder placeholder, std::string text);

  void require(Extension extension) { required_[static_cast<int>(extension)] = true; }

  /// The whole file.
  std::string text() const;

  bool operator==(const TexDocument& other) const = default;

 private:
  static void endLine(std::string& text);
  const std::string& section(Section which) const { return sections_[static_cast<int>(which)]; }

  bool keepsText_;
  std::array<std::string, 5> sections_;
  std::array<bool, 2> required_{};
  std::vector<PlaceholderAt> placeholders_;  // in the body
  std::vector<std::string> fillings_;
};

}  // namespace kwt
