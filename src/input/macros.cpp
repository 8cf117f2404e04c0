/*
 * Checks the letter and number after an "M" and leaves the work to the reader, which fills a slot
 * of recorded_ when it finds the closing "M" and later plays from that stretch.
 */
#include "input/macros.h"

#include "support/numeric.h"

namespace kwt {

void Macros::scanCommand(bool inFirstVoice) {
  const char action = reader_.next();
  if (action == ' ') return;  // the closing "M" was found when its line was fetched
  if (action == 'S' && !inFirstVoice) {
    display_.warn(reader_.position(), R"("MS..." only put in parts by voxsplit if in voice #1!)");
  }
  if (!isOneOf(action, "RSP")) reader_.fail(R"(Illegal character after "M" (macro)!)");

  const int index = scanNumber() - 1;
  if (reader_.isPlaying()) reader_.failBefore("Cannot record or play a macro inside another!");
  if (action == 'P') {
    // The range test comes first because it guards the array index. A slot whose closing "M" has
    // not been found yet is still empty and is refused too.
    if (index >= kMacroCount || !recorded_[index]) {
      reader_.failBefore("Cannot play a macro that has not been recorded!");
    }
    reader_.play(*recorded_[index]);
  } else {
    if (index >= kMacroCount) reader_.failBefore("Macro number not in range 1-20!");
    reader_.record(recorded_[index], action == 'S');
  }
}

int Macros::scanNumber() {
  if (!isOneOf(reader_.next(), "123456789")) reader_.fail(R"(Must input number after "MR","MP", or "MS"!)");
  const int number = nearest(reader_.number());
  if (reader_.current() != ' ') reader_.fail("Macro number must be followed by a blank!");
  return number;
}

}  // namespace kwt
