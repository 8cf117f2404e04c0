// The letters of "A" that concern the writing pass.

#include "interpret/interpreter.h"

namespace kwt {
namespace {

/// "As": there is never room for the big form of an accidental.
constexpr float kNoBigAccidentals = 1000000.0F;

// The factors must fall on the right side of the limits 0.9 and 0.7, by which `sizeName` in
// movements.cpp turns them back into a size: 0.8 gives \smallvalue, 0.64 \tinyvalue and 1
// \normalvalue.
float sizeFactorOf(InstrumentSize size) {
  constexpr float kSmall = 0.8F;
  constexpr float kTiny = 0.64F;
  switch (size) {
    case InstrumentSize::small:
      return kSmall;
    case InstrumentSize::tiny:
      return kTiny;
    case InstrumentSize::normal:
      break;
  }
  return 1.0F;
}

// The default curvature of PostScript slurs runs from "f" to "HH".
constexpr float kFlattestCurvature = -1.0F;
constexpr float kRoundestCurvature = 3.0F;
// The curvature moves in whole steps, so the margin lets a value at either end pass and still
// catches one a step beyond it.
constexpr float kCurvatureMargin = 0.1F;

}  // namespace

// The order of the options counts: two toggles of one kind cancel out, and big accidentals take
// the space that an earlier option has left.
void Interpreter::interpret(const OptionsCommand& command) {
  for (const Option& option : command.options) applyOption(option);
}

void Interpreter::applyOption(const Option& option) {
  using Kind = Option::Kind;
  switch (option.kind) {
    case Kind::relativeAccidentals:
      midi_->useRelativeAccidentals();
      document_->line("\\relativeaccid%");
      break;
    case Kind::smallAccidentals:
      style_.bigAccidentalSpace = kNoBigAccidentals;
      style_.smallAccidentals = true;
      break;
    case Kind::bigAccidentals:
      document_->line("\\bigaccid%");
      style_.accidentalSpace = style_.bigAccidentalSpace;
      break;
    case Kind::nextStaffFactor:
      // The first page takes its factor from the layout.
      if (!inFirstBlock_) state_->page.nextStaffFactor = option.number;
      break;
    case Kind::staffFactor:
      state_->page.staffFactor = option.number;
      break;
    case Kind::dotsBelow:
      style_.dotsBelow = true;
      break;
    // Instruments that the list does not reach keep their factor. Nothing is written here:
    // `changeInstruments` reads the factors for its size lines.
    case Kind::instrumentSizes:
      for (std::size_t instrument = 0; instrument < option.sizes.size() && instrument < sizeFactors_.size();
           ++instrument) {
        sizeFactors_[instrument] = sizeFactorOf(option.sizes[instrument]);
      }
      break;
    case Kind::equalSystems:
      state_->page.equalSystems = true;
      writeEqualSpacingLines();
      break;
    case Kind::toggleFill:
      state_->page.mayFill = !state_->page.mayFill;
      break;
    case Kind::postScriptSlurs:
      // The defaults are written once, before the first settings. Written again by a later option,
      // they would undo a \Sluradjust or \halfties already in force.
      if (!slurAdjustmentWritten_) document_->line("\\Nosluradjust\\Notieadjust\\nohalfties");
      slurAdjustmentWritten_ = true;
      for (const Option::SlurSetting& setting : option.slurSettings) applySlurSetting(setting);
      break;
    case Kind::keyboardRests:
      style_.restsAvoidVoice = !style_.restsAvoidVoice;
      break;
    case Kind::pageEndSpace:
      state_->page.extraSpace = PageOptions::ExtraSpace{option.number, option.secondNumber};
      break;
    case Kind::barSkip:
    case Kind::optimise:
    case Kind::pagePreset:
    case Kind::partName:
    case Kind::include:
    case Kind::tuplets:
      break;  // the layout pass has used them
  }
}

// A blank sign marks a plain letter, so 'h' has two meanings: alone it asks for the slur header,
// with a sign it switches half ties. Any sign but '+' and the blank counts as minus.
void Interpreter::applySlurSetting(const Option::SlurSetting& setting) {
  if (setting.sign == ' ') {
    if (setting.letter == 'l') state_->page.splitSlurs = true;
    if (setting.letter == 'h') state_->page.slurHeader = true;
    return;
  }
  const bool on = setting.sign == '+';
  switch (setting.letter) {
    case 's':
      document_->line(on ? "\\Sluradjust" : "\\Nosluradjust");
      return;
    case 't':
      document_->line(on ? "\\Tieadjust" : "\\Notieadjust");
      return;
    case 'h':
      document_->line(on ? "\\halfties" : "\\nohalfties");
      return;
    default:
      break;
  }
  slurCurvature_ += on ? 1.0F : -1.0F;
  // A step too far is reported and taken back: from 3 a '+' gives 4, above 3.1, so the value
  // returns to 3; from -1 a '-' gives -2 and returns to -1.
  if (slurCurvature_ > kRoundestCurvature + kCurvatureMargin) {
    console_->report("WARNING!").report("Default slur curvature advanced past HH, resetting");
    slurCurvature_ = kRoundestCurvature;
  } else if (slurCurvature_ < kFlattestCurvature - kCurvatureMargin) {
    console_->report("WARNING!").report("Default slur curvature decremented below f, resetting");
    slurCurvature_ = kFlattestCurvature;
  }
}

/// "Ae": systems share out the free height of a page evenly.
void Interpreter::writeEqualSpacingLines() {
  document_->line("\\global\\parskip 0pt plus 12\\Interligne minus 99\\Interligne%");
  const Ensemble& ensemble = state_->ensemble;
  // Staves count from 0, so the argument is the index of the last one: 0 for a single staff.
  document_->line("\\def\\upstrut{\\znotes", ensemble.separatorsUpTo(ensemble.staffCount() - 1),
                  "\\zcharnote{\\upamt}{~}\\en}%");
}

}  // namespace kwt
