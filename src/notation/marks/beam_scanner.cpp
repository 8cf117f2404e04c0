/*
 * Scans arpeggio signs and the start and end of forced beams, and adds a symbol for each to
 * context.symbols. The flag context.state.forcedBeamOpen links the two beam functions:
 * scanBeamStart refuses a beam while it is set, and scanBeamEnd refuses an end while it is not. A
 * pause or secondary break leaves the flag set, because the same beam goes on.
 */
#include "notation/marks/mark_scanners.h"
#include "support/numeric.h"

// Arpeggios and forced beams.

namespace kwt {

void scanArpeggio(ScanContext& context, bool insideTuplet) {
  Reader& reader = context.reader;
  if (!context.timing.voiceHasNotes()) reader.fail("An arpeggio must follow a note in the same voice!");
  ArpeggioSymbol symbol;
  if (reader.peek() != ' ') {
    if (reader.next() != '-') reader.fail(insideTuplet ? R"(Expecting "-")" : R"(Expecting "-"!)");
    // The minus sign is required but not stored: after "-1.5" the left shift is 1.5.
    symbol.arpeggio.leftShift =
        readNumberAfterSign(reader, insideTuplet ? "Expecting number" : "Expecting number!");
    reader.back();
  }
  context.symbols.add(symbol);
}

namespace {

// Numbers get their meaning from their order, so count must live in the caller and start at 0 for
// each beam. "[+2-1+3" gives raise 2, slope -1 and 3 extra levels; a further number would replace
// the extra levels.
void readBeamNumber(Reader& reader, BeamStartSymbol& beam, int& count, char sign) {
  const int value = nearest((sign == '-' ? -1.0F : 1.0F) * readNumberAfterSign(reader));
  // The number is followed to the character behind it; stepping back lets the caller's loop read
  // that character with next().
  reader.back();
  BeamOptions& options = beam.options;
  switch (count++) {
    case 0:
      options.raise = value;
      break;
    case 1:
      options.slope = value;
      break;
    default:
      options.extraLevels = value;
  }
}

// Digits without a sign get their own message, because a number after "[" is recognised by its
// sign.
[[noreturn]] void failDigit(const Reader& reader) {
  throw InputError(reader.position(), R"(After "[", digits must now be preceeded by "+" or "-"!)",
                   Transcript()
                       .say("You will have to edit older sources to meet this rqmt,")
                       .say("but it was needed to allow 2-digit height adjustments.")
                       .say("Sorry for the inconvenience.  --The Management"));
}

}  // namespace

void scanBeamStart(ScanContext& context) {
  Reader& reader = context.reader;
  if (context.state.forcedBeamOpen) reader.fail("Started forced beam while another was open!");
  context.state.forcedBeamOpen = true;
  BeamStartSymbol beam;
  int numbers = 0;
  // Options may come in any order up to the blank. If several direction letters are given, the
  // last one counts.
  while (true) {
    const char c = reader.next();
    if (c == ' ') break;
    if (c == 'u' || c == 'l' || c == 'f') {
      beam.direction = c == 'u' ? BeamDirection::up : c == 'l' ? BeamDirection::down : BeamDirection::flipped;
    } else if (c == 'j') {
      beam.options.jumpsIn = true;
    } else if (c == 'h') {
      beam.options.horizontal = true;
    } else if (c == ':') {
      beam.repeats = true;
    } else if (c == '+' || c == '-') {
      readBeamNumber(reader, beam, numbers, c);
    } else if (c == 'm') {
      if (!isOneOf(reader.next(), "1234"))
        reader.fail("Forced multiplicity for a beam must be 1, 2, 3, or 4!");
      beam.options.multiplicity = digitValue(reader.current());
    } else if (isDigit(c)) {
      failDigit(reader);
    } else {
      reader.fail("Illegal character after [!");
    }
  }
  // Taken before the beam symbol is added, so the mark does not count that symbol.
  context.state.markForNextNote = context.symbols.position();
  context.symbols.add(beam);
}

void scanBeamEnd(ScanContext& context) {
  Reader& reader = context.reader;
  if (!context.state.forcedBeamOpen) reader.fail("Forced beam stop with no corresponding start!");
  const char c = reader.next();
  BeamEndSymbol end = BeamEndSymbol::end;
  if (c == '-') {
    // The second character is read only if the first was right, so a failure leaves the reader on
    // the first wrong one.
    if (reader.next() != '[' || reader.next() != ' ') reader.fail(R"(Only sequence allowed here is "[ "!)");
    end = BeamEndSymbol::pause;
  } else if (c == '[') {
    if (reader.next() != ' ') reader.fail("This character must be a blank!");
    end = BeamEndSymbol::secondaryBreak;
  } else if (c == 'j') {
    // A jump ends this beam as a plain "]" does, so another "[" is allowed after it.
    context.state.forcedBeamOpen = false;
    if (reader.next() != ' ') reader.fail("This character must be a blank!");
    end = BeamEndSymbol::jump;
  } else {
    context.state.forcedBeamOpen = false;
    if (c != ' ') reader.fail(R"("]" must be followed by blank, "j", "-", or "["!)");
  }
  context.symbols.add(end);
}

}  // namespace kwt
