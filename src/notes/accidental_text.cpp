/*
 * Builds the TeX text for an accidental and for moved dots. `accidentalText` composes the macro
 * name and pitch, and wraps them in an offset macro only when there is a shift.
 */
#include "notes/accidental_text.h"

#include <cstdlib>

#include "support/number_format.h"
#include "support/text.h"
#include "tex/arguments.h"

namespace kwt {
namespace {

constexpr float kHeadsPerShiftUnit = 0.05F;

/// "\loffset{.50}{" or "\roffset{1.25}{" for a shift in twentieths of a head.
std::string offsetOpening(int shift) {
  // The sign selects the macro, so the number itself is positive: -10 gives "\loffset{.50}{" and
  // 25 gives "\roffset{1.25}{".
  const float heads = static_cast<float>(std::abs(shift)) * kHeadsPerShiftUnit;
  return concat(shift < 0 ? "\\loffset{" : "\\roffset{", fixed(heads, heads < 1 ? 3 : 4, 2), "}{");
}

}  // namespace

std::string accidentalText(const Accidental& accidental, int shift, bool big, Level level, Level middleLine,
                           PitchText& pitch) {
  std::string text = shift == 0 ? "\\" : concat(offsetOpening(shift), '\\');
  if (big) text += "big";
  if (accidental.cautionary) text += 'c';
  append(text, accidentalName(accidental.kind));
  text += pitch.afterMacro(level + accidental.raise.value_or(0), middleLine);
  if (shift != 0) text += '}';
  return text;
}

void writeDotShift(DotShift shift, bool doubleDotted, OutputLine& line) {
  // The "@" in the macro name needs `\makeatletter` around the definition. The new macro takes two
  // arguments and drops them in favour of the values written here.
  line.add("\\makeatletter\\def\\C@Point#1#2{\\KWTpt{", tenths(shift.shift), "}{", tenths(shift.raise), '}',
           doubleDotted ? '1' : '0', "}\\makeatother");
}

}  // namespace kwt
