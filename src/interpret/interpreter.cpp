#include "interpret/interpreter.h"

#include <algorithm>
#include <numeric>

#include "support/numeric.h"

namespace kwt {
namespace {

/// Staves and voices of one block: never more than the scanner lets through.
constexpr int kMostStaves = kMostVoices;

/// The clef of a staff at its first note, as the header gives it.
std::vector<Level> headerMiddleLines(const Header& header) {
  std::vector<Level> lines;
  for (const Clef clef : header.clefs) lines.push_back(middleLineOf(clef));
  return lines;
}

/// The notes of each voice, in the order in which the block's symbols give the voices.
std::vector<int> voiceNoteCountsOf(std::span<const Symbol> symbols) {
  std::vector<int> counts(1, 0);
  for (const Symbol& symbol : symbols) {
    if (std::holds_alternative<NoteSymbol>(symbol.value)) {
      ++counts.back();
    } else if (std::holds_alternative<VoiceEndSymbol>(symbol.value)) {
      counts.push_back(0);
    }
  }
  return counts;
}

}  // namespace

Interpreter::Interpreter(const Score& score, const Layout& /*layout*/, ScoreState& state,
                         TexDocument& document, MidiScore& midi, Console& console)
    : score_(score),
      state_(state),
      document_(document),
      midi_(midi),
      console_(console),
      transpositions_(score.header.instruments.size(), 0),
      sizeFactors_(score.header.instruments.size(), 1.0F),
      startLevels_(kMostStaves, {kMiddleC, kMiddleC}),
      staffHadSecondVoice_(kMostStaves, false),
      startMiddleLines_(headerMiddleLines(score.header)),
      slurs_(score.settings.slurStyle) {
  // An instrument of one staff in the treble clef with the octave mark sounds and is written an octave
  // lower than its notes read; every pass sees the same levels.
  for (const Ensemble::Instrument& instrument : state_->ensemble.instruments) {
    if (instrument.staffCount == 1 && score.header.clefs[instrument.firstStaff] == Clef::octaveTreble) {
      transpositions_[instrument.id] += kStepsPerOctave;
    }
  }
}

Block& Interpreter::interpret(const ScannedBlock& scanned) {
  startBlock(scanned);
  for (const Symbol& symbol : scanned.symbols) interpretSymbol(symbol);
  finishBlock();
  return block_;
}

void Interpreter::interpretTail(std::span<const Symbol> symbols) {
  startBlock({});
  for (const Symbol& symbol : symbols) interpretSymbol(symbol);
}

void Interpreter::startBlock(const ScannedBlock& scanned) {
  keepRoomOfNotes();
  block_ = Block{.barLengths = scanned.barLengths,
                 .startsWithPickup = scanned.startsWithPickup,
                 .multibarRest = scanned.multibarRest,
                 .style = style_};
  voiceNoteCounts_ = voiceNoteCountsOf(scanned.symbols);
  buildStaves();
  pendingEndSign_.reset();
  repeatedBeams_.reset();
  keyChangedInBlock_ = false;
  openVoice(0, false);
  cursor_.upcoming.signs = std::exchange(carriedSigns_, {});
}

/// The notes of the block before are done with once a new block starts; the room of their lists goes to the
/// voices of the new one.
void Interpreter::keepRoomOfNotes() {
  for (Voice& voice : block_.voices) {
    voice.notes.clear();
    spareNotes_->push_back(std::move(voice.notes));
  }
}

void Interpreter::buildStaves() {
  block_.staves.clear();
  startMiddleLines_.resize(state_->ensemble.staves.size(), middleLineOf(Clef::treble));
  for (int staff = 0; staff < state_->ensemble.staffCount(); ++staff) {
    const int instrument = state_->ensemble.instruments[state_->ensemble.staves[staff].instrument].id;
    block_.staves.push_back(
        {.instrument = instrument, .sizeFactor = 1.0F, .clefs = {{0, startMiddleLines_[staff]}}});
  }
}

void Interpreter::openVoice(int staff, bool isSecond) {
  if (staff >= countOf(startLevels_)) {
    startLevels_.resize(staff + 1, {kMiddleC, kMiddleC});
    staffHadSecondVoice_.resize(staff + 1, false);
  }
  const int staffCount = countOf(block_.staves);
  int number = staff + 1;
  if (isSecond) {
    const auto secondVoices = std::count_if(block_.voices.begin(), block_.voices.end(),
                                            [](const Voice& voice) { return voice.isSecond; });
    number = staffCount + 1 + static_cast<int>(secondVoices);
  }
  Voice& voice = block_.voices.emplace_back(
      Voice{.staff = staff, .isSecond = isSecond, .sharesStaff = isSecond, .number = number});
  if (!spareNotes_->empty()) {
    voice.notes = std::move(spareNotes_->back());
    spareNotes_->pop_back();
  }
  if (countOf(block_.voices) <= countOf(voiceNoteCounts_))
    voice.notes.reserve(voiceNoteCounts_[countOf(block_.voices) - 1]);
  voice.barEnds.reserve(block_.barLengths.size());
  if (!isSecond) block_.staves[staff].firstVoice = countOf(block_.voices) - 1;
  cursor_ = VoiceCursor{.voice = countOf(block_.voices) - 1};
}

void Interpreter::interpretSymbol(const Symbol& symbol) {
  symbolPosition_ = symbol.position;
  // An "R" sign that no note of the voice follows ends the block, whatever marks stand between it and "/".
  if (pendingEndSign_ && (std::holds_alternative<NoteSymbol>(symbol.value) ||
                          std::holds_alternative<VoiceEndSymbol>(symbol.value))) {
    if (std::holds_alternative<VoiceEndSymbol>(symbol.value)) block_.endSign = *pendingEndSign_;
    pendingEndSign_.reset();
  }
  std::visit(
      [&]<class Value>(const Value& value) {
        if constexpr (std::is_same_v<Value, NoteSymbol> || std::is_same_v<Value, ChordNoteSymbol> ||
                      std::is_same_v<Value, FigureSymbol>) {
          interpret(value, symbol.position);
        } else if constexpr (std::is_same_v<Value, VoiceEndSymbol>) {
          endVoice(value);
        } else if constexpr (std::is_same_v<Value, BarCheckSymbol>) {
          carryPendingSpaceToLastNote();
        } else {
          interpret(value);
        }
      },
      symbol.value);
}

/// A space written after a voice's last note, before "|" or "/", becomes room after that note.
void Interpreter::carryPendingSpaceToLastNote() {
  std::optional<float>& space = cursor_.upcoming.spacing.spaceBefore;
  Note* last = lastNote();
  if (!space || last == nullptr) return;
  last->spacing.spaceAfter = *space;
  space.reset();
}

void Interpreter::endVoice(const VoiceEndSymbol& end) {
  carryPendingSpaceToLastNote();
  const int staff = staffOfVoice();
  std::array<Level, 2>& start = startLevels_[staff];
  if (voice().isSecond) {
    staffHadSecondVoice_[staff] = true;
    start[1] = cursor_.lastLevel;
  } else {
    // A second voice that the next block opens starts where this staff's second voice ended, or where its
    // first voice started.
    if (!staffHadSecondVoice_[staff]) start[1] = start[0];
    staffHadSecondVoice_[staff] = false;
    start[0] = cursor_.lastLevel;
  }
  if (cursor_.upcoming.signs.leftRepeat && staff == 0 && !voice().isSecond) carriedSigns_.leftRepeat = true;
  // A clef change after the staff's last note already holds for the next block; its sign goes there too.
  if (cursor_.upcoming.clefChange) carryClef(staff, *cursor_.upcoming.clefChange);

  if (end.secondVoiceFollows) {
    Voice& first = voice();
    first.sharesStaff = true;
    for (Note& note : first.notes) {
      if (note.isRest) note.defaultRestOffset = kFirstOfTwoRestOffset;
    }
    openVoice(staff, true);
  } else if (staff + 1 < countOf(block_.staves)) {
    openVoice(staff + 1, false);
  }
}

void Interpreter::finishBlock() {
  block_.style = style_;
  // A floating figure may lie after figures typed later; the bars take each line's figures in time order.
  for (std::vector<Figure>& figures : block_.figures) {
    std::stable_sort(figures.begin(), figures.end(),
                     [](const Figure& a, const Figure& b) { return a.time < b.time; });
  }
  for (int staff = 0; staff < countOf(block_.staves); ++staff) {
    Staff& written = block_.staves[staff];
    written.sizeFactor = sizeFactors_[written.instrument];
    startMiddleLines_[staff] = written.clefs.back().middleLine;
  }
  inFirstBlock_ = false;
}

int Interpreter::blockLength() const {
  return std::accumulate(block_.barLengths.begin(), block_.barLengths.end(), 0);
}

Note* Interpreter::lastNote() {
  std::vector<Note>& notes = voice().notes;
  return notes.empty() ? nullptr : &notes.back();
}

int Interpreter::transpositionOfStaff(int staff) const {
  return transpositions_[block_.staves[staff].instrument];
}

}  // namespace kwt
