#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "interpret/figure_lines.h"
#include "interpret/hairpins.h"
#include "interpret/score_state.h"
#include "interpret/slur_pairing.h"
#include "midi/midi_score.h"
#include "model/block.h"
#include "model/layout.h"
#include "notation/score.h"
#include "support/console.h"
#include "support/state.h"
#include "tex/document.h"

namespace kwt {

/// The state in which a writing pass begins. A staff whose header clef transposes has its `octaveSymbol` set.
ScoreState initialState(const Score& score);

/// Gives the symbols their meaning, block by block, for one writing pass. Music goes into a Block; commands
/// change the ScoreState, and some write their lines to the document at once.
class Interpreter {
 public:
  Interpreter(const Score& score, const Layout& layout, ScoreState& state, TexDocument& document,
              MidiScore& midi, Console& console);

  /// The block stays valid until the next call.
  Block& interpret(const ScannedBlock& scanned);

  /// The block of the last call.
  Block& block() { return block_; }

  /// Carries out the commands after the last complete block.
  void interpretTail(std::span<const Symbol> symbols);

  bool operator==(const Interpreter& other) const = default;

 private:
  /// Steps by which a rest stands off the middle line unless the user places it: in a staff's second voice,
  /// and in its first voice when the staff has two.
  static constexpr int kSecondVoiceRestOffset = 2;
  static constexpr int kFirstOfTwoRestOffset = -4;

  /// A tuplet being read: the lead note and the members up to the first one with a duration.
  struct TupletProgress {
    int count = 0;        // notes, a doubled one counting twice
    int nominal = 0;      // the lead note's value, which places clefs and spaces inside the group
    int start = 0;        // time of the lead note in the block
    int membersRead = 0;  // notes of the group stored so far
    int soundingNotes = 0;
    std::optional<int> lastSounding;  // index in the voice of the last note that is not a rest
    int lead = 0;                     // index in the voice
    bool tremolo = false;             // "xT": the pair lies under a beam of its own

    bool operator==(const TupletProgress& other) const = default;
  };

  /// What is written for the next note before its letter: the parts of a `Note` that the marks and commands
  /// standing before it set. The note takes them over when its letter is read.
  struct UpcomingNote {
    std::optional<Tuplet> tuplet;    // the note leads a tuplet
    BeamMarks beam;                  // a beam starts or resumes at it
    std::vector<SlurMark> slurs;     // marks of "(" and "{" at it
    std::vector<GraceGroup> graces;  // a group before it
    std::string literal;
    BarSigns signs;
    UserSpacing spacing;
    std::optional<Clef> clefChange;
    bool opensClefSegment = false;
    bool keyChange = false;

    bool operator==(const UpcomingNote& other) const = default;
  };

  /// A mark of "(" or "{" that takes its level from the next note. It sits on `upcoming` until that note is
  /// read, or on the rest that came first.
  struct WaitingSlur {
    std::optional<int> note;  // index in the voice; none while on `upcoming`
    int mark = 0;             // index in the note's slurs

    bool operator==(const WaitingSlur& other) const = default;
  };

  /// Where the reading of the current voice stands.
  struct VoiceCursor {
    int voice = 0;                // index in the block's voices
    int time = 0;                 // sixty-fourths from the start of the block
    Level lastLevel = kMiddleC;   // the base of the nearest-level rule
    bool afterChordNote = false;  // the last item read was a chord note
    UpcomingNote upcoming;
    std::vector<WaitingSlur> waitingSlurs;  // marks of "(" and "{" whose level the next note gives
    std::optional<TupletProgress> tuplet;
    std::optional<int> stickyStem;            // "L2:" up to "L:": the length in half steps
    std::vector<Ornament> repeatedOrnaments;  // "o.:" up to "o:"
    bool repeatsOrnaments = false;
    std::optional<float> runningShift;  // "X:2" up to "X:"
    bool forcedBeamOpen = false;
    bool resumesJumpedBeam = false;  // a beam that began with "[j" is open

    bool operator==(const VoiceCursor& other) const = default;
  };

  /// "[:": beams of one length follow one another.
  struct RepeatedBeams {
    float firstStart = 0;
    std::optional<float> period;  // known at the first "]"

    bool operator==(const RepeatedBeams& other) const = default;
  };

  // The block frame.
  void startBlock(const ScannedBlock& scanned);
  void keepRoomOfNotes();
  void buildStaves();
  void openVoice(int staff, bool isSecond);
  void endVoice(const VoiceEndSymbol& end);
  void finishBlock();
  void interpretSymbol(const Symbol& symbol);
  void carryPendingSpaceToLastNote();

  Voice& voice() { return block_.voices[cursor_.voice]; }
  Note* lastNote();
  int blockLength() const;  // in 64ths
  int staffOfVoice() const { return block_.voices[cursor_.voice].staff; }
  int lineOfVoice() const { return block_.voices[cursor_.voice].isSecond ? 1 : 0; }
  int transpositionOfStaff(int staff) const;
  bool voiceHasNotes() const { return !block_.voices[cursor_.voice].notes.empty(); }

  // Notes, rests, chord notes and tuplets.
  void interpret(const NoteSymbol& symbol, const SourcePosition& position);
  void interpret(const TupletSymbol& symbol);
  void interpret(const JoiningDotSymbol& symbol);
  void interpret(const ChordNoteSymbol& symbol, const SourcePosition& position);
  Level levelOf(const WrittenPitch& pitch, int staff);
  void takeUpcoming(Note& note);
  void startNote(Note& note, const NoteSymbol& symbol);
  void giveLevel(Note& note, const WrittenPitch& pitch);
  void advanceTime(const Note& note);
  void followTuplet(Note& note);
  void endTuplet();
  void repeatOrnamentsInTuplet();
  void applyContinuedShift(Note& note);

  // Markings.
  void interpret(const SlurSymbol& symbol);
  void interpret(const OrnamentSymbol& symbol);
  void interpret(const EndOrnamentsSymbol& symbol);
  void interpret(const SegnoSymbol& symbol);
  void interpret(const BreathSymbol& symbol);
  void interpret(const GraceSymbol& symbol);
  void interpret(const DynamicSymbol& symbol);
  void interpret(const FigureSymbol& symbol, const SourcePosition& position);
  void interpret(const LiteralSymbol& symbol);
  void interpret(const SpaceSymbol& symbol);
  void interpret(const ArpeggioSymbol& symbol);
  void interpret(const BeamStartSymbol& symbol);
  void interpret(const BeamEndSymbol& symbol);
  void interpret(const TexLineSymbol& symbol);
  void openForcedBeam(BeamDirection direction);
  void closeForcedBeam();
  void followRepeatedBeamsBefore();
  void followRepeatedBeamsAfter();
  void addLiteralToNextNote(const std::string& text);
  void loadLyrics();

  // Commands.
  void interpret(const MeterCommand& command);
  void interpret(const KeyCommand& command);
  void interpret(const MidiCommand& command);
  void interpret(const ClefCommand& command);
  void interpret(const BarSignCommand& command);
  void interpret(const VoltaCommand& command);
  void interpret(const BassRuleCommand& command);
  void interpret(const TitleCommand& command);
  void interpret(const HeadingCommand& command);
  void interpret(const LowerTextCommand& command);
  void interpret(const PageNumbersCommand& command);
  void interpret(const LineBreakCommand& command);
  void interpret(const CodaCommand& command);
  void interpret(const OptionsCommand& command);
  void startMovement(const MovementCommand& command);
  void changeInstruments(const std::vector<int>& instruments, const std::vector<Clef>& clefs);
  void writeInstrumentNames(bool withNames);
  void markClefSegment(int staff, int time);
  void carryClef(int staff, Clef clef);
  void takeCarriedClef();
  void applyOption(const Option& option);
  void applySlurSetting(const Option::SlurSetting& setting);
  void writeEqualSpacingLines();

  Outside<const Score> score_;
  Outside<ScoreState> state_;
  Outside<TexDocument> document_;
  Outside<MidiScore> midi_;
  Outside<Console> console_;

  Block block_;
  std::vector<int> voiceNoteCounts_;  // of the block's voices, so that each voice's notes are stored once
  Scratch<std::vector<std::vector<Note>>> spareNotes_;  // room of the notes of blocks before, for new voices
  VoiceCursor cursor_;
  std::optional<EndSign> pendingEndSign_;          // an "R" sign that ends the block if no note follows
  BarSigns carriedSigns_;                          // a left repeat written just before the last "/"
  std::vector<std::optional<Clef>> carriedClefs_;  // for each staff: a clef change after its last note
  std::optional<RepeatedBeams> repeatedBeams_;

  // What lasts for the pass.
  bool inFirstBlock_ = true;
  bool keyChangedInBlock_ = false;  // "K+0+2", or a "Ki" after the first block
  Style style_;
  std::vector<int> transpositions_;  // steps, for each instrument of the header
  SourcePosition symbolPosition_;    // of the symbol being interpreted, for the errors it may cause
  int transpositionKeyOffset_ = 0;   // what a transposition added to the key
  std::vector<float> sizeFactors_;   // "AS": for each instrument of the header
  std::vector<std::array<Level, 2>>
      startLevels_;                        // for each staff and voice line: where the next block starts
  std::vector<bool> staffHadSecondVoice_;  // in the block before
  std::vector<Level> startMiddleLines_;    // for each staff: the clef in force at the next block
  SlurPairing slurs_;
  Hairpins hairpins_;
  FigureLines figureLines_;
  std::string runningHeader_;  // "Ti" and "Pc"
  float slurCurvature_ = 0;    // "Ap+c": the default shape of new PostScript slurs
  bool slurAdjustmentWritten_ = false;
  bool lyricsLoaded_ = false;
};

}  // namespace kwt
