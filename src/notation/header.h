#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/line_store.h"
#include "input/reader.h"
#include "model/clef.h"
#include "model/duration.h"

namespace kwt {

inline constexpr int kMostVoices = 24;

inline constexpr std::string_view kMusicSizeMessage = "Musicsize must be 16, 20, 24, or 29";

constexpr bool isMusicSize(int points) {
  return points == 16 || points == 20 || points == 24 || points == 29;
}

/// Signatures go up to nine sharps or flats.
constexpr bool isPlayableKey(int key) {
  constexpr int kMostSharps = 9;
  return key >= -kMostSharps && key <= kMostSharps;
}

/// The setup data with which every score begins.
struct Header {
  struct Instrument {
    std::string name;  // without trailing blanks, at most 79 characters
    int staffCount = 1;

    /// The name as the score prints it: TeX is given one blank for a blank name.
    std::string printedName() const { return name.empty() ? " " : name; }
  };

  std::vector<std::string> texLines;    // between two "---" lines at the very top
  std::vector<Instrument> instruments;  // from the bottom of the system
  std::vector<Clef> clefs;              // one for each staff, from the bottom
  bool topClefIsLetterT = false;        // the top staff's clef is written "t", not as a digit
  Meter meter;
  Meter printedMeter;
  float pickupBeats = 0;
  int barLength = 0;
  int pickupLength = 0;    // 0 without a pickup
  int key = 0;             // sharps; negative for flats
  int pageCount = 0;       // 0 leaves it to the layout
  int systemCount = 0;     // with page count 0: bars in a system
  int musicSize = 0;       // points
  float indent = 0;        // of the first system, as a share of the line width
  std::string outputPath;  // ends in "/" or ":"; backslashes are made slashes

  /// What the staff counts of the instruments add up to, which may differ from the staves.
  int staffCountOfInstruments() const;
};

/// Reads and checks the header from the first line of the store on.
Header readHeader(Reader& reader, const LineStore& lines);

}  // namespace kwt
