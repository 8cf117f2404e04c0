/*
 * Writes key signatures as macro lines, with instruments counted from 1.
 */
#include "tex/key_text.h"

#include "support/text.h"

namespace kwt {

std::string signatureText(int key) {
  return concat("\\generalsignature{", key, "}%");
}

std::string setSignLine(const InstrumentKey& key) {
  const int number = key.instrument + 1;
  const std::string instrument = number <= 9 ? concat(number) : concat('{', number, '}');
  // A negative key needs braces, because TeX would otherwise take the minus sign alone as the
  // argument.
  const std::string sign = key.key >= 0 ? concat(key.key) : concat('{', key.key, '}');
  return concat("\\setsign", instrument, sign, '%');
}

}  // namespace kwt
