#include "notation/commands/command_scanner.h"
#include "support/numeric.h"

// "m" changes the meter, "K" the key or the transposition.

namespace kwt {
namespace {

constexpr std::string_view kIllegalMeter = R"(Illegal character in "m" command for meter change!)";

/// The digits of a number in the slash form "m12/8/12/8", from `first` up to the column before `end`. A
/// numerator may be negative, as in "m3/4/-3/4".
int slashNumber(const Reader& reader, int first, int end, bool isNumerator) {
  constexpr int kLongestNumber = 3;
  const bool negative = isNumerator && reader.at(first) == '-' && first + 1 < end;
  const int digits = negative ? first + 1 : first;
  int value = 0;
  for (int column = digits; column < end; ++column) {
    if (!isDigit(reader.at(column)) || column - digits >= kLongestNumber)
      reader.failAt(column, kIllegalMeter);
    value = value * 10 + digitValue(reader.at(column));
  }
  return negative ? -value : value;
}

/// One number of the compact form "m3434", "m128128", "m-3o4": a digit, "1" and a digit, "o" for 1, or,
/// for a numerator, "-" and a digit.
int compactNumber(Reader& reader, bool isNumerator) {
  const char c = reader.next();
  if (c == 'o') return 1;
  if (c == '-' && isNumerator) {
    if (!isDigit(reader.next())) reader.fail(kIllegalMeter);
    return -digitValue(reader.current());
  }
  if (!isDigit(c)) reader.fail(kIllegalMeter);
  if (c == '1' && isDigit(reader.peek())) return 10 + digitValue(reader.next());
  return digitValue(c);
}

/// A meter in the slash form when a "/" comes within three characters, else in the compact form. It ends
/// on the character that ends it.
Meter readMeter(Reader& reader) {
  const int start = reader.column();
  const bool slashForm =
      reader.at(start + 1) == '/' || reader.at(start + 2) == '/' || reader.at(start + 3) == '/';
  if (!slashForm) {
    const int numerator = compactNumber(reader, true);
    return {numerator, compactNumber(reader, false)};
  }
  int slash = start + 1;
  while (reader.at(slash) != '/') ++slash;
  const int numerator = slashNumber(reader, start + 1, slash, true);
  int end = slash + 1;
  while (end <= slash + 3 && reader.at(end) != '/') ++end;
  if (end > slash + 3) {
    end = slash + 1;
    while (end <= slash + 3 && reader.at(end) != ' ') ++end;
  }
  const int denominator = slashNumber(reader, slash + 1, end, false);
  reader.moveTo(end);
  return {numerator, denominator};
}

}  // namespace

void scanMeterChange(ScanContext& context) {
  Reader& reader = context.reader;
  Timing& timing = context.timing;
  if (!timing.atBlockStart()) {
    throw InputError(reader.position(), "Meter change only OK in voice 1, at start of block!",
                     Transcript().say("voice number is", timing.voiceNumber()));
  }
  if (!isDigit(reader.peek())) {
    reader.next();
    reader.fail(kIllegalMeter);
  }
  MeterCommand command;
  command.meter = readMeter(reader);
  if (command.meter.numerator == 0) reader.failBefore("Digit 0 not allowed here!");
  const std::optional<int> beat = durationOfCode(command.meter.denominator);
  if (!beat) {
    throw FatalError(
        Transcript().print().say("You entered an invalid note-length value:", command.meter.denominator));
  }
  command.printed = readMeter(reader);
  // Before the first note of the piece it is no change: the piece opens in that meter.
  command.opensPiece = timing.inFirstBlock();
  if (command.opensPiece) context.settings.openingMeter = OpeningMeter{command.meter, command.printed};
  if (timing.changeBarLength(command.meter.numerator * *beat)) context.settings.dropsPickup = true;
  context.symbols.add(command);
}

namespace {

/// A signed whole number whose first digit must be next.
int readSignedWhole(Reader& reader, char sign, std::string_view message) {
  if (!isDigit(reader.next())) reader.fail(message);
  const int value = nearest(reader.number());
  return sign == '-' ? -value : value;
}

char readSign(Reader& reader, std::string_view message) {
  const char sign = reader.current();
  if (sign != '+' && sign != '-') reader.fail(message);
  return sign;
}

void checkKey(const Reader& reader, int key) {
  if (!isPlayableKey(key)) reader.failBefore("Key signature cannot have more than 9 sharps or flats!");
}

/// "Ki2+2+3i3-3-1": groups of instrument, transposition and key, joined by "i".
std::vector<InstrumentTransposition> readInstrumentTranspositions(Reader& reader, int instrumentCount) {
  std::vector<InstrumentTransposition> entries;
  while (true) {
    if (!isOneOf(reader.next(), "123456789")) reader.fail("There must be an instrument number here!");
    InstrumentTransposition entry{.instrument = nearest(reader.number())};
    if (entry.instrument > instrumentCount) reader.fail("Instrument number out of range!");
    --entry.instrument;
    const char transpositionSign =
        readSign(reader, R"(1st character after instrument number must be "+,-"!)");
    entry.transposition =
        readSignedWhole(reader, transpositionSign, "There must be a transposition amount here!");
    const char keySign = readSign(reader, R"(1st character after transposition amount must be "+,-"!)");
    entry.key = readSignedWhole(reader, keySign, "There must be a key indicator here!");
    checkKey(reader, entry.key);
    entries.push_back(entry);
    if (reader.current() == ' ') return entries;
    if (reader.current() != 'i') reader.fail(R"(There must be blank or "i" here!)");
  }
}

/// "K+0+2" inside a bar takes effect at the next bar line as far as the layout is concerned. Before the first
/// note of the piece it is no change: the piece opens in that key.
void addKeyChange(ScanContext& context, KeyCommand& command, const Header& header) {
  Timing& timing = context.timing;
  if (context.state.keyChangeGiven) context.reader.fail("Only one key change allowed per input block!");
  context.state.keyChangeGiven = true;
  const bool insideBar = !timing.atBarLine();
  const int signature = context.settings.key - header.key + command.key;
  checkKey(context.reader, signature);
  command.opensPiece = timing.inFirstBlock() && timing.atBlockStart();
  if (command.opensPiece) {
    context.settings.openingKey = signature;
  } else {
    context.settings.keyChanges.push_back({.barsBefore = timing.barsCompleted() + (insideBar ? 1 : 0),
                                           .insideBar = insideBar,
                                           .key = signature});
  }
  context.state.markForNextNote = context.symbols.position();
}

}  // namespace

void scanKeyCommand(ScanContext& context, const Header& header) {
  Reader& reader = context.reader;
  KeyCommand command;
  char first = reader.next();
  while (first == 'n') {
    command.ignoreNaturals = true;
    first = reader.next();
  }
  if (!isOneOf(first, "+-i")) reader.fail(R"("K" (transpose or key change) must be followed by "+,-,i,n"!)");
  if (first == 'i') {
    command.kind = KeyCommand::Kind::instruments;
    command.instruments = readInstrumentTranspositions(reader, countOf(header.instruments));
    if (context.timing.inFirstBlock()) {
      context.settings.instrumentKeys.clear();
      for (const InstrumentTransposition& entry : command.instruments) {
        context.settings.instrumentKeys.push_back({entry.instrument, entry.key});
      }
    }
    context.symbols.add(std::move(command));
    return;
  }

  const int amount = readSignedWhole(reader, first, "1st +/- must be followed by a number!");
  const char keySign = readSign(reader, R"(1st number after "K" must be followed by "+,-"!)");
  reader.next();
  const float keyNumber = reader.number();
  command.key = truncated(keyNumber + 0.1F) * (keySign == '-' ? -1 : 1);
  reader.back();
  checkKey(reader, command.key);
  command.transposition = amount;

  const bool transposes = amount != 0 || first == '-';
  if (transposes) {
    if (!context.timing.inFirstBlock()) reader.fail("Transposition must be at top of first input block!");
    command.kind = KeyCommand::Kind::transposition;
    context.settings.key = command.key;
  } else {
    addKeyChange(context, command, header);
  }
  context.symbols.add(std::move(command));
}

}  // namespace kwt
