/*
 * Turns an end sign into the matching bar-line flag.
 */
#include "model/block.h"

namespace kwt {

// Flags are only set, never cleared: adding finalBar to signs with doubleBar leaves both on.
void addEndSign(BarSigns& signs, EndSign sign) {
  switch (sign) {
    case EndSign::none:
      break;
    case EndSign::rightRepeat:
      signs.rightRepeat = true;
      break;
    case EndSign::doubleBar:
      signs.doubleBar = true;
      break;
    case EndSign::finalBar:
      signs.finalBar = true;
      break;
    case EndSign::singleBar:
      signs.singleBar = true;
      break;
    case EndSign::invisibleBar:
      signs.invisibleBar = true;
      break;
  }
}

}  // namespace kwt
