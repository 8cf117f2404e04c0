#pragma once

#include <string>
#include <vector>

#include "input/reader.h"
#include "model/clef.h"
#include "model/duration.h"

namespace kwt {

inline constexpr int kMostVoices = 24;

/// The setup data with which every score begins.
struct Header {
  struct Instrument {
    std::string name;  // without trailing blanks
    int staffCount = 1;
  };

  std::vector<std::string> texLines;    // between two "---" lines at the very top
  std::vector<Instrument> instruments;  // from the bottom of the system
  std::vector<Clef> clefs;              // one for each staff, from the bottom
  bool topClefIsLetterT = false;        // only then does a key of three sharps raise the bar numbers
  Meter meter;
  Meter printedMeter;
  float pickupBeats = 0;
  int barLength = 0;
  int pickupLength = 0;  // 0 without a pickup
  int key = 0;           // sharps; negative for flats
  int pageCount = 0;     // 0 leaves it to the layout
  int systemCount = 0;   // with page count 0: bars in a system
  int musicSize = 0;     // points
  float indent = 0;      // of the first system, as a share of the line width
  std::string outputPath;
};

Header readHeader(Reader& reader);

}  // namespace kwt
