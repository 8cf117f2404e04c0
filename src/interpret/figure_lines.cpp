#include "interpret/figure_lines.h"

#include "support/errors.h"

namespace kwt {

int FigureLines::lineOf(int staff, int voiceLine) {
  if (staff == 0 && voiceLine == 0) return 0;
  if (!second_) second_ = VoiceKey{staff, voiceLine};
  if (second_->staff != staff || second_->voiceLine != voiceLine) {
    Transcript message;
    message.print().print("Figures not allowed in >1 voice above first");
    throw FatalError(message);
  }
  return 1;
}

}  // namespace kwt
