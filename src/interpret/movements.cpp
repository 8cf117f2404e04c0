// Line breaks, short systems, codas, movements and the change of instruments that a movement can bring.

#include <algorithm>

#include "interpret/interpreter.h"
#include "support/numeric.h"
#include "tex/arguments.h"
#include "tex/clef_text.h"

namespace kwt {
namespace {

/// From this position on, a new instrument list writes no size line.
constexpr int kFirstPositionWithoutSize = 10;

std::string_view sizeName(float factor) {
  constexpr float kNormalAbove = 0.9F;
  constexpr float kSmallAbove = 0.7F;
  if (factor > kNormalAbove) return "\\normalvalue%";
  if (factor > kSmallAbove) return "\\smallvalue%";
  return "\\tinyvalue%";
}

}  // namespace

void Interpreter::interpret(const LineBreakCommand& command) {
  if (command.shortWidth) {
    state_->box.shortWidth = *command.shortWidth;
    state_->box.phase = BoxState::Phase::shortRequested;
  }
  if (command.movement) startMovement(*command.movement);
}

void Interpreter::interpret(const CodaCommand& command) {
  state_->box.codaWidth = command.width;
  state_->box.codaJoinsShortBox = state_->box.phase == BoxState::Phase::shortOpen;
  state_->box.phase = BoxState::Phase::codaRequested;
  if (command.hidesBarNumber) state_->box.hideCodaNumber = true;
}

/// The movement begins at the next system; only the names of its instruments, and a new instrument list, are
/// written at once.
void Interpreter::startMovement(const MovementCommand& command) {
  state_->movement.pending = MovementBreak{.gap = command.gap, .indent = command.indent};
  if (command.continuesBarNumbers) state_->movement.continuesBarNumbers = true;
  if (command.instruments) changeInstruments(*command.instruments, command.clefs);
  writeInstrumentNames(command.showsNames);
  // Inside a box the names wait for the movement change.
  const BoxState::Phase phase = state_->box.phase;
  const bool boxOpen = phase == BoxState::Phase::shortOpen || phase == BoxState::Phase::codaOpen;
  state_->movement.keepsNames = command.showsNames && boxOpen;
}

void Interpreter::writeInstrumentNames(bool withNames) {
  const Ensemble& ensemble = state_->ensemble;
  for (int position = 0; position < countOf(ensemble.instruments); ++position) {
    const Header::Instrument& instrument = score_->header.instruments[ensemble.instruments[position].id];
    document_->line("\\setname", argument(position + 1), '{', withNames ? instrument.printedName() : "",
                    "}%");
  }
}

/// The staves of the new instruments start empty, with the clefs given here.
void Interpreter::changeInstruments(const std::vector<int>& instruments, const std::vector<Clef>& clefs) {
  if (instruments.empty()) return;
  const int oldStaffCount = state_->ensemble.staffCount();
  Ensemble ensemble;
  std::size_t nextClef = 0;
  for (const int id : instruments) {
    // The scanner gives a clef for each staff; one that is missing is taken as treble.
    std::vector<Clef> staffClefs(score_->header.instruments[id].staffCount, Clef::treble);
    for (Clef& clef : staffClefs) {
      if (nextClef < clefs.size()) clef = clefs[nextClef++];
    }
    ensemble.addInstrument(id, staffClefs);
  }
  state_->ensemble = std::move(ensemble);
  carriedClefs_.clear();  // the new staves start with the clefs given here

  const int staffCount = state_->ensemble.staffCount();
  if (staffCount == 1 && oldStaffCount > 1) document_->line("\\nostartrule");
  if (staffCount > 1 && oldStaffCount == 1) document_->line("\\startrule");
  for (int position = 0; position < countOf(state_->ensemble.instruments); ++position) {
    const Ensemble::Instrument& instrument = state_->ensemble.instruments[position];
    document_->line("\\setstaffs", argument(position + 1), instrument.staffCount, '%');
    document_->line(setClef(state_->ensemble, position), '%');
    if (position + 1 < kFirstPositionWithoutSize) {
      document_->line("\\setsize", argument(position + 1), sizeName(sizeFactors_[instrument.id]));
    }
  }

  startMiddleLines_.clear();
  for (const Ensemble::Staff& staff : state_->ensemble.staves)
    startMiddleLines_.push_back(middleLineOf(staff.clef));
  buildStaves();
  for (int index = 0; index < countOf(block_.voices); ++index) {
    Voice& voice = block_.voices[index];
    voice.staff = std::min(voice.staff, staffCount - 1);
    if (!voice.isSecond) block_.staves[voice.staff].firstVoice = index;
  }
}

}  // namespace kwt
