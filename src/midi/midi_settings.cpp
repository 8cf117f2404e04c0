/*
 * Takes one item of an "I" command into the settings: lists go value by value into the instruments
 * through a member pointer, while the gap and the dump flag are set directly.
 */
#include "midi/midi_settings.h"

#include <algorithm>

#include "support/numeric.h"

namespace kwt {
namespace {

void setEach(std::vector<InstrumentSound>& instruments, const std::vector<int>& values,
             int InstrumentSound::*setting) {
  // A shorter list leaves the later instruments as they were, and surplus values are dropped: two
  // values for three instruments change only the first two.
  const int count = std::min(countOf(instruments), countOf(values));
  for (int i = 0; i < count; ++i) instruments[i].*setting = values[i];
}

}  // namespace

void MidiSettings::apply(const MidiItem& item) {
  using Kind = MidiItem::Kind;
  switch (item.kind) {
    case Kind::instruments:
      setEach(instruments, item.values, &InstrumentSound::program);
      break;
    case Kind::velocities:
      setEach(instruments, item.values, &InstrumentSound::velocity);
      break;
    case Kind::balances:
      setEach(instruments, item.values, &InstrumentSound::balance);
      break;
    case Kind::transpositions:
      setEach(instruments, item.values, &InstrumentSound::transposition);
      break;
    case Kind::gap:
      gap = nearest(item.number);
      break;
    case Kind::dump:
      dump = true;
      break;
    default:
      break;
  }
}

}  // namespace kwt
