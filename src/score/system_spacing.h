#pragma once

#include <string>
#include <vector>

#include "model/layout.h"
#include "notes/system_state.h"
#include "tex/document.h"

namespace kwt {

/// A hard space at a bar line, "\hardspace{2.5pt}", whose width is known once the system is complete.
struct HardSpace {
  Placeholder placeholder{};
  float points = 0;  // what the bar line needs: a head plus what the bar end asks for
  float skips = 0;   // the elastic space that the spacing already gives it

  bool operator==(const HardSpace& other) const = default;
};

/// What the bars of the system being written have added up to.
struct SystemAccount {
  SystemTotals totals;
  std::vector<HardSpace> hardSpaces;

  bool operator==(const SystemAccount& other) const = default;
};

/// What every system of the piece shares.
struct LineMeasures {
  float lineWidth = 0;  // points
  int musicSize = 0;    // points
  float barSkip = 0;    // skips after each bar line

  bool operator==(const LineMeasures& other) const = default;
};

/// The points that one skip of elastic space really gets in a system indented by `indent`: the width left
/// after the signatures at the line start, the bar lines and the fixed widths met, over the elastic skips
/// of its notes and bar lines less those turned into fixed space. A system without elastic space is an error.
float spacingValue(const SystemLayout& system, float indent, const LineMeasures& line,
                   const SystemTotals& totals);

/// The number in "\ast{…}": the skips that a note's extra room takes beyond the space it already has.
/// A note whose space is elastic never gets less than nothing.
float askValue(const ExtraSpace& space, float pointsPerSkip);
std::string askText(float value);

/// Points that a hard space adds to what the elastic space gives it, and their text in "\hardspace{…pt}".
float hardSpaceValue(const HardSpace& space, float pointsPerSkip);
std::string hardSpaceText(float value);

/// Fills the placeholders of a complete system and empties its account.
void settleSystem(float pointsPerSkip, SystemAccount& account, TexDocument& document);

}  // namespace kwt
