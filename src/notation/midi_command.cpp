/*
 * Reads MIDI commands into lists of items and holds the tables and trace output that go with them.
 * scan() takes one letter after another: "M" goes to scanMacro and other letters to scanItem,
 * which hands lists of one value per instrument to separate methods. Between commands the scanner
 * keeps the open recording, the macros already recorded and the last balances, so one object must
 * read the commands in input order. finish() belongs after the last command, since it throws if a
 * recording is still open.
 */
#include "notation/midi_command.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "support/numeric.h"
#include "support/text.h"

namespace kwt {
namespace {

// Counted from 0, as the stored balances are, so it is what an input of 65 gives.
constexpr int kDefaultBalance = 64;

/// 60,000,000 microseconds a minute must fit the three bytes of a tempo event.
constexpr int kSlowestTempo = 4;

/// A pause is announced as a meter of sixteenths, whose numerator is one byte.
constexpr int kLongestPauseInSixteenths = 255;

constexpr int kHighestSetting = 128;  // of programs, velocities and balances, counted from 1

struct InstrumentName {
  std::string_view name;
  int program = 0;  // General MIDI, from 1
};

// Programs here start at 1, which leaves 0 free to mean an unknown name. The size must follow the
// number of entries: too small does not compile, and too large leaves empty names with program 0.
constexpr std::array<InstrumentName, 26> kInstrumentNames = {{
    {"pi", 1},  {"rh", 5},  {"ha", 7},  {"ma", 13}, {"or", 20}, {"gu", 25}, {"ab", 33},
    {"vl", 41}, {"va", 42}, {"vc", 43}, {"cb", 44}, {"tr", 57}, {"tb", 58}, {"tu", 59},
    {"fr", 61}, {"so", 65}, {"al", 66}, {"te", 67}, {"bs", 68}, {"ob", 69}, {"ba", 71},
    {"cl", 72}, {"fl", 74}, {"re", 75}, {"ct", 8},  {"vo", 55},
}};

/// What "v" and "b" say when a value is missing or out of range.
struct RangeMessages {
  std::string_view expected;
  std::string_view outOfRange;
};

constexpr RangeMessages kVelocityMessages = {"Expected a midi velocity number here!",
                                             "Midi velocity must be in range 1-128!"};
constexpr RangeMessages kBalanceMessages = {"Expected a balance number here!",
                                            "Midi balance must be in range 1-128!"};

/// The letter that begins each item but the macros, which all begin with "M".
struct ItemLetter {
  char letter;
  MidiItem::Kind kind;
};

constexpr std::array<ItemLetter, 8> kItemLetters = {{
    {'t', MidiItem::Kind::tempo},
    {'p', MidiItem::Kind::pause},
    {'i', MidiItem::Kind::instruments},
    {'v', MidiItem::Kind::velocities},
    {'b', MidiItem::Kind::balances},
    {'T', MidiItem::Kind::transpositions},
    {'g', MidiItem::Kind::gap},
    {'d', MidiItem::Kind::dump},
}};

std::optional<MidiItem::Kind> kindOfLetter(char letter) {
  for (const ItemLetter& entry : kItemLetters) {
    if (entry.letter == letter) return entry.kind;
  }
  return std::nullopt;
}

// Leaves out 0 because macro IDs, programs, velocities and balances start at 1; "05" is refused as
// well.
bool isLeadingDigit(char c) {
  return c >= '1' && c <= '9';
}

/// A stray character after the values of "i", "v", "b" or "T" is most often one value too many.
Transcript countHint() {
  return Transcript().report("May be too many args to i,v,b, or T. As of Ver. 2.7, should be noinst, not nv");
}

// Starts before the number and ends on its last character, so the caller's next() gets what
// follows it.
int scanMacroNumber(Reader& reader) {
  if (!isLeadingDigit(reader.next())) reader.fail("Expected MidiMacro ID number here!");
  const int number = nearest(reader.number());
  reader.back();
  return number;
}

// Accepts 0, unlike scanMacroNumber, and rounds a fraction: "60.4" gives 60.
float scanWholeNumber(Reader& reader, std::string_view message) {
  if (!isDigit(reader.next())) reader.fail(message);
  const float value = static_cast<float>(nearest(reader.number()));
  reader.back();
  return value;
}

}  // namespace

char letterOf(MidiItem::Kind kind) {
  for (const ItemLetter& entry : kItemLetters) {
    if (entry.kind == kind) return entry.letter;
  }
  return 'M';
}

int programOfInstrumentName(std::string_view name) {
  for (const InstrumentName& entry : kInstrumentNames) {
    if (entry.name == name) return entry.program;
  }
  return 0;
}

void traceMidiItem(Console& console, char letter) {
  console.say("#11946 In getmidi,durg:", std::string_view(&letter, 1));
}

void traceInstrumentName(Console& console, std::string_view name) {
  console.say("#12012 in getmidi, inst=", name);
}

void traceBalance(Console& console, int balance) {
  console.say("#12077 set midibal to", balance);
}

void traceBalances(Console& console, int firstChannelBalance, int secondChannelBalance,
                   int firstInstrumentBalance, int secondInstrumentBalance) {
  console.say("#12086 midbc0,1,midibal1,2:", firstChannelBalance, secondChannelBalance,
              firstInstrumentBalance, secondInstrumentBalance);
}

// There are at least two balances because scanItem traces the first two even for a single
// instrument. The extra place in recorded_ lets a macro ID serve directly as its index; place 0
// stays unused.
MidiCommandScanner::MidiCommandScanner(int instrumentCount, Console& console)
    : instrumentCount_(instrumentCount),
      console_(console),
      balances_(std::max(instrumentCount, 2), kDefaultBalance),
      recorded_(kMostMidiMacros + 1, false) {}

MidiCommand MidiCommandScanner::scan(Reader& reader) {
  MidiCommand command;
  while (true) {
    const char letter = reader.next();
    traceMidiItem(console_, letter);
    if (letter == ' ') return command;
    MidiItem item{.position = reader.position()};
    if (letter == 'M') {
      scanMacro(reader, item);
      // A closing "M" before a blank ends the command with that blank still unread and untraced,
      // whereas the usual end consumes it.
      const bool endsCommand = item.kind == MidiItem::Kind::endRecording && reader.peek() == ' ';
      command.items.push_back(std::move(item));
      if (endsCommand) return command;
    } else {
      scanItem(reader, item);
      command.items.push_back(std::move(item));
    }
  }
}

void MidiCommandScanner::finish() const {
  if (openRecording_) {
    throw InputError(openRecording_->position, "You tried to record a MidiMacro while already recording!");
  }
}

void MidiCommandScanner::scanItem(Reader& reader, MidiItem& item) {
  using Kind = MidiItem::Kind;
  const std::optional<Kind> kind = kindOfLetter(reader.current());
  // With two instruments, "i1:2:3" takes 1 and 2, and the 3 then arrives here in place of a
  // letter; hence the hint about too many values.
  if (!kind) throw InputError(reader.position(), "Illegal character in MIDI input data!", countHint());
  item.kind = *kind;
  switch (item.kind) {
    case Kind::tempo:
      item.number = scanWholeNumber(reader, "Expected an integer here for the midi tempo!");
      // At 4 a beat lasts 15,000,000 microseconds, under the three-byte limit of 16,777,215; at 3
      // it would be 20,000,000.
      if (item.number < kSlowestTempo) reader.fail("Midi tempo must be at least 4!");
      return;
    case Kind::pause:
      if (!isOneOf(reader.next(), "0123456789.")) reader.fail("Expected a number here for the pause!");
      item.number = reader.number();
      reader.back();
      // 63.75 quarters are 255 sixteenths and pass; 64 would be 256.
      if (nearest(4 * item.number) > kLongestPauseInSixteenths) {
        reader.fail("A midi pause can last at most 63.75 quarter notes!");
      }
      return;
    case Kind::instruments:
      scanInstrumentValues(reader, item);
      return;
    case Kind::velocities:
      scanRangeValues(reader, item);
      return;
    case Kind::balances:
      scanRangeValues(reader, item);
      traceBalances(console_, 0, 0, balances_[0], balances_[1]);
      return;
    case Kind::transpositions:
      scanTranspositions(reader, item);
      return;
    case Kind::gap:
      item.number = scanWholeNumber(reader, "Expected an integer here for the midi gap!");
      return;
    case Kind::dump:
    case Kind::record:  // the macros are read by scanMacro
    case Kind::play:
    case Kind::endRecording:
      return;
  }
}

// "MR3" opens recording 3, "MP3" plays it, and "M" before another character, except a digit from 1
// to 9, ends the open one. A macro becomes playable when its recording ends, and the same ID may
// be recorded again.
void MidiCommandScanner::scanMacro(Reader& reader, MidiItem& item) {
  using Kind = MidiItem::Kind;
  const char action = reader.next();
  if (action == 'R') {
    if (openRecording_) reader.fail("You tried to record a MidiMacro while already recording!");
    item.kind = Kind::record;
    item.number = static_cast<float>(scanMacroNumber(reader));
    if (item.number > kMostMidiMacros) reader.fail("MidiMacro ID cannot exceed 20!");
    // Set after the limit check, so the index used when the recording ends stays within recorded_.
    openRecording_ = item;
  } else if (action == 'P') {
    item.kind = Kind::play;
    const int number = scanMacroNumber(reader);
    item.number = static_cast<float>(number);
    if (openRecording_) reader.fail("You tried to play a MidiMacro before ending recording!");
    // Must come before the lookup below, which would otherwise read past the end of recorded_.
    if (number > kMostMidiMacros) reader.fail("MidiMacro ID cannot exceed 20!");
    if (!recorded_[number]) reader.fail("Cannot play a MIDI macro before recording it!");
  } else if (isLeadingDigit(action)) {
    reader.fail("Illegal character in MidiMacro sub-command!");
  } else {
    if (!openRecording_) reader.failBefore("You tried to end a MidiMacro before starting one!");
    item.kind = Kind::endRecording;
    item.number = openRecording_->number;
    recorded_[static_cast<int>(item.number)] = true;
    openRecording_.reset();
    // The character after "M" was read to tell the actions apart and belongs to what follows:
    // "Mt60" ends the recording and then sets a tempo.
    reader.back();
  }
}

void MidiCommandScanner::scanInstrumentValues(Reader& reader, MidiItem& item) {
  for (int instrument = 0; instrument < instrumentCount_; ++instrument) {
    const char first = reader.next();
    // Characters below "a" in ASCII, capitals included, are held to be numbers; the rest are taken
    // as the first letter of a name. With two instruments "i1vl" gives 0 and 40.
    if (first < 'a') {
      if (!isLeadingDigit(first)) reader.fail("Expected a midi instrument number here!");
      const int program = nearest(reader.number());
      if (program > kHighestSetting) reader.failBefore("Midi instrument number must be in range 1-128!");
      // A colon is consumed as a separator after a number, but not after a name, where the next
      // value must follow directly.
      if (reader.current() != ':') reader.back();
      item.values.push_back(program - 1);
      continue;
    }
    const char second = reader.next();
    const std::string name{first, second};
    const int program = programOfInstrumentName(name);
    if (program == 0) reader.fail("Unrecognized 2-letter midi instrument name!");
    item.values.push_back(program - 1);
    traceInstrumentName(console_, name);
    item.instrumentNames.push_back(name);
  }
}

void MidiCommandScanner::scanRangeValues(Reader& reader, MidiItem& item) {
  const bool isBalance = item.kind == MidiItem::Kind::balances;
  const RangeMessages& messages = isBalance ? kBalanceMessages : kVelocityMessages;
  for (int instrument = 0; instrument < instrumentCount_; ++instrument) {
    if (!isLeadingDigit(reader.next())) reader.fail(messages.expected);
    const int value = nearest(reader.number()) - 1;
    if (isBalance) {
      balances_[instrument] = value;
      traceBalance(console_, value);
    }
    // The value is already one lower than typed: 128 passes as 127, and 129 fails as 128.
    if (value >= kHighestSetting) reader.failBefore(messages.outOfRange);
    if (reader.current() != ':') reader.back();
    item.values.push_back(value);
  }
}

void MidiCommandScanner::scanTranspositions(Reader& reader, MidiItem& item) const {
  for (int instrument = 0; instrument < instrumentCount_; ++instrument) {
    const char sign = reader.next();
    if (sign != '+' && sign != '-') reader.fail("Expected \"+\" or \"-\" for midi transposition here!");
    if (!isDigit(reader.next())) reader.fail("Expected a number here!");
    const int amount = nearest(reader.number());
    // The sign of the next amount separates the values, so no colon is taken: "T+12-5" gives 12
    // and -5.
    reader.back();
    item.values.push_back(sign == '-' ? -amount : amount);
  }
}

}  // namespace kwt
