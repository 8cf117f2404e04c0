#pragma once

#include <string>

#include "interpret/score_state.h"
#include "support/console.h"
#include "tex/document.h"

namespace kwt {

/// The top of a page as its title line sets it.
struct PageTop {
  float topGlue = 0;       // staff spaces, as the layout planned them
  bool forced = false;     // the page is filled down to its bottom: every glue is 2.0
  std::string separators;  // between the staves of a notes line
};

/// The zero-width line that opens every page with "\titles": the glue at its top and, the first time after
/// a title command, the instrument, title and composer lines. Warns of a title block without a title.
void writeTitles(TitleBlock& title, const PageTop& page, TexDocument& document, Console& console);

}  // namespace kwt
