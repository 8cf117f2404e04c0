#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/reader.h"
#include "support/console.h"
#include "support/errors.h"

namespace kwt {

/// The macro numbers run from 1 to this.
inline constexpr int kMostMidiMacros = 20;

/// One item of the "I" command.
struct MidiItem {
  enum class Kind : std::uint8_t {
    tempo,           // "t96": quarter notes per minute
    pause,           // "p1.5": quarter notes of silence
    instruments,     // "ivlpi", "i41:1": General MIDI programs
    velocities,      // "v100:80"
    balances,        // "b32:96": pan positions
    transpositions,  // "T+0-7": steps
    gap,             // "g10": ticks of silence before each note
    dump,            // "d": also write the bytes as text
    record,          // "MR1"
    play,            // "MP1"
    endRecording,    // "M"
  };

  Kind kind = Kind::tempo;

  /// The tempo, the pause, the gap or the macro number. All but the pause are whole.
  float number = 0;

  /// One for each instrument, from the bottom. Programs, velocities and balances count from 0, as MIDI
  /// stores them; transpositions are signed.
  std::vector<int> values;

  std::vector<std::string> instrumentNames;  // the two-letter names among the programs, in order
  SourcePosition position;                   // of the item's letter
};

struct MidiCommand {
  std::vector<MidiItem> items;
};

/// The letter that begins an item of this kind.
char letterOf(MidiItem::Kind kind);

/// The program, counted from 1, that a two-letter instrument name such as "vl" stands for; 0 for none.
int programOfInstrumentName(std::string_view name);

/// The console lines that trace an "I" command as it is read. The writing pass shows them again.
void traceMidiItem(Console& console, char letter);
void traceInstrumentName(Console& console, std::string_view name);
void traceBalance(Console& console, int balance);
void traceBalances(Console& console, int firstChannelBalance, int secondChannelBalance,
                   int firstInstrumentBalance, int secondInstrumentBalance);

/// Reads and checks the "I" commands of a score, one after another, since a macro is recorded by one
/// command and ended and played by later ones.
class MidiCommandScanner {
 public:
  MidiCommandScanner(int instrumentCount, Console& console);

  /// Reads the command from the character after its "I" to the blank that ends it, and traces its items.
  MidiCommand scan(Reader& reader);

  /// At the end of the input: a recording that was never ended is refused at its "MR".
  void finish() const;

 private:
  void scanItem(Reader& reader, MidiItem& item);
  void scanMacro(Reader& reader, MidiItem& item);
  void scanInstrumentValues(Reader& reader, MidiItem& item);
  void scanRangeValues(Reader& reader, MidiItem& item);
  void scanTranspositions(Reader& reader, MidiItem& item) const;

  int instrumentCount_;
  Console& console_;
  std::vector<int> balances_;  // as far as the input has set them, for the traces
  std::optional<MidiItem> openRecording_;
  std::vector<bool> recorded_;  // by macro number
};

}  // namespace kwt
