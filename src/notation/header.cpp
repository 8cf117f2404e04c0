/*
 * Reads the setup data at the head of the input into a Header and stops with a FatalError or a
 * reader failure at the first value it cannot accept. readHeader calls the readers in the order in
 * which the data stand in the input: TeX lines, numbers, instrument names, clefs, output path.
 * Since they all advance the same reader, changing the order of calls changes which input each one
 * gets. The staff count is read first because the instruments and clefs depend on it, and the
 * instrument list must exist before the names can be filled in.
 */
#include "notation/header.h"

#include <algorithm>

#include "support/numeric.h"
#include "support/text.h"

namespace kwt {
namespace {

constexpr std::string_view kTexBlockMark = "---";
constexpr std::string_view kClefCharacters = "brnamstf012345678";
constexpr int kLongestName = 79;

bool isComment(std::string_view line) {
  return line.starts_with('%');
}

[[noreturn]] void failEarlyEnd() {
  throw FatalError(Transcript().report("Input ends inside the setup data"));
}

// For faults in a value, where the message is printed without a source position.
[[noreturn]] void failPlain(std::string_view message) {
  throw FatalError(Transcript().print(message));
}

/// The next line that is not a comment.
std::string_view takeDataLine(Reader& reader) {
  while (const std::optional<std::string_view> line = reader.takeLine()) {
    if (!isComment(*line)) return *line;
  }
  // Reached only when the reader has no more lines.
  failEarlyEnd();
}

/// Lines between two "---" lines at the very top are TeX for the preamble. Otherwise the numbers begin on the
/// first line, which is read again.
std::vector<std::string> readTexBlock(Reader& reader, const LineStore& lines) {
  const std::string_view first = takeDataLine(reader);
  if (!first.starts_with(kTexBlockMark)) {
    // Goes back to the start of the line just taken, so that the first header number is read from
    // it.
    reader.moveTo(0);
    return {};
  }
  std::vector<std::string> texLines;
  while (true) {
    // Ensures that a line is left, so that value() below has something to return.
    if (reader.nextLineIndex() >= lines.size()) {
      throw FatalError(Transcript().say(R"(You did not terminate type 0 TeX input with "---")"));
    }
    // Taken with takeLine and not takeDataLine, so lines starting with "%" inside the block are
    // kept as TeX.
    const std::string_view line = reader.takeLine().value();
    // Tested again after the line is taken: a closing "---" on the very last line is refused too,
    // as no setup data could follow it.
    if (reader.nextLineIndex() >= lines.size()) {
      throw FatalError(Transcript().say(R"(You did not terminate type 0 TeX input with "---")"));
    }
    if (line.starts_with(kTexBlockMark)) return texLines;
    texLines.emplace_back(line);
  }
}

int integerOf(Reader& reader) {
  // Header numbers may be written with a fraction; counts and codes are rounded to whole numbers.
  return nearest(reader.headerNumber());
}

/// Staves of each instrument: written one by one after a count of 0 or less, else all but one in the first.
void readInstruments(Reader& reader, Header& header, int staffCount) {
  const int instrumentCount = integerOf(reader);
  // This check also keeps the first instrument's staff count below from falling under 1.
  if (instrumentCount > staffCount) failPlain("In setup data, cannot have more instruments than staves");
  if (instrumentCount >= 1) {
    header.instruments.resize(instrumentCount);
    // The other instruments keep their default of one staff. With 5 staves and 3 instruments the
    // first gets 5 - 3 + 1 = 3, and 3 + 1 + 1 makes 5 again.
    header.instruments.front().staffCount = staffCount - instrumentCount + 1;
    return;
  }
  // A count of -2 makes two instruments, whose staff counts are the next two numbers. A count of 0
  // leaves the list empty and fails.
  header.instruments.resize(-instrumentCount);
  if (header.instruments.empty()) failPlain("In setup data, there must be at least one instrument");
  for (Header::Instrument& instrument : header.instruments) {
    instrument.staffCount = integerOf(reader);
    if (instrument.staffCount < 1) failPlain("In setup data, every instrument must have a staff");
  }
}

/// The duration of a meter's denominator; the header cannot go on without one.
int beatOf(int code) {
  const std::optional<int> beat = durationOfCode(code);
  if (!beat) throw FatalError(Transcript().print().say("You entered an invalid note-length value:", code));
  return *beat;
}

void readMeter(Reader& reader, Header& header) {
  // Braces guarantee evaluation from left to right, so the numerator is read before the
  // denominator. Function arguments in parentheses would not give that order.
  header.meter = {integerOf(reader), integerOf(reader)};
  header.printedMeter = {integerOf(reader), integerOf(reader)};
  // With a printed numerator of 0 the denominator may be at most 7.
  if (header.printedMeter.numerator == 0 && header.printedMeter.denominator > 7) {
    failPlain("In setup data, with mtrnmp=0, mtrdnp must be <8");
  }
  header.pickupBeats = reader.headerNumber();
  if (header.meter.numerator <= 0) failPlain("In setup data, mtrnum must be >0");
  if (header.pickupBeats < 0) failPlain("In setup data, mtrnum0 cannot be negative");
}

/// The denominator's code becomes a length only once the whole header has been checked.
void settleBarLengths(Header& header) {
  const int beat = beatOf(header.meter.denominator);
  header.barLength = header.meter.numerator * beat;
  // The pickup may hold part of a beat, so it is multiplied as a float and then rounded. If a beat
  // were 16 long, a pickup of 1.5 would give 24.
  header.pickupLength = nearest(header.pickupBeats * static_cast<float>(beat));
}

void readLayoutNumbers(Reader& reader, Header& header) {
  header.key = integerOf(reader);
  header.pageCount = integerOf(reader);
  header.systemCount = integerOf(reader);
  header.musicSize = integerOf(reader);
  header.indent = reader.headerNumber();
  if (header.indent >= 1) failPlain("In setup data, fracindent must be <1");
  // A page count of 0 passes for every system count that is not negative. Because this test comes
  // first, a negative system count with 0 pages gets this message and not the one about negative
  // values.
  if (header.pageCount > header.systemCount) {
    throw FatalError(Transcript().say("Error in input file: npages > nsyst"));
  }
  if (!isMusicSize(header.musicSize)) throw FatalError(Transcript().report(kMusicSizeMessage));
  if (header.pageCount < 0 || header.systemCount < 0)
    failPlain("In setup data, npages and nsyst cannot be <0");
  if (!isPlayableKey(header.key))
    failPlain("In setup data, key signature cannot have more than 9 sharps or flats");
}

void readNames(Reader& reader, Header& header) {
  for (Header::Instrument& instrument : header.instruments) {
    const std::string_view line = takeDataLine(reader);
    // The name is cut to 79 characters first and trimmed afterwards, so blanks exposed by the cut
    // go too. A blank line gives an empty name.
    instrument.name = withoutTrailingBlanks(line.substr(0, kLongestName));
  }
}

void readClefs(Reader& reader, Header& header, int staffCount) {
  // Called only to move the reader onto the clef line, whose characters are then looked up by
  // column.
  takeDataLine(reader);
  for (int column = 1; column <= staffCount; ++column) {
    const char letter = reader.at(column);
    if (!isOneOf(letter, kClefCharacters)) reader.failAt(column, "There should be a clef symbol here!");
    header.clefs.push_back(clefOf(letter).value_or(Clef::bass));
  }
  // Clefs stand side by side without gaps, so a character here would mean more clefs than staves.
  if (reader.at(staffCount + 1) != ' ') reader.failAt(staffCount + 1, "There should be a blank here!");
  header.topClefIsLetterT = reader.at(staffCount) == 't';
}

void readPath(Reader& reader, Header& header) {
  const std::string_view line = takeDataLine(reader);
  // Everything up to the first blank, or the whole line if there is none. A line that begins with
  // a blank gives an empty path and fails below.
  std::string path(line.substr(0, line.find(' ')));
  if (path.empty() || !isOneOf(path.back(), "/:\\")) {
    reader.failAt(countOf(path), R"(Last character of pathname is not "/",":", or "\"!)");
  }
  std::replace(path.begin(), path.end(), '\\', '/');
  header.outputPath = path;
}

}  // namespace

Header readHeader(Reader& reader, const LineStore& lines) {
  Header header;
  header.texLines = readTexBlock(reader, lines);
  const int staffCount = integerOf(reader);
  if (staffCount > kMostVoices)
    failPlain(concat("  In setup data, number of voices cannot exceed ", kMostVoices));
  if (staffCount < 1) failPlain("In setup data, number of voices must be at least 1");
  readInstruments(reader, header, staffCount);
  readMeter(reader, header);
  readLayoutNumbers(reader, header);
  readNames(reader, header);
  readClefs(reader, header, staffCount);
  readPath(reader, header);
  // Needs the meter and pickup that readMeter stored.
  settleBarLengths(header);
  return header;
}

int Header::staffCountOfInstruments() const {
  int count = 0;
  for (const Instrument& instrument : instruments) count += instrument.staffCount;
  return count;
}

}  // namespace kwt
