/*
 * Scans one figure of a figured bass up to the next blank and adds it to context.symbols. An
 * optional delay comes first, then the text, which "v" or "+" may follow with a change of height.
 * The helpers leave the reader where the loop in scanFigure expects it: readDelay on the first
 * character of the figure, readDrop and readRaise on the last one they used.
 */
#include "notation/marks/mark_scanners.h"
#include "support/numeric.h"

namespace kwt {
namespace {

constexpr std::string_view kFigureCharacters = "0123456789#-nx_.:+sv";
constexpr std::string_view kTupletFigureCharacters = "0123456789#-n_.:vs+";

/// An accidental stands alone in its row or before a digit; "#" or "_" after it would reach TeX as it stands.
bool followsAccidental(char c, const std::string& text) {
  // "n#" is refused, while "#6" and "6#" pass.
  return (c == '#' || c == '_') && !text.empty() && isOneOf(text.back(), "#-n");
}

/// "x24": the figure floats two quarters after the start of its note.
void readDelay(Reader& reader, FigureSymbol& figure) {
  const int start = reader.column();
  int blank = start;
  while (reader.at(blank) != ' ') ++blank;
  // "x", two digits and at least one figure character make four columns before the blank: "x246"
  // passes, "x24" alone does not.
  if (blank - start < 4) reader.failAt(blank, "Cannot have a blank here in floating figure!");
  const char count = reader.next();
  const char code = reader.next();
  if (!isDigit(count) || !isDigit(code)) reader.fail("Illegal character in figure!");
  const std::optional<int> value = durationOfCode(digitValue(code));
  if (!value) reader.fail("You entered an invalid note value");
  figure.floating = true;
  figure.delay = digitValue(count) * *value;
  // The loop in scanFigure starts with the current character, so the reader must already be past
  // the delay.
  reader.next();
}

/// "v-1" after the figure: a change of the height of this figure and the later ones.
void readDrop(Reader& reader, FigureSymbol& figure) {
  const bool lowers = reader.accept('-');
  // One digit only; "v1" gives 1 and "v-1" gives -1.
  const char digit = reader.next();
  if (!isDigit(digit)) reader.fail("Illegal character in figure!");
  figure.dropChange = lowers ? -digitValue(digit) : digitValue(digit);
}

void readRaise(Reader& reader, FigureSymbol& figure) {
  if (!isOneOf(reader.next(), "123456789")) reader.fail("Integer for vertical offset expected here!");
  figure.raise = nearest(reader.number());
  if (reader.current() != ' ') reader.fail("Vertical offset must terminate figure!");
  // Puts the blank ahead again, so that the loop's next() finds it and ends.
  reader.back();
}

}  // namespace

void scanFigure(ScanContext& context, bool insideTuplet) {
  Reader& reader = context.reader;
  const Timing& timing = context.timing;
  if (!insideTuplet && !timing.hasAdvanced()) reader.fail("Cannot put figure before first note in block!");
  // Besides voice 1, one other voice may carry figures. The first to do so is remembered, and any
  // different one is refused.
  if (timing.voiceNumber() != 1) {
    const std::optional<int>& second = context.state.secondFigureVoice;
    if (second && *second != timing.voiceNumber()) reader.fail("Figures not allowed in >1 voice above first");
    context.state.secondFigureVoice = timing.voiceNumber();
  }
  if (context.state.figuresTakeRoom && (!insideTuplet || timing.voiceNumber() == 1)) {
    context.settings.hasFigures = true;
  }

  FigureSymbol figure;
  if (reader.current() == 'x') {
    // "x" is also missing from the tuplet characters; this test gives the clearer message.
    if (insideTuplet) reader.fail("No floating figures in xtuplets!");
    readDelay(reader, figure);
  }
  const std::string_view allowed = insideTuplet ? kTupletFigureCharacters : kFigureCharacters;
  bool textEnded = false;
  for (char c = reader.current(); c != ' '; c = reader.next()) {
    if (!isOneOf(c, allowed)) {
      reader.fail(insideTuplet ? "Illegal character in figure in xtuplet!" : "Illegal character in figure!");
    }
    if (c == '+') {
      readRaise(reader, figure);
    } else if (c == 'v') {
      readDrop(reader, figure);
      // After "v" further characters must still be allowed ones, but they no longer enter the
      // text. In "6v-1" the text is "6" and the change -1.
      textEnded = true;
    } else if (!textEnded) {
      if (c == 's') context.settings.hasSlashedFigures = true;
      if (followsAccidental(c, figure.text)) reader.fail("Illegal character after accidental in figure!");
      figure.text += c;
    } else if (c == 's') {
      // An "s" after the drop still turns on slashed figures, although it is not added to the
      // text.
      context.settings.hasSlashedFigures = true;
    }
  }
  context.symbols.add(std::move(figure));
}

}  // namespace kwt
