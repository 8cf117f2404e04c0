#pragma once

#include "input/source.h"
#include "notation/header.h"
#include "notation/midi_command.h"
#include "notation/scan_context.h"

namespace kwt {

/// Reads and checks the commands of the music body: the symbols that begin with one of "mKSLThlwPCRVBWFIMA".
class CommandScanner {
 public:
  CommandScanner(ScanContext& context, Source& source, const Header& header);

  /// Scans the command that begins with the character just read. Returns false if no command does.
  bool scan(char first);

  /// The checks that have to wait for the end of the input.
  void finish() const;

 private:
  void scanMidi();

  ScanContext& context_;
  Source& source_;
  const Header& header_;
  MidiCommandScanner midi_;
};

/// "C" and its clef. Clefs also change inside tuplets.
void scanClefChange(ScanContext& context);

// The commands by topic; each starts on its letter, the character just read.

void scanMeterChange(ScanContext& context);
void scanKeyCommand(ScanContext& context, const Header& header);
void scanSystemCount(ScanContext& context);
void scanLineBreak(ScanContext& context, const Header& header);
void scanTitle(ScanContext& context);
void scanTextOrSize(ScanContext& context);
void scanPageNumbers(ScanContext& context);
void scanBarSign(ScanContext& context);
void scanVolta(ScanContext& context);
void scanMinimumSpace(ScanContext& context);
void scanOptions(ScanContext& context, Source& source, const Header& header);

}  // namespace kwt
