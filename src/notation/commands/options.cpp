/*
 * Reads a run of option letters into one list that keeps their order, and adds it to the symbols
 * as a single command. Many letters also change Settings or the scan state at once, while the run
 * is still being read, so a later letter can undo what an earlier one set. Two letters, "N" and
 * "R", take the rest of the input line and end the run; otherwise a blank ends it.
 */
#include "notation/commands/command_scanner.h"
#include "support/numeric.h"

// "A" and its option letters, each of which switches a setting of the score.

namespace kwt {
namespace {

constexpr int kManyStaves = 8;  // from here on "Ae" tightens the staves

/// The page presets of "Acl" and "Ac4".
void setPagePreset(Settings& settings, char preset) {
  // The "l" preset moves the offsets and leaves height and width as they are. The other branch is
  // "4", since the caller lets no third character through.
  PageSize& page = settings.page;
  if (preset == 'l') {
    page.horizontalOffset = -25.0F;
    page.verticalOffset = -45.0F;
  } else {
    page.height = 745.0F;
    page.width = 499.0F;
    page.horizontalOffset = -24.0F;
    page.verticalOffset = -24.0F;
  }
}

// Serves a single command: scanOptions makes one, calls read() once and drops it. It owns nothing
// but references.
class OptionReader {
 public:
  OptionReader(ScanContext& context, Source& source, const Header& header)
      : context_(context), reader_(context.reader), source_(source), header_(header) {}

  OptionsCommand read();

 private:
  /// Reads the option whose letter is the current character. Returns false when it ends the command.
  bool readOption(char letter, Option& option);
  float readNumber(std::string_view startCharacters, std::string_view message);
  void readSizes(Option& option);
  void readSlurSettings(Option& option);
  void readPageEndSpace(Option& option);
  void checkPartName();

  ScanContext& context_;
  Reader& reader_;
  Source& source_;
  const Header& header_;
};

OptionsCommand OptionReader::read() {
  OptionsCommand command;
  while (true) {
    const char letter = reader_.next();
    if (letter == ' ') {
      reader_.back();
      return command;
    }
    Option option;
    const bool goesOn = readOption(letter, option);
    // Stored before the result is tested, because "N" and "R" return false and yet are options of
    // the list.
    command.options.push_back(std::move(option));
    if (!goesOn) return command;
  }
}

bool OptionReader::readOption(char letter, Option& option) {
  Settings& settings = context_.settings;
  ScanState& state = context_.state;
  switch (letter) {
    case 'r':
      option.kind = Option::Kind::relativeAccidentals;
      break;
    case 'b':
      option.kind = Option::Kind::bigAccidentals;
      break;
    case 's':
      option.kind = Option::Kind::smallAccidentals;
      break;
    case 'd':
      option.kind = Option::Kind::dotsBelow;
      break;
    case 'K':
      option.kind = Option::Kind::keyboardRests;
      break;
    case 'e':
      option.kind = Option::Kind::equalSystems;
      // Assigns in both directions: with 7 staves "e" clears the setting. Because "i" and "I"
      // clear it too and leave a flag, "AeI1.2" and "AI1.2e" both end without tight staves.
      settings.tightStaves = context_.timing.staffCount() >= kManyStaves && !state.staffFactorGiven;
      break;
    case 'v':
      option.kind = Option::Kind::toggleFill;
      // In later blocks the option is only passed on as a symbol.
      if (context_.timing.inFirstBlock()) settings.neverFillFirstPage = true;
      break;
    case 'a':
      option.kind = Option::Kind::barSkip;
      option.number = readNumber("0123456789.", R"(After "Aa", need decimal number!)");
      settings.barSkip = option.number;
      break;
    case 'i':
    case 'I':
      option.kind = letter == 'i' ? Option::Kind::nextStaffFactor : Option::Kind::staffFactor;
      settings.tightStaves = false;
      state.staffFactorGiven = true;
      option.number = readNumber({}, {});
      // "I" changes the general factor in whatever block it stands. "i" reaches Settings only from
      // the first block, as the factor of the first page; elsewhere the number travels in the
      // option alone.
      if (letter == 'I') settings.staffFactor = option.number;
      if (letter == 'i' && context_.timing.inFirstBlock()) settings.firstPageStaffFactor = option.number;
      break;
    case 'o':
      option.kind = Option::Kind::optimise;
      settings.optimise = true;
      break;
    case 'S':
      readSizes(option);
      break;
    case 'p':
      readSlurSettings(option);
      break;
    case 'c':
      option.kind = Option::Kind::pagePreset;
      if (!isOneOf(reader_.next(), "l4")) reader_.fail(R"(Only "l" or "4" is allowed here!)");
      setPagePreset(settings, reader_.current());
      break;
    case 'V':
      readPageEndSpace(option);
      break;
    case 'N':
      option.kind = Option::Kind::partName;
      checkPartName();
      return false;
    case 'T':
      option.kind = Option::Kind::tuplets;
      settings.tupletPackage = true;
      break;
    case 'R':
      option.kind = Option::Kind::include;
      source_.includes.insertNamed();
      // What remains of the line is not read as options, so it must be skipped before the command
      // ends.
      reader_.skipRestOfLine();
      return false;
    default:
      throw InputError(reader_.position(), R"(After "A" must follow one of abcdeiILNprRsSTvV!)",
                       Transcript().report("For AS, since ver. 2.7, must only have noinst args."));
  }
  return true;
}

/// The number after the option letter. The character after it is read next.
float OptionReader::readNumber(std::string_view startCharacters, std::string_view message) {
  // number() begins at the current character, hence the step forward first. In "a1.2e" it stops on
  // "e", and the step back lets read() find that letter as the next option.
  reader_.next();
  if (!startCharacters.empty() && !isOneOf(reader_.current(), startCharacters)) reader_.fail(message);
  const float number = reader_.number();
  reader_.back();
  return number;
}

/// "AS0-t": one size for each instrument of the header.
void OptionReader::readSizes(Option& option) {
  option.kind = Option::Kind::instrumentSizes;
  std::vector<InstrumentSize>& sizes = context_.settings.instrumentSizes;
  // Takes exactly as many characters as there are instruments. With three, "S0-t" puts normal,
  // small and tiny into the option.
  for (int instrument = 0; instrument < countOf(header_.instruments); ++instrument) {
    const char size = reader_.next();
    if (!isOneOf(size, "-0st")) reader_.fail(R"(After "AS", need nv instances of "s,t,-,0"!)");
    const InstrumentSize given = size == 't'                  ? InstrumentSize::tiny
                                 : size == '-' || size == 's' ? InstrumentSize::small
                                                              : InstrumentSize::normal;
    option.sizes.push_back(given);
    // A "0" leaves the size in Settings untouched, so it does not reset one given earlier,
    // although the option records it as normal. The bound guards against a shorter list in
    // Settings.
    if (size != '0' && instrument < countOf(sizes)) sizes[instrument] = given;
  }
}

/// "Ap+c-s": PostScript slurs from here on, and settings for them.
void OptionReader::readSlurSettings(Option& option) {
  option.kind = Option::Kind::postScriptSlurs;
  // Set before any setting is read, so "Ap" alone is enough to switch.
  context_.state.slurStyle = SlurStyle::postScript;
  context_.settings.slurStyle = SlurStyle::postScript;
  while (true) {
    const char c = reader_.next();
    // After a sign only "s", "h", "t" or "c" may follow; "l" and "h" also stand alone. Another
    // character is given back, so in "Ap+ce" the "e" is read as an option of its own.
    if (c == '+' || c == '-') {
      const char letter = reader_.next();
      if (!isOneOf(letter, "shtc")) reader_.fail(R"(Only letters allowed here are "s","h","t","c"!)");
      option.slurSettings.push_back({c, letter});
    } else if (c == 'l' || c == 'h') {
      option.slurSettings.push_back({' ', c});
    } else {
      reader_.back();
      return;
    }
  }
}

/// "AV+1.5-2": space before the end of a page, and after the start of the next.
void OptionReader::readPageEndSpace(Option& option) {
  option.kind = Option::Kind::pageEndSpace;
  // Reads one number with its compulsory sign. "+1.5-2" takes two calls, giving 1.5 and -2, and
  // neither number may be left out. On a wrong character it steps forward before failing, so that
  // the error points at that character.
  const auto signedNumber = [&](std::string_view message) {
    const char sign = reader_.next();
    if (sign != '+' && sign != '-') reader_.fail(R"(Only "+" or "-" is allowed here!)");
    if (!isDigit(reader_.peek()) && reader_.peek() != '.') {
      reader_.next();
      reader_.fail(message);
    }
    reader_.next();
    const float number = reader_.number();
    reader_.back();
    return sign == '-' ? -number : number;
  };
  option.number = signedNumber(R"(A number for vert shift before \eject must start here!)");
  option.secondNumber = signedNumber(R"(A number for vert shift after \eject must start here!)");
}

/// "AN3"name"": the file of an instrument's part, for other tools. It takes a line of its own.
void OptionReader::checkPartName() {
  // Columns count from 1 but find() counts from 0. In AN3"name" the digit is in column 3 and the
  // quote at index 3; with a two-digit number such as 12 the quote is at index 4 and column 4 must
  // hold 0, 1 or 2.
  if (reader_.column() != 2) reader_.fail(R"("AN" must start in column 1!)");
  const std::string_view line = reader_.line();
  const std::size_t quote = line.find('"');
  const bool quoteInPlace = quote != std::string_view::npos && (quote == 3 || quote == 4) &&
                            isOneOf(reader_.at(3), "123456789") &&
                            (quote == 3 || isOneOf(reader_.at(4), "012"));
  if (!quoteInPlace) reader_.fail(R"("AN" must be followed by inst. #, then quote!)");
  if (line.find('"', quote + 1) == std::string_view::npos)
    reader_.fail(R"(In "AN", file name must be in quotes!)");
  // Number and name are checked but not kept; the option carries just its kind.
  reader_.skipRestOfLine();
}

}  // namespace

// The symbol is added once the whole run has been read, so an error adds none, though settings
// changed by earlier letters stay changed.
void scanOptions(ScanContext& context, Source& source, const Header& header) {
  context.symbols.add(OptionReader(context, source, header).read());
}

}  // namespace kwt
