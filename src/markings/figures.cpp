#include "markings/figures.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "support/number_format.h"
#include "support/text.h"
#include "tex/arguments.h"

namespace kwt {
namespace {

/// Each row of a figure stands this many units above the next; an accidental before a digit one unit lower.
constexpr int kRowHeight = 4;

/// An offset smaller than this is no offset.
constexpr float kLeastOffset = 0.0001F;

struct FigureMacros {
  std::string_view figure;
  std::string_view continuation;
};

constexpr std::array<FigureMacros, 2> kMacros = {{{"\\Figu", "\\Cont"}, {"\\Figt", "\\Cott"}}};

/// The sign of "#", "-" or "n": alone in its row, or small before a digit.
struct FigureAccidental {
  std::string_view alone;
  std::string_view small;
};

std::optional<FigureAccidental> accidentalOf(char c) {
  switch (c) {
    case '#':
      return FigureAccidental{"\\sharpfig}", "\\fsmsh}"};
    case '-':
      return FigureAccidental{"\\flatfig}", "\\fsmfl}"};
    case 'n':
      return FigureAccidental{"\\natfig}", "\\fsmna}"};
    default:
      return std::nullopt;
  }
}

/// Reads a figure's text one row at a time. Its end counts as a blank.
class FigureReader {
 public:
  explicit FigureReader(std::string_view text) : text_(text) {}

  char next() { return position_ < text_.size() ? text_[position_++] : ' '; }
  char peek() const { return position_ < text_.size() ? text_[position_] : ' '; }
  bool skipIf(char c) {
    if (peek() != c) return false;
    ++position_;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

/// A digit, slashed if an "s" follows it: three pieces then, two otherwise.
void writeDigit(char digit, int row, FigureReader& reader, const FigureMacros& macros, OutputLine& line) {
  line.add(macros.figure, argument(row), '{');
  if (reader.skipIf('s')) line.add("\\ligfont");
  line.add(digit, '}');
}

/// Writes the rows; the figure ends at a blank or after a lone accidental.
void writeRows(const Figure& figure, const FigureMacros& macros, OutputLine& line) {
  FigureReader reader(figure.text);
  for (int row = -figure.raise;; row += kRowHeight) {
    const char c = reader.next();
    if (c == ' ') return;
    if (c == '0') {
      std::string length;
      while (isDigit(reader.peek()) || reader.peek() == '.') length += reader.next();
      reader.skipIf(':');
      line.add(macros.continuation, argument(row), '{', length, '}');
    } else if (const std::optional<FigureAccidental> accidental = accidentalOf(c)) {
      const char following = reader.next();
      if (following == ' ') {
        line.add(macros.figure, argument(row - 1), '{', accidental->alone);
        return;
      }
      line.add(macros.figure, argument(row - 1), '{', accidental->small);
      // The figure after a small accidental is one piece of the line, which a line end does not split.
      const std::string_view slash = reader.skipIf('s') ? "\\ligfont" : "";
      line.add(macros.figure, argument(row), '{', slash, following, '}');
    } else if (c != '_') {
      writeDigit(c, row, reader, macros, line);
    }
  }
}

}  // namespace

void writeFigure(const Figure& figure, int figureLine, float noteSkipsBack, OutputLine& line) {
  const FigureMacros& macros = kMacros[figureLine];
  if (figure.dropChange != 0) {
    line.add("\\global\\advance\\figdrop", figure.dropChange < 0 ? "-" : "", std::abs(figure.dropChange));
  }
  const bool offset = std::abs(noteSkipsBack) > kLeastOffset;
  if (offset) line.add("\\off{", shortest(-noteSkipsBack, 2), "\\noteskip}");
  writeRows(figure, macros, line);
  if (offset) line.add("\\off{", shortest(noteSkipsBack, 2), "\\noteskip}");
}

}  // namespace kwt
