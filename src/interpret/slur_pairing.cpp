/*
 * Pairs slur marks as they are read: each is matched with the latest mark it can reach, becomes a
 * start or an end, and is then stored for the marks after it. Calls must come in reading order: in
 * a fresh object, three like marks on one voice line become start 0, end 0 and start 1.
 */
#include "interpret/slur_pairing.h"

namespace kwt {

void SlurPairing::pair(SlurMark& mark, int staff, int voiceLine) {
  ++marksRead_;
  LatestMark* partner = partnerOf(mark, staff, voiceLine);
  mark.isStart = partner == nullptr || !partner->isOpenStart;
  if (mark.isStart) {
    mark.serial = serials_++;
  } else {
    mark.serial = partner->serial;
    // The start is closed, also when it was ended from the other voice line.
    partner->isOpenStart = false;
  }
  // This must come last: adding to `latest_` can move its entries and leave `partner` dangling.
  remember(mark, staff, voiceLine);
}

SlurPairing::LatestMark* SlurPairing::partnerOf(const SlurMark& mark, int staff, int voiceLine) {
  LatestMark* found = nullptr;
  for (LatestMark& candidate : latest_) {
    if (candidate.id != mark.id || candidate.staff != staff) continue;
    const bool reachable =
        candidate.voiceLine == voiceLine || (style_ == SlurStyle::postScript && candidate.eitherVoice);
    if (reachable && (found == nullptr || candidate.order > found->order)) found = &candidate;
  }
  return found;
}

void SlurPairing::remember(const SlurMark& mark, int staff, int voiceLine) {
  const LatestMark entry{mark.id, staff, voiceLine, mark.eitherVoice, mark.isStart, mark.serial, marksRead_};
  for (LatestMark& candidate : latest_) {
    if (candidate.id == mark.id && candidate.staff == staff && candidate.voiceLine == voiceLine) {
      candidate = entry;
      return;
    }
  }
  latest_.push_back(entry);
}

}  // namespace kwt
