#pragma once

#include <string>

#include "model/layout.h"
#include "notation/score.h"
#include "tex/document.h"

namespace kwt {

/// How a page is set out. A page whose staves stand far apart is filled down to its bottom, with staves at
/// the usual distance, unless that is switched off.
struct PageSetting {
  bool fills = false;
  float staffDistance = 0;  // as TeX is told it

  bool operator==(const PageSetting& other) const = default;
};

PageSetting pageSettingOf(float plannedStaffDistance, bool mayFill);

/// The head of the file, up to the start of the piece: the packages, the page, the instruments with their
/// staves, clefs and names, the key, the meter and the spacing of the first page.
void writePreamble(const std::string& jobName, const Score& score, const Layout& layout,
                   const PageSetting& firstPage, TexDocument& document);

}  // namespace kwt
