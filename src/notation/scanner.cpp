#include "notation/scanner.h"

#include "notation/commands/command_scanner.h"
#include "notation/marks/mark_scanners.h"
#include "notation/notes/note_scanner.h"
#include "support/number_format.h"
#include "support/numeric.h"

namespace kwt {
namespace {

int codeOf(char c) {
  return static_cast<int>(static_cast<unsigned char>(c));
}

/// Reads the music body, block by block, and hands each complete block on.
class MusicScanner {
 public:
  MusicScanner(Source& source, Console& console, Score& score, const BlockHandler& onBlock)
      : source_(source),
        reader_(source.reader),
        console_(console),
        score_(score),
        onBlock_(onBlock),
        timing_(score.header, source.reader, console),
        context_{reader_, timing_, state_, score.settings, symbols_, console, source.display},
        commands_(context_, source, score.header) {}

  void scan();

  /// The warnings that are not the layout pass's own: said once, however often the layout pass runs.
  void warnOncePerRun();

 private:
  void scanSymbol(char first);
  bool scanMusic(char first);
  void scanComment();
  void endVoice(bool secondVoiceFollows);
  void checkVoiceLine();
  void endBlock();
  bool endOfInput();
  void appendVoiceEnd();
  void noteLastCharacter();
  [[noreturn]] void failCharacter(char found);

  Source& source_;
  Reader& reader_;
  Console& console_;
  Score& score_;
  const BlockHandler& onBlock_;
  Timing timing_;
  ScanState state_;
  SymbolSink symbols_;
  ScanContext context_;
  CommandScanner commands_;
  char lastCharacter_ = ' ';  // the last one read that is not a blank
  bool blockStarted_ = false;
  std::vector<SourcePosition> lostMarks_;  // "(" or another mark for the next note that no note followed
};

void MusicScanner::scan() {
  while (true) {
    const std::optional<char> first = reader_.nextNonBlank();
    if (!first) {
      if (endOfInput()) continue;
      break;
    }
    symbols_.startSymbol(reader_.position());
    if (*first != '%') blockStarted_ = true;
    scanSymbol(*first);
    if (*first == '/' || *first == '%') {
      lastCharacter_ = *first;
    } else {
      noteLastCharacter();
    }
  }
  commands_.finish();
  score_.tail = symbols_.take();
}

void MusicScanner::warnOncePerRun() {
  for (const SourcePosition& mark : lostMarks_) {
    source_.display.warn(mark, "No note follows this mark in its voice; it is lost!");
  }
  // A PostScript hairpin must know where it ends; the writing pass draws an open one to the end.
  if (score_.settings.slurStyle == SlurStyle::postScript) {
    for (const auto& [line, start] : state_.openHairpins) {
      source_.display.warn(start, "Hairpin never ended, drawn to the end of the piece!");
    }
  }
}

void MusicScanner::scanSymbol(char first) {
  if (first == '/') {
    endVoice(reader_.peek() != ' ');
  } else if (first == '|') {
    timing_.checkBarLine();
    symbols_.add(BarCheckSymbol{});
  } else if (first == '%') {
    scanComment();
  } else if (!scanMusic(first) && !commands_.scan(first)) {
    failCharacter(first);
  }
}

/// The symbols of the music itself, which are not commands.
bool MusicScanner::scanMusic(char first) {
  if ((first >= 'a' && first <= 'g') || first == 'r') {
    scanNote(context_);
  } else if (first == 'z') {
    scanChordNote(context_, false);
  } else if (first == '.' || first == ',') {
    scanJoinedPartner(context_);
  } else if (first == '\\') {
    scanLiteral(context_);
  } else if (first == '"') {
    scanLyric(context_);
  } else if (first == 'o') {
    scanOrnament(context_, false);
  } else if (isOneOf(first, "st(){}")) {
    scanSlur(context_, false);
  } else if (first == '?') {
    scanArpeggio(context_, false);
  } else if (isDigit(first) || isOneOf(first, "#-nx_")) {
    scanFigure(context_, false);
  } else if (first == 'G') {
    scanGraces(context_);
  } else if (first == '[') {
    scanBeamStart(context_);
  } else if (first == ']') {
    scanBeamEnd(context_);
  } else if (first == 'D') {
    scanDynamic(context_);
  } else if (first == 'X') {
    scanSpace(context_);
  } else {
    return false;
  }
  return true;
}

/// A line that begins with "%". Some of them go into the TeX body as they stand: "% b…", "% 1…".
void MusicScanner::scanComment() {
  if (reader_.column() != 1) failCharacter('%');
  const std::string_view line = reader_.line();
  if (line.size() >= 3 && line[1] == ' ' && isOneOf(line[2], "bB1234567890")) {
    symbols_.add(TexLineSymbol{std::string(withoutTrailingBlanks(line))});
  }
  reader_.skipRestOfLine();
}

void MusicScanner::failCharacter(char found) {
  console_.say("ASCII code:", codeOf(found));
  throw InputError(reader_.position(), "This character is not allowed here!",
                   Transcript().say("ASCII code:", codeOf(found)));
}

/// "/" ends the voice's line of the block; any character right after it, usually a second "/", starts the
/// staff's second voice. The rest of the input line is not read.
void MusicScanner::endVoice(bool secondVoiceFollows) {
  checkVoiceLine();
  if (secondVoiceFollows && timing_.inSecondVoice()) {
    reader_.failAt(reader_.column() + 1, "Cannot have more than 2 lines of music on a staff!");
  }
  symbols_.add(VoiceEndSymbol{secondVoiceFollows});
  reader_.skipRestOfLine();
  if (secondVoiceFollows) {
    timing_.startSecondVoice();
  } else if (timing_.onLastStaff()) {
    endBlock();
  } else {
    timing_.startNextStaff();
  }
}

void MusicScanner::checkVoiceLine() {
  const SourcePosition position = reader_.position();
  if (state_.repeatedOrnaments) {
    source_.display.show(position, "WARNING: Block ended with repeated ornament still on!");
    state_.repeatedOrnaments = false;
  }
  if (state_.stickyStem) {
    source_.display.show(position, "WARNING: Block ended with sticky stemshrink still on!");
    state_.stickyStem = false;
  }
  if (state_.forcedBeamOpen) reader_.fail("Block ended with forced beam open!");
  timing_.endVoice();
  for (const std::optional<SourcePosition>& mark : {state_.markForNextNote, state_.slurForNextNote}) {
    if (mark) lostMarks_.push_back(*mark);
  }
  state_.settleMarks();
}

void MusicScanner::endBlock() {
  timing_.checkMultibarRestsMatch();
  ScannedBlock& block = score_.blocks.emplace_back();
  block.symbols = symbols_.take();
  BlockRhythm rhythm = timing_.finishBlock(block);
  rhythm.barSkip = score_.settings.barSkip;
  rhythm.optimise = score_.settings.optimise;
  state_.segnoGiven = false;
  state_.voltaGiven = false;
  state_.keyChangeGiven = false;
  blockStarted_ = false;
  onBlock_(block, rhythm);
  timing_.reuseLists(std::move(rhythm));
}

/// The input should end with a "/" or a comment line. Returns whether the scan goes on.
bool MusicScanner::endOfInput() {
  if (lastCharacter_ == '/' || lastCharacter_ == '%') {
    if (blockStarted_) {
      console_.print().report("WARNING: The input ends inside a block, whose bars are left out");
    }
    return false;
  }
  appendVoiceEnd();
  return true;
}

/// Reads the input as if it ended with " /".
void MusicScanner::appendVoiceEnd() {
  const std::string text = concat(R"(Last non-blank character is ")", lastCharacter_, R"(", not "/,%")");
  console_.print().say("WARNING:").say(text).say("ASCII code:", codeOf(lastCharacter_));
  console_.log().log(text).log(concat("ASCII code:  ", padded(codeOf(lastCharacter_), 3)));
  console_.report("appending <blank>/");
  symbols_.startSymbol(reader_.positionAt(countOf(withoutTrailingBlanks(reader_.line())) + 2));
  endVoice(false);
  lastCharacter_ = '/';
}

void MusicScanner::noteLastCharacter() {
  const std::string_view line = reader_.line();
  for (int column = std::min(reader_.column(), countOf(line)); column >= 1; --column) {
    if (line[column - 1] != ' ') {
      lastCharacter_ = line[column - 1];
      return;
    }
  }
}

/// With MIDI on, the MIDI set-up refuses instruments whose staves do not add up, with a message of its own.
void checkInstrumentStaves(const Score& score) {
  if (score.settings.midi) return;
  if (score.header.staffCountOfInstruments() != countOf(score.header.clefs)) {
    throw FatalError(Transcript().print("In setup data, the staves of the instruments must add up to nv"));
  }
}

Settings settingsOf(const Header& header) {
  Settings settings;
  settings.pageCount = header.pageCount;
  settings.systemCount = header.systemCount;
  settings.musicSize = header.musicSize;
  settings.key = header.key;
  settings.instrumentSizes.resize(header.instruments.size());
  return settings;
}

}  // namespace

Score scanScore(Source& source, Console& console, const BlockHandler& onBlock) {
  Score score;
  score.header = readHeader(source.reader, source.lines);
  score.settings = settingsOf(score.header);
  console.startRecording();
  score.settings.hasGlobalInclude = source.includes.insertGlobal();
  score.globalIncludeSaid = console.takeRecording();
  console.startRecording();
  MusicScanner scanner(source, console, score, onBlock);
  scanner.scan();
  score.musicSaid = console.takeRecording();
  scanner.warnOncePerRun();
  checkInstrumentStaves(score);
  score.lineCount = source.lines.size();
  return score;
}

}  // namespace kwt
