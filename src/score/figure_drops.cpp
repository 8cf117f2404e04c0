/*
 * Builds a TeX \ifcase one branch at a time: each system's two depths end with \or, or with \fi}
 * for the last, so the opening must be written first.
 */
#include "score/figure_drops.h"

#include "support/number_format.h"

namespace kwt {

void startFigureDrops(TexDocument& document) {
  document.lineIn(TexDocument::Section::figureDrops, "\\def\\fixdrop{\\advance\\sysno by 1\\ifcase\\sysno%");
}

void addFigureDrops(const FigureDrops& drops, bool isLastSystem, TexDocument& document) {
  document.lineIn(TexDocument::Section::figureDrops, "\\figdrop=", padded(drops.steps[0], 2),
                  " \\figdtwo=", padded(drops.steps[1], 2), ' ', isLastSystem ? "\\fi}%" : "\\or%");
}

}  // namespace kwt
