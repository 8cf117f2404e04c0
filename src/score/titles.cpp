/*
 * Builds the \titles line for the top of a page. The lead-in and the top glue come first; with no
 * title block pending, the remaining fields are closed empty with zero glue and the call ends
 * there. Otherwise instrument, title and composer follow, an absent instrument or composer as an
 * empty field with glue 0, and the block is marked as done.
 */
#include "score/titles.h"

#include "model/layout.h"
#include "support/number_format.h"

namespace kwt {
namespace {

constexpr float kForcedGlue = 2.0F;

std::string glueText(float glue) {
  return shortest(glue, 1);
}

void warnOfMissingTitle(Console& console) {
  console.report(" ")
      .report("WARNING")
      .report("  In a title block, you have specified instrument and/or")
      .report("  composer but no title for the piece.");
}

}  // namespace

void writeTitles(TitleBlock& title, const PageTop& page, TexDocument& document, Console& console) {
  // Glue for one unit of weight; multiplied by kTopGlueWeight it gives page.topGlue back.
  const float scale = page.topGlue / kTopGlueWeight;
  const auto glue = [&](float weight) { return page.forced ? kForcedGlue : weight * scale; };
  const int height = title.pending && !page.forced ? title.height : kTextHeight;
  std::string line = concat("\\znotes", page.separators, "\\zcharnote{", height, "}{\\titles{",
                            glueText(glue(kTopGlueWeight)));
  if (!title.pending) {
    document.line(line, "}{}{0}{}{0}{}{0}}\\en%");
    return;
  }

  line += "}{";
  if (title.instrument.empty()) {
    line += "}{0";
  } else {
    append(line, title.instrument, "}{", glueText(glue(kInstrumentGlueWeight)));
    title.instrument.clear();
  }
  document.line(line, "}%");

  if (title.title.empty()) warnOfMissingTitle(console);
  // Without a composer the title takes double glue; a forced page ignores this and uses 2.0.
  const float titleGlue = kTitleGlueWeight * scale * (title.composer.empty() ? 2 : 1);
  line = concat('{', title.title, "}{", glueText(page.forced ? kForcedGlue : titleGlue), "}{");
  if (title.composer.empty()) {
    line += "}{0";
  } else {
    append(line, title.composer, "}{", glueText(glue(kComposerGlueWeight)));
    title.composer.clear();
  }
  document.line(line, "}}\\en%");
  title.pending = false;
}

}  // namespace kwt
