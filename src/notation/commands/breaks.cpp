/*
 * Reads the symbols that fix the division into systems and pages, character by character, and
 * stops with an error at the first thing that does not fit. The counts go straight into Settings.
 * A line break leaves two results: a LineBreak record in settings.lineBreaks for the layout, and a
 * LineBreakCommand among the symbols for the writing pass. Later breaks are checked against that
 * list and take their indent from it, so its ascending order matters. A shortened system also sets
 * a flag in the scan state, without which a coda is refused.
 */
#include <optional>

#include "notation/commands/command_scanner.h"
#include "support/numeric.h"

// "S" sets the numbers of systems and pages, "L" forces a line break or starts a movement, "LC" a coda.

namespace kwt {
namespace {

// A smaller indent counts as none: "i.0" makes movementIndent look for an earlier indent, although
// the command itself keeps the 0 as written.
constexpr float kNoIndent = 0.001F;
constexpr std::string_view kClefCharacters = "tsmanrbf012345678";

/// A count from 1 to 9 written as one digit, or up to 29 as ":" and two digits.
std::optional<int> readListNumber(Reader& reader, std::string& written) {
  // `written` receives the digits without the ":", so its length tells the caller which error
  // message fits. "7" gives 7; ":12" gives 10 * 1 + 2 = 12; ":07" is refused because the tens must
  // be 1 or 2.
  const char first = reader.next();
  if (first != ':') {
    written = std::string(1, first);
    if (first < '1' || first > '9') return std::nullopt;
    return digitValue(first);
  }
  const char tens = reader.next();
  const char ones = reader.next();
  written = std::string{tens, ones};
  if ((tens != '1' && tens != '2') || !isDigit(ones)) return std::nullopt;
  return 10 * digitValue(tens) + digitValue(ones);
}

/// "n213tbt": the instruments of the movement, by number, and a clef for each of their staves.
void readInstrumentList(ScanContext& context, const Header& header, MovementCommand& movement) {
  // In "n213tbt" the count is 2, and instruments 1 and 3 are stored as indices 0 and 2. If these
  // have one staff and two staves, exactly three clefs must follow. How many clefs are read thus
  // depends on the header, not on the input.
  Reader& reader = context.reader;
  const int instrumentCount = countOf(header.instruments);
  std::string written;
  const std::optional<int> count = readListNumber(reader, written);
  if (!count) reader.fail(concat("Illegal new number of instruments ", written, " at movement break!"));
  if (*count > instrumentCount) reader.fail("New number of instruments must be <= original!");

  std::vector<int> instruments;
  int staffCount = 0;
  for (int k = 0; k < *count; ++k) {
    const std::optional<int> number = readListNumber(reader, written);
    if (!number) {
      reader.fail(written.size() == 1
                      ? concat("Illegal instrument number ", written, " at movement break!")
                      : concat("Illegal 2-digit instrument number ", written, " at movement break!"));
    }
    if (*number > instrumentCount) reader.fail("New instrument number must be <= original noinst!");
    instruments.push_back(*number - 1);
    staffCount += header.instruments[*number - 1].staffCount;
  }
  for (int staff = 0; staff < staffCount; ++staff) {
    const char clef = reader.next();
    if (!isOneOf(clef, kClefCharacters)) reader.fail("Must have t,s,m,a,n,r,b,f or 1-7 as clef symbol here!");
    movement.clefs.push_back(clefOf(clef).value_or(Clef::treble));
  }
  movement.instruments = std::move(instruments);
  movement.showsNames = true;
  // Has to happen before scanLineBreak takes the staff count for its LineBreak record.
  context.timing.changeStaffCount(staffCount);
}

/// The options of "M", which the first character that is none of them ends.
MovementCommand readMovement(ScanContext& context, const Header& header) {
  // Options may come in any order and may be repeated, the later value replacing the earlier one.
  // A blank is the only regular end, and it stays the current character for the caller. After a
  // number the reader steps back, since number() has already moved on to the character that the
  // next round has to read.
  Reader& reader = context.reader;
  MovementCommand movement;
  while (true) {
    const char option = reader.next();
    if (option == '+') {
      if (!isOneOf(reader.next(), "123456789")) reader.fail("Integer required here!");
      movement.gap = nearest(reader.number());
      reader.back();
    } else if (option == 'i') {
      if (!isOneOf(reader.next(), ".123456789")) reader.fail("Decimal number required here!");
      movement.indent = reader.number();
      reader.back();
    } else if (option == 'c') {
      movement.continuesBarNumbers = true;
    } else if (option == 'r') {
      const char sign = reader.next();
      if (sign != '+' && sign != '-')
        reader.fail(R"(Must have "+" or "-" after "r" as movement break option!)");
      movement.showsNames = sign == '+';
    } else if (option == 'n') {
      readInstrumentList(context, header, movement);
    } else if (option == ' ') {
      return movement;
    } else {
      reader.fail("Illegal character after Movement break symbol!");
    }
  }
}

/// Without "i" a movement is indented as the one before, or as the first system.
float movementIndent(const Settings& settings, const MovementCommand& movement, const Header& header) {
  if (movement.indent && *movement.indent >= kNoIndent) return *movement.indent;
  // Goes from the newest break to the oldest and passes over breaks without a movement. After a
  // movement with "i.15" and a plain break, a movement without "i" gets .15 again.
  for (auto before = settings.lineBreaks.rbegin(); before != settings.lineBreaks.rend(); ++before) {
    if (before->movementIndent) return *before->movementIndent;
  }
  return header.indent;
}

/// With the layout choosing the pages, a forced line break may not be what the user meant.
void confirmBreak(ScanContext& context, int system) {
  // Only an answer that starts with "y" or "Y" goes on. An empty answer counts as a refusal, and a
  // refusal throws FatalError with nothing more to print.
  Console& console = context.console;
  console.print().say("WARNING! You forced a line break at line ", system, " but npage = 0.  Continue?");
  const std::string answer = console.ask();
  if (answer.empty() || (answer.front() != 'y' && answer.front() != 'Y')) throw FatalError(Transcript());
}

// With a page count of 0 each page number is too large, so "P" needs a count set beforehand.
void readPageBreak(ScanContext& context, LineBreak& lineBreak) {
  Reader& reader = context.reader;
  if (!isOneOf(reader.next(), "123456789")) reader.fail("Need integer to define forced page break!");
  const int page = nearest(reader.number());
  if (page > context.settings.pageCount) reader.failBefore("Forced page break at page num > npages!");
  for (auto before = context.settings.lineBreaks.rbegin(); before != context.settings.lineBreaks.rend();
       ++before) {
    // Only the latest forced page has to be compared, since this check has kept the earlier ones
    // ascending. Pages are stored from 0: after "P3" the record holds 2, and 2 + 1 >= 3 refuses a
    // second "P3" while "P4" passes.
    if (!before->page) continue;
    if (*before->page + 1 >= page) reader.failBefore("Forced page break numbers must increase!");
    break;
  }
  lineBreak.page = page - 1;
}

// Raises the flag that scanCoda asks for and clears.
void readShortSystem(ScanContext& context, LineBreakCommand& command) {
  Reader& reader = context.reader;
  context.state.shortSystemPending = true;
  if (!isOneOf(reader.next(), "1234567890.")) reader.fail("Need number to define line shortening fraction!");
  command.shortWidth = reader.number();
  // This only shows a message and goes on; the check for illegal characters in scanLineBreak then
  // raises the error.
  if (!isOneOf(reader.current(), " PM")) context.display.show(reader.position(), "Need blank here!");
}

// Uses up the pending short system, so a second coda needs another "S" break first. An "n" belongs
// to the symbol and stays consumed, whereas a blank is given back.
void scanCoda(ScanContext& context) {
  Reader& reader = context.reader;
  if (!context.state.shortSystemPending) reader.fail(R"(Cannot use "LC" without first using "L[n]S"!)");
  context.state.shortSystemPending = false;
  if (!isOneOf(reader.next(), "1234567890.")) reader.fail("Need number to define coda length!");
  CodaCommand coda{.width = reader.number()};
  if (reader.current() != ' ' && reader.current() != 'n') reader.fail(R"(Need blank or "n" here!)");
  coda.hidesBarNumber = reader.current() == 'n';
  if (!coda.hidesBarNumber) reader.back();
  context.symbols.add(coda);
}

/// A number of "S" may start with a blank: the digits right after it, or 0 when none follow. The character
/// after the number is then the current one.
float numberFromDigitOrBlank(Reader& reader) {
  // In "S 12" the blank is skipped and 12 is read. In "S P3" no digit follows the blank, so the
  // result is 0 and "P" becomes the current character, ready for the caller's loop.
  if (reader.current() != ' ') return reader.number();
  const bool numberFollows = isDigit(reader.peek()) || reader.peek() == '.';
  reader.next();
  return numberFollows ? reader.number() : 0;
}

}  // namespace

// "S12P3" sets 12 systems and 3 pages. "P" and "m" may follow in either order, and a repeated one
// replaces the earlier number. No symbol is added.
void scanSystemCount(ScanContext& context) {
  Reader& reader = context.reader;
  Settings& settings = context.settings;
  if (!context.timing.inFirstBlock()) reader.fail(R"("S" can only be in first input block!)");
  if (!isOneOf(reader.next(), "123456789 ")) reader.fail(R"(A digit must follow "S"!)");
  settings.systemCount = nearest(numberFromDigitOrBlank(reader));
  // A size that no music has is refused, at its last digit, once the symbol has been read whole.
  std::optional<int> badSizeColumn;
  while (reader.current() == 'P' || reader.current() == 'm') {
    const char what = reader.current();
    if (!isOneOf(reader.next(), "123456789 ")) reader.fail("Must have a number here!");
    const int number = nearest(numberFromDigitOrBlank(reader));
    if (what == 'P') {
      settings.pageCount = number;
    } else {
      // The reader already stands behind the number, hence the column less 1. The first bad size
      // is the one reported, and an illegal character later in the symbol is reported before it.
      if (!isMusicSize(number) && !badSizeColumn) badSizeColumn = reader.column() - 1;
      settings.musicSize = number;
    }
  }
  if (reader.current() != ' ') reader.fail(R"(Illegal character in "S" symbol!)");
  if (badSizeColumn) reader.failAt(*badSizeColumn, kMusicSizeMessage);
}

void scanLineBreak(ScanContext& context, const Header& header) {
  Reader& reader = context.reader;
  Settings& settings = context.settings;
  // Looks ahead without moving, so that the position stored in the LineBreak below is still that
  // of the "L".
  if (reader.peek() == 'C') {
    reader.next();
    scanCoda(context);
    return;
  }
  LineBreak lineBreak{.bar = context.timing.barsCompleted(), .position = reader.position()};
  if (!isOneOf(reader.next(), "123456789")) reader.fail("Need integer to define forced line break!");
  LineBreakCommand command{.system = nearest(reader.number())};
  // The record counts systems from 0 and the command from 1: "L5" gives 4 and 5.
  lineBreak.system = command.system - 1;
  if (command.system == 1) reader.failBefore(R"(For now, "L1" not allowed!)");
  // Equal numbers are refused too. The list therefore ascends strictly, and comparing with its
  // last entry is enough.
  if (!settings.lineBreaks.empty() && settings.lineBreaks.back().system >= lineBreak.system) {
    reader.failBefore("You already forced a line break at a later line!");
  }
  if (settings.pageCount != 0) {
    if (command.system > settings.systemCount) reader.fail("Forced line break at line num > nsyst!");
    if (!isOneOf(reader.current(), " PMS")) reader.fail(R"(Must have " ", "P", "M", or "S" here!)");
  } else {
    confirmBreak(context, command.system);
  }
  // Each suffix is tested once, which fixes the order "S", "P", "M". In "L5P2S.8" the "S" comes
  // too late and is an illegal character.
  if (reader.current() == 'S') readShortSystem(context, command);
  if (reader.current() == 'P') readPageBreak(context, lineBreak);
  if (reader.current() != ' ' && reader.current() != 'M')
    reader.fail("Illegal character in linebreak symbol!");
  if (reader.current() == 'M') {
    command.movement = std::make_shared<const MovementCommand>(readMovement(context, header));
    // The new break is not in the list yet, so the search for an inherited indent sees only
    // earlier ones.
    lineBreak.movementIndent = movementIndent(settings, *command.movement, header);
  }
  lineBreak.staffCount = context.timing.staffCount();
  // Stored last, so a symbol that fails on the way leaves no record behind.
  settings.lineBreaks.push_back(lineBreak);
  reader.back();
  context.symbols.add(std::move(command));
}

}  // namespace kwt
