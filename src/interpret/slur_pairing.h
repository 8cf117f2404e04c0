#pragma once

#include <vector>

#include "model/slur.h"

namespace kwt {

/// Decides, for the whole pass, which marks start a slur or tie and which end one. A mark ends the latest
/// mark with its identifier on its staff and voice line when that one is an open start; otherwise it starts
/// a slur. Under PostScript slurs a start whose identifier carries "x" can also be ended from the staff's
/// other voice line. Open slurs stay open from one block into the next.
class SlurPairing {
 public:
  explicit SlurPairing(SlurStyle style) : style_(style) {}

  /// Sets `isStart` and `serial` of the mark.
  void pair(SlurMark& mark, int staff, int voiceLine);

  bool operator==(const SlurPairing& other) const = default;

 private:
  /// The latest mark of one identifier on one staff and voice line.
  struct LatestMark {
    char id = kUnnamedSlur;
    int staff = 0;
    int voiceLine = 0;
    bool eitherVoice = false;
    bool isOpenStart = false;
    int serial = 0;
    int order = 0;  // of reading, over the pass

    bool operator==(const LatestMark& other) const = default;
  };

  LatestMark* partnerOf(const SlurMark& mark, int staff, int voiceLine);
  void remember(const SlurMark& mark, int staff, int voiceLine);

  SlurStyle style_;
  std::vector<LatestMark> latest_;
  int marksRead_ = 0;
  int serials_ = 0;
};

}  // namespace kwt
