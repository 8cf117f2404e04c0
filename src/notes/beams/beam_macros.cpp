/*
 * Turns beam openings and tuplet numbers into TeX text. The side from numberSide goes into
 * placeTupletNumber, which settles the number's level first and then writes that level and the
 * offset into the text. The middle level that both rest on can come from levelForNumber, which
 * also gives rests a level.
 */
#include "notes/beams/beam_macros.h"

#include <cmath>

#include "support/number_format.h"
#include "support/numeric.h"
#include "support/text.h"
#include "tex/arguments.h"

namespace kwt {
namespace {

constexpr int kBeamNumbers = 24;
constexpr int kMostPlainBeams = 4;

/// Skips in the number's field: "1.25", "12.25", "0.50".
std::string offsetText(float skips) {
  // From 9.995 up, two decimals round to 10.00, which takes a fifth character.
  constexpr float kTenths = 9.995F;
  if (skips < 0) return fixed(skips, 0, 2);
  return fixed(skips, skips >= kTenths ? 5 : 4, 2);
}

}  // namespace

std::string beamReference(int voiceNumber) {
  return argument(voiceNumber % kBeamNumbers);
}

std::string beamMacro(char action, int levels, Stem stem, int voiceNumber, TexDocument& document) {
  if (levels > kMostPlainBeams) document.require(TexDocument::Extension::manyBeams);
  return concat('\\', action, std::string(static_cast<std::size_t>(std::max(levels, 0)), 'b'),
                stemLetter(stem), beamReference(voiceNumber));
}

PlacedNumber placeTupletNumber(const TupletNumber& number, const Tuplet& options, int referenceLevel,
                               int slope, float slopeScale, float headWidth, float pointsPerSkip,
                               Level middleLine, float& offset, PitchText& pitch) {
  PlacedNumber placed;
  if (number.flop == 0 || number.multiplicity < 1) {
    // The number is placed from its middle note: with middle 10 and stems up, 10 - 1 - 3 gives 6,
    // and a flop of 1 adds 11 to make 17.
    placed.level = nearest(number.middle - 1.0F + static_cast<float>(3 * number.headSide + 11 * number.flop));
  } else {
    offset = offset - 0.5F * static_cast<float>(number.headSide) * headWidth / pointsPerSkip;
    // Here the number follows the sloping beam: two beams on side 1 put it 10 steps above the
    // line, and the next statement makes that 11.
    placed.level =
        truncated(static_cast<float>(referenceLevel) + static_cast<float>(slope) / slopeScale * offset +
                  static_cast<float>((number.multiplicity + 8) * number.side));
    if (number.multiplicity > 1) placed.level += number.side;
  }
  if (options.numberHidden) return placed;
  placed.level += options.numberRaise;
  if (options.numberShift) {
    // This comes to a tenth of a head width per unit: a shift of 5 gives 2.1 - 1.6 = 0.5.
    offset += headWidth * (static_cast<float>(*options.numberShift + 16) * 0.1F - 1.6F) / pointsPerSkip;
  }
  placed.text = concat(number.package ? "\\xnumt{" : "\\xnum{", offsetText(offset), '}',
                       pitch.of(placed.level, middleLine), argument(number.number));
  return placed;
}

NumberSide numberSide(float middleLevel, Level middleLine, int headSide, bool flipped) {
  constexpr float kNearMiddle = 3.0F;
  NumberSide placed;
  placed.flop = std::abs(middleLevel - static_cast<float>(middleLine)) < kNearMiddle ? -headSide : 0;
  placed.side = headSide + 2 * placed.flop;
  if (flipped) {
    placed.side = -placed.side;
    // The flop must follow the new side: headSide -1 with flop 1 had side 1, and flipping gives
    // side -1, the heads' own side, so flop returns to 0.
    placed.flop = placed.side * headSide < 0 ? placed.side : 0;
  }
  return placed;
}

float levelForNumber(const Note& note, int side, Level middleLine, int multiplicity) {
  if (!note.isRest) return static_cast<float>(note.level);
  int offset = 0;
  switch (multiplicity) {
    case 2:
      offset = 2 * side - 1;
      break;
    case 4:
      offset = 4 * side + 1;
      break;
    case 1:
    case 3:
      offset = multiplicity * side;
      break;
    default:
      offset = multiplicity < 1 ? 2 * side : multiplicity * side;
  }
  return static_cast<float>(offset + note.restHeight() + middleLine);
}

}  // namespace kwt
