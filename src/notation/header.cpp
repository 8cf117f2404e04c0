#include "notation/header.h"

#include "support/numeric.h"

namespace kwt {

Header readHeader(Reader& reader) {
  const auto integer = [&] { return nearest(reader.headerNumber()); };
  Header header;
  const int staffCount = integer();
  header.instruments.resize(integer());
  header.instruments.at(0).staffCount = staffCount - countOf(header.instruments) + 1;
  header.meter = {integer(), integer()};
  header.printedMeter = {integer(), integer()};
  header.barLength = header.meter.numerator * durationOfCode(header.meter.denominator).value();
  header.pickupBeats = reader.headerNumber();
  header.key = integer();
  header.pageCount = integer();
  header.systemCount = integer();
  header.musicSize = integer();
  header.indent = reader.headerNumber();
  for (Header::Instrument& instrument : header.instruments) instrument.name = reader.takeLine().value();
  const std::string_view clefs = reader.takeLine().value();
  for (const char clef : clefs) header.clefs.push_back(clefOf(clef).value());
  header.outputPath = reader.takeLine().value();
  return header;
}

}  // namespace kwt
