/*
 * Picks the scanner for a symbol by its first letter and tells the caller whether there was one.
 * Results travel through the shared ScanContext as symbols, settings and state, so one command can
 * affect how a later one is read. The MIDI scanner is a member and lives as long as this object;
 * finish() therefore belongs after the last scan().
 */
#include "notation/commands/command_scanner.h"

#include "support/numeric.h"

namespace kwt {

// Context, source and header are held by reference and must outlive the scanner.
CommandScanner::CommandScanner(ScanContext& context, Source& source, const Header& header)
    : context_(context),
      source_(source),
      header_(header),
      midi_(countOf(header.instruments), context.console) {}

bool CommandScanner::scan(char first) {
  ScanContext& context = context_;
  switch (first) {
    case 'm':
      scanMeterChange(context);
      break;
    case 'K':
      scanKeyCommand(context, header_);
      break;
    case 'S':
      scanSystemCount(context);
      break;
    case 'L':
      scanLineBreak(context, header_);
      break;
    case 'T':
      scanTitle(context);
      break;
    case 'h':
    case 'l':
    case 'w':
      scanTextOrSize(context);
      break;
    case 'P':
      scanPageNumbers(context);
      break;
    case 'C':
      scanClefChange(context);
      break;
    case 'R':
      scanBarSign(context);
      break;
    case 'V':
      scanVolta(context);
      break;
    case 'B':
      context.symbols.add(BassRuleCommand{});
      break;
    case 'W':
      scanMinimumSpace(context);
      break;
    case 'F':
      // Leaves only this flag behind; no symbol is added.
      context.state.figuresTakeRoom = false;
      break;
    case 'I':
      scanMidi();
      break;
    case 'M':
      source_.macros.scanCommand(context.timing.voiceNumber() == 1);
      break;
    case 'A':
      scanOptions(context, source_, header_);
      break;
    default:
      return false;
  }
  return true;
}

// Both checks come before the setting and the symbol, so a refused command changes neither.
// Exactly 15 staves still pass.
void CommandScanner::scanMidi() {
  Reader& reader = context_.reader;
  if (!context_.timing.atBlockStart()) reader.fail("MIDI stuff only allowed at start of block!");
  constexpr int kMostMidiStaves = 15;
  if (context_.timing.staffCount() > kMostMidiStaves) {
    reader.fail("Sorry but MIDI does not work with more than 15 voices!");
  }
  context_.settings.midi = true;
  context_.console.say("#11087 Calling getmidi from g1etnote");
  context_.symbols.add(midi_.scan(reader));
}

void CommandScanner::finish() const {
  midi_.finish();
}

}  // namespace kwt
