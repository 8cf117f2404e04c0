/*
 * Reads a space symbol, whose letters and number may come in any order, and then acts on the
 * combination found. Plain spaces are added to the current bar's total, and group shifts are
 * opened and closed through the timing object. Unless "P" hides it, the space is also added as a
 * symbol.
 */
#include "model/layout.h"
#include "notation/marks/mark_scanners.h"

namespace kwt {
namespace {

struct SpaceReading {
  bool hidden = false;   // "P": for other tools
  bool shift = false;    // "S"
  bool group = false;    // ":"
  bool unusedB = false;  // "B"
  std::optional<float> points;
};

void markOnce(Reader& reader, bool& mark) {
  if (mark) reader.fail("Only one allowed per symbol!");
  mark = true;
}

SpaceReading readSpace(Reader& reader, float headWidth) {
  SpaceReading reading;
  while (true) {
    const char c = reader.next();
    if (c == 'P') {
      markOnce(reader, reading.hidden);
    } else if (c == 'B') {
      markOnce(reader, reading.unusedB);
    } else if (c == 'S') {
      markOnce(reader, reading.shift);
    } else if (c == ':') {
      markOnce(reader, reading.group);
    } else if (isOneOf(c, "+-.0123456789")) {
      float amount = 0;
      if (c == '+' || c == '-') {
        amount = readNumberAfterSign(reader);
        if (c == '-') amount = -amount;
      } else {
        amount = reader.number();
      }
      // Without "p" the number counts note heads: at a head width of 6 points "X2.5 " gives 15,
      // while "X12p " gives 12. A later number replaces an earlier one.
      if (reader.current() != 'p') {
        amount *= headWidth;
        reader.back();
      }
      reading.points = amount;
    } else if (c == ' ') {
      return reading;
    } else {
      reader.fail(R"(Not allowed in "X" symbol!)");
    }
  }
}

}  // namespace

void scanSpace(ScanContext& context) {
  Reader& reader = context.reader;
  const float headWidth = static_cast<float>(context.settings.musicSize) * kHeadWidthPerPoint;
  const SpaceReading reading = readSpace(reader, headWidth);
  if ((reading.hidden && reading.unusedB) || (reading.shift && reading.group)) {
    reader.failBefore(R"(Cannot have both "P" and "B" or "S" and ":"!)");
  }
  Timing& timing = context.timing;
  // A colon without a number closes a group shift, and one with a number opens it; groups cannot
  // nest.
  if (reading.group && !reading.points) {
    if (!timing.groupShiftOpen()) reader.fail("Ended a group shift without starting one!");
    timing.setGroupShift(false);
  } else if (reading.group) {
    if (timing.groupShiftOpen()) reader.fail("Started a group shift without stopping prior one!");
    timing.setGroupShift(true);
  }
  if (!reading.points && !reading.group)
    reader.fail(R"(Must have either a number or a colon in "X" symbol!)");
  // A number is certain here, because a symbol with neither number nor colon has failed just
  // above.
  if (!reading.hidden && !reading.shift && !reading.group) timing.currentBar().userSpace += *reading.points;
  if (reading.hidden) return;

  // The 0 is used just for the end of a group, which has no number.
  SpaceSymbol space{.points = reading.points.value_or(0)};
  if (reading.shift) {
    space.kind = SpaceSymbol::Kind::shift;
  } else if (reading.group) {
    space.kind = reading.points ? SpaceSymbol::Kind::groupStart : SpaceSymbol::Kind::groupEnd;
  }
  context.symbols.add(space);
}

}  // namespace kwt
