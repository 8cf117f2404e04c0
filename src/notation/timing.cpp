#include "notation/timing.h"

#include "support/numeric.h"

namespace kwt {

Timing::Timing(const Header& header, Reader& reader)
    : reader_(reader), staffCount_(countOf(header.clefs)), barLength_(header.barLength) {
  rhythm_.voices.emplace_back();
  reader_.setBarNumber(1);
}

int Timing::voiceNumber() const {
  return inSecondVoice_ ? staffCount_ + countOf(rhythm_.voices) - (staff_ + 1) : staff_ + 1;
}

BarExtras& Timing::currentBar() {
  const int bar = barsCompleted() - barsBeforeBlock_;
  if (bar >= countOf(rhythm_.bars)) rhythm_.bars.resize(bar + 1);
  return rhythm_.bars[bar];
}

void Timing::changeBarLength(int length) {
  barLength_ = length;
}

void Timing::changeStaffCount(int count) {
  staffCount_ = count;
}

}  // namespace kwt
