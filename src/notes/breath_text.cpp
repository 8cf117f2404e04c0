/*
 * Joins the sign's macro, its raise and its shift into one TeX call.
 */
#include "notes/breath_text.h"

#include "support/number_format.h"
#include "support/text.h"
#include "tex/arguments.h"

namespace kwt {

std::string breathText(const Breath& breath) {
  std::string text = concat(breath.isCaesura ? "\\pcaesura" : "\\pbreath", argument(breath.raise));
  // Without a shift a bare 0 fills the last argument.
  if (!breath.shift) return text + '0';
  constexpr float kHeadsPerTenth = 0.1F;
  constexpr float kWidestThreeCharacters = 9.95F;
  constexpr float kNegativeThreeCharacters = -0.05F;
  const float heads = static_cast<float>(*breath.shift) * kHeadsPerTenth;
  // The width follows the rounded number: 9.9 takes three characters, 10.0 and -0.5 four, -10.0
  // five. The limits lie at 9.95 because that rounds to 10.0.
  const int width = heads < -kWidestThreeCharacters                                      ? 5
                    : heads < kNegativeThreeCharacters || heads > kWidestThreeCharacters ? 4
                                                                                         : 3;
  append(text, '{', fixed(heads, width, 1), '}');
  return text;
}

}  // namespace kwt
