#include "tex/clef_text.h"

#include <string_view>

#include "tex/arguments.h"

namespace kwt {
namespace {

// By Clef: the number that MusiXTeX knows it by, and the height of the line on which it stands.
constexpr std::string_view kClefNumbers = "012345690";
constexpr std::string_view kClefHeights = "202464602";

// From the line on which a clef stands: the ink of the three small clef signs, in steps.
constexpr SmallClefInk kTrebleSign{7.0F, -4.5F};
constexpr SmallClefInk kCSign{3.5F, -3.5F};
constexpr SmallClefInk kBassSign{2.0F, -3.5F};
constexpr int kMiddleLineStep = 4;  // above the bottom line

}  // namespace

char clefNumber(Clef clef) {
  return kClefNumbers[static_cast<int>(clef)];
}

std::string smallClef(Clef clef) {
  const int index = static_cast<int>(clef);
  return concat("\\kwtclef", index, kClefHeights[index]);
}

SmallClefInk smallClefInk(Clef clef) {
  const int index = static_cast<int>(clef);
  SmallClefInk ink = kCSign;
  if (clef == Clef::treble || clef == Clef::frenchViolin || clef == Clef::octaveTreble) ink = kTrebleSign;
  if (clef == Clef::baritone || clef == Clef::bass) ink = kBassSign;
  const float raise = static_cast<float>(kClefHeights[index] - '0' - kMiddleLineStep);
  return {ink.top + raise, ink.bottom + raise};
}

std::string setClef(const Ensemble& ensemble, int instrument) {
  const auto& [id, firstStaff, staffCount] = ensemble.instruments[instrument];
  std::string numbers;
  for (int staff = firstStaff; staff < firstStaff + staffCount; ++staff) {
    numbers += clefNumber(ensemble.staves[staff].clef);
  }
  return concat("\\setclef", argument(instrument + 1), staffCount == 1 ? numbers : concat('{', numbers, '}'));
}

std::string setTrebleSymbol(int instrument, bool withOctaveMark) {
  return concat("\\settrebleclefsymbol", argument(instrument + 1),
                withOctaveMark ? "\\treblelowoct%" : "\\trebleclef%");
}

void writeClefChange(TexDocument& document, Ensemble& ensemble, int staff, Clef clef) {
  Ensemble::Staff& changed = ensemble.staves[staff];
  changed.clef = clef;
  document.line(setClef(ensemble, changed.instrument), '%');
  if (changed.octaveSymbol) document.line(setTrebleSymbol(changed.instrument, false));
  changed.octaveSymbol = clef == Clef::octaveTreble;
  if (changed.octaveSymbol) document.line(setTrebleSymbol(changed.instrument, true));
}

}  // namespace kwt
