/*
 * Writes the head of the TeX file line by line from the score, the layout and the setting of the
 * first page. writePreamble fills the opening section, then the setup section with the page, the
 * instruments, the keys, the meter and the spacing, and last adds the lines that start the music.
 * Within a section a line can rely only on what stands above it. pageSettingOf also serves
 * ScoreWriter, which calls it when it opens a later page.
 */
#include "score/preamble.h"

#include <cmath>

#include "support/number_format.h"
#include "support/numeric.h"
#include "tex/arguments.h"
#include "tex/clef_text.h"
#include "tex/key_text.h"
#include "tex/meter_text.h"

namespace kwt {
namespace {

using Section = TexDocument::Section;

constexpr float kFilledPageFrom = 20;  // staff spaces between staves
constexpr float kFilledPageDistance = 10;
// ScoreWriter::openPage tightens later pages with a constant of its own in system_start.cpp; the
// two must stay equal for the first page to match the rest.
constexpr float kTightStaffFactor = 0.95F;

void writeOpening(const std::string& jobName, const Header& header, TexDocument& document) {
  document.lineIn(Section::opening, std::string(17, '%'));
  document.lineIn(Section::opening, "%");
  document.lineIn(Section::opening, "% ", jobName, ".tex");
  document.lineIn(Section::opening, "%");
  document.lineIn(Section::opening, std::string(16, '%'));
  // The header's own TeX lines stand before both input lines, so they cannot use macros that those
  // files define.
  for (const std::string& line : header.texLines) document.lineIn(Section::opening, line);
  document.lineIn(Section::opening, "\\input musixtex");
  document.lineIn(Section::opening, "\\input kwt");
}

std::string_view musicSizeLine(int musicSize) {
  switch (musicSize) {
    case 16:
      return "\\smallmusicsize%";
    case 20:
      return "\\normalmusicsize%";
    case 24:
      return "\\largemusicsize%";
    case 29:
      return "\\Largemusicsize%";
    default:
      return {};
  }
}

/// An offset of the page in whole points, in as many characters as its value has before rounding.
std::string offsetText(float offset) {
  constexpr float kTen = 10;
  const int width = offset <= -kTen ? 3 : offset < 0 ? 2 : offset < kTen ? 1 : 2;
  return padded(nearest(offset), width);
}

void writePage(const Layout& page, TexDocument& document) {
  constexpr float kSmallestOffset = 0.1F;
  document.lineIn(Section::setup, "\\nopagenumbers");
  document.lineIn(Section::setup, "\\tracingstats=2\\relax");
  document.lineIn(Section::setup, "\\hsize=", padded(nearest(page.lineWidth), 3), "pt");
  // The height is cut to whole points, not rounded as the width is; the tenth added first keeps a
  // value such as 739.95 at 740 instead of 739.
  document.lineIn(Section::setup, "\\vsize", truncated(page.textHeight + kSmallestOffset), "pt");
  if (std::abs(page.horizontalOffset) > kSmallestOffset)
    document.lineIn(Section::setup, "\\hoffset", offsetText(page.horizontalOffset), "pt");
  if (std::abs(page.verticalOffset) > kSmallestOffset)
    document.lineIn(Section::setup, "\\voffset", offsetText(page.verticalOffset), "pt");
}

// The clefs of all instruments stand in one list, staff by staff, so firstStaff moves on by each
// instrument's staff count: with counts of 2 and 1, the first takes clefs 0 and 1 and the second
// takes clef 2. The counts together must not exceed the number of clefs.
void writeInstruments(const Header& header, TexDocument& document) {
  int firstStaff = 0;
  for (int i = 0; i < countOf(header.instruments); ++i) {
    const Header::Instrument& instrument = header.instruments[i];
    const std::string number = argument(i + 1);
    // The count is written as one character, so it must be below 10.
    document.lineIn(Section::setup, "\\setstaffs", number, static_cast<char>('0' + instrument.staffCount));
    std::string clefs;
    for (int staff = firstStaff; staff < firstStaff + instrument.staffCount; ++staff)
      clefs += clefNumber(header.clefs[staff]);
    // TeX takes a bare character as a whole argument, but several clefs need braces to count as
    // one.
    document.lineIn(Section::setup, "\\setclef", number,
                    instrument.staffCount == 1 ? clefs : concat('{', clefs, '}'));
    firstStaff += instrument.staffCount;
    if (header.clefs[firstStaff - 1] == Clef::octaveTreble)
      document.lineIn(Section::setup, "\\settrebleclefsymbol", number, "\\treblelowoct%");
    document.lineIn(Section::setup, "\\setname", number, '{', instrument.printedName(), '}');
  }
}

void writeSetup(const std::string& jobName, const Score& score, const Layout& layout,
                const PageSetting& firstPage, TexDocument& document) {
  const Header& header = score.header;
  const Settings& settings = score.settings;
  constexpr int kRaisedBarNumberKey = 3;
  document.lineIn(Section::setup, "\\setmaxslurs{24}\\setmaxinstruments{24}%");
  if (settings.slurStyle == SlurStyle::postScript) document.lineIn(Section::setup, "\\input musixps");
  if (const std::string_view size = musicSizeLine(settings.musicSize); !size.empty())
    document.lineIn(Section::setup, size);
  for (int i = 0; i < countOf(settings.instrumentSizes); ++i) {
    const InstrumentSize size = settings.instrumentSizes[i];
    if (size == InstrumentSize::normal) continue;
    document.lineIn(Section::setup, "\\setsize", argument(i + 1),
                    size == InstrumentSize::small ? "\\smallvalue%" : "\\tinyvalue%");
  }
  writePage(layout, document);
  if (layout.key == kRaisedBarNumberKey && header.topClefIsLetterT)
    document.lineIn(Section::setup, "\\def\\raisebarno{4.5\\internote}");
  document.lineIn(Section::setup, "\\def\\nbinstruments{", countOf(header.instruments), '}');
  writeInstruments(header, document);
  // The common key comes first, so that the keys of single instruments below can differ from it.
  document.lineIn(Section::setup, "\\generalsignature{", padded(layout.key, 2), "}%");
  for (const InstrumentKey& key : settings.instrumentKeys) document.lineIn(Section::setup, setSignLine(key));
  const Meter printed = settings.openingMeter ? settings.openingMeter->printed : header.printedMeter;
  if (const std::optional<std::string> meter = meterLine(printed)) document.lineIn(Section::setup, *meter);
  document.lineIn(Section::setup, "\\parindent ", nearest(header.indent * layout.lineWidth), "pt");
  document.lineIn(Section::setup, "\\elemskip1pt\\afterruleskip", fixed(layout.barSkip, 5, 3),
                  "pt\\beforeruleskip0pt\\relax");
  if (firstPage.fills) {
    // The 10 repeats kFilledPageDistance, which firstPage carries for such a page; change them
    // together.
    document.lineIn(Section::setup, "\\stafftopmarg0pt\\staffbotmarg5\\Interligne\\interstaff{10}\\relax");
  } else {
    const float planned = layout.pages.front().staffDistance;
    const float distance = planned * (settings.tightStaves ? kTightStaffFactor : 1.0F);
    // The width follows the distance before tightening, as in openPage. From 9.95 on, one decimal
    // rounds to 10.0 and needs four characters.
    document.lineIn(Section::setup, "\\stafftopmarg0pt\\staffbotmarg0pt\\interstaff{",
                    fixed(distance, planned < 9.95F ? 3 : 4, 1), "}\\relax");
  }
  if (header.clefs.size() == 1) document.lineIn(Section::setup, "\\nostartrule");
  document.lineIn(Section::setup, "\\readmod{", jobName, '}');
}

}  // namespace

// Only a distance above 20 fills the page: 25 gives a filled page with 10, or stays 25 when
// filling is not allowed, and exactly 20 stays 20.
PageSetting pageSettingOf(float plannedStaffDistance, bool mayFill) {
  const bool fills = plannedStaffDistance > kFilledPageFrom && mayFill;
  return {fills, fills ? kFilledPageDistance : plannedStaffDistance};
}

void writePreamble(const std::string& jobName, const Score& score, const Layout& layout,
                   const PageSetting& firstPage, TexDocument& document) {
  writeOpening(jobName, score.header, document);
  writeSetup(jobName, score, layout, firstPage, document);
  if (score.settings.tupletPackage) {
    document.line(
        "\\input tuplet\\def\\xnumt#1#2#3{\\zcharnote{#2}{~}\\def\\tuplettxt{\\smalltype\\it{#3}\\/\\/}}%");
    // In TeX, let copies the meaning a macro has at that moment, so this line must stay below the
    // one that loads the tuplet package.
    document.line("\\let\\ovbkt\\uptuplet\\let\\unbkt\\downtuplet%");
  }
  document.line("\\startmuflex\\startpiece\\addspace\\afterruleskip%");
}

}  // namespace kwt
