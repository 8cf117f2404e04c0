/*
 * Pairs hairpin marks by staff and voice line: a voice's first mark is stored as open, the next of
 * the same kind ends and removes it, and one of the other kind throws.
 */
#include "interpret/hairpins.h"

#include <algorithm>

#include "support/errors.h"

namespace kwt {

void Hairpins::pair(Dynamic& hairpin, int staff, int voiceLine) {
  const auto open = std::find_if(open_.begin(), open_.end(), [&](const Open& candidate) {
    return candidate.staff == staff && candidate.voiceLine == voiceLine;
  });
  if (open == open_.end()) {
    hairpin.endsHairpin = false;
    open_.push_back({staff, voiceLine, hairpin.kind});
    return;
  }
  if (open->kind != hairpin.kind) {
    Transcript message;
    message.report(" ").report("Started one kind of hairpin while other is on");
    throw FatalError(message);
  }
  hairpin.endsHairpin = true;
  open_.erase(open);
}

}  // namespace kwt
