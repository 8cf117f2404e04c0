#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "score/score_writer.h"
#include "support/number_format.h"
#include "support/numeric.h"
#include "tex/clef_text.h"

// What stands between two bars: the bar number as a comment, the room that the end of the bar before or a
// clef change needs, the clefs that change on the bar line, and the bar line itself with its voltas.

namespace kwt {
namespace {

// Widths in heads.
constexpr float kBarStartRoom = 0.3F;
constexpr float kClefAfterLastStep = 2.3F;
constexpr float kRepeatWidth = 1.32F;
constexpr float kLeftRightRepeatWidth = 2;
constexpr float kDoubleBarWidth = 0.47F;
constexpr float kFinalBarWidth = 0.83F;

/// The share of the music size at which a whole-bar rest sits after a clef change.
constexpr float kRestHeightPerPoint = 0.55F;

/// A sign that a bar line draws in place of the plain line.
struct DrawnBarSign {
  std::string_view text;
  float heads = 0;  // its width
};

/// The sign that a bar line draws, if any. A left repeat at a system start is not drawn here: it follows
/// the line break.
std::optional<DrawnBarSign> drawnBarSign(const BarSigns& signs, bool leftRepeatHere) {
  if (signs.leftRepeat && leftRepeatHere) {
    if (signs.rightRepeat) return DrawnBarSign{"\\setleftrightrepeat", kLeftRightRepeatWidth};
    return DrawnBarSign{"\\setleftrepeat", kRepeatWidth};
  }
  if (signs.rightRepeat) return DrawnBarSign{"\\setrightrepeat", kRepeatWidth};
  if (signs.doubleBar) return DrawnBarSign{"\\setdoublebar", kDoubleBarWidth};
  // A left repeat left for the line break takes the place of a final bar too.
  if (signs.finalBar && !signs.leftRepeat) return DrawnBarSign{"\\setdoubleBAR", kFinalBarWidth};
  return std::nullopt;
}

}  // namespace

BarOpening ScoreWriter::writeBarPrologue(Block& block, int index, bool startsSystem) {
  // The number stands right-aligned in a field one wider than its digits, so one blank precedes it.
  document_->line("% Bar count ", shownBarNumber());
  showProgress(block, index);

  Note* first = firstNote(block, 0, index);
  const bool clefOnBarLine = first != nullptr && first->opensClefSegment;
  writeRestAfterMultibarRest(block, index, clefOnBarLine);
  const std::vector<std::optional<Clef>> clefs =
      clefOnBarLine ? takeClefsOnBarLine(block, index) : std::vector<std::optional<Clef>>();
  if (clefOnBarLine || previousEnd_.needsRoom) writeBarStartSpace(clefs);
  if (clefOnBarLine) writeClefsOnBarLine(clefs);
  if (clefWritten_ && previousEnd_.hasCentredRest) {
    document_->line("\\def\\value{", nearest(kRestHeightPerPoint * static_cast<float>(line_.musicSize)),
                    "}%");
  }
  clefWritten_ = false;
  if (startsSystem) metrics_.pointsPerSkip = systemLayout(systemsStarted_).pointsPerSkip;

  BarOpening opening;
  if (first != nullptr) opening = {first->signs, first->keyChange};
  if (!movementPending()) mergeEndSign(opening.signs);
  writeBarSign(opening.signs, startsSystem);
  writeVoltas(opening.signs);
  return opening;
}

void ScoreWriter::showProgress(Block& block, int index) {
  const int number = shownBarNumber();
  if (!block.isMultibarRest(index)) {
    if (verbose_) console_->showBar(number);
    return;
  }
  const int count = block.multibarRest->count;
  if (verbose_) console_->showMultibarRest(number, count);
  barNumberOffset_ += count - 1;
  const Note* first = firstNote(block, 0, index);
  if (firstBlock_ && index == 0 && first != nullptr && !first->signs.leftRepeat)
    shiftMultibarRest(block, index);
}

/// A clef change right after a multibar rest moves that rest's number clear of the clef, once.
void ScoreWriter::writeRestAfterMultibarRest(const Block& block, int index, bool clefOnBarLine) {
  followsMultibarRest_ = false;
  if (multibarRestBefore_) {
    if (clefOnBarLine) {
      document_->line("\\let\\mbrt\\mbrest\\def\\mbrest#1#2#3{%");
      document_->line("\\mbrt{#1}{#2}{",
                      fixed(kRestHeightPerPoint * static_cast<float>(line_.musicSize), 4, 1),
                      "}\\global\\let\\mbrest\\mbrt}%");
    }
    multibarRestBefore_ = false;
    followsMultibarRest_ = true;
  }
  if (block.isMultibarRest(index)) multibarRestBefore_ = true;
}

/// The clefs that change on this bar line, by staff. They are written here, so the bar's own writers must
/// not see them again.
std::vector<std::optional<Clef>> ScoreWriter::takeClefsOnBarLine(Block& block, int index) {
  std::vector<std::optional<Clef>> clefs(block.staves.size());
  firstNote(block, 0, index)->opensClefSegment = false;
  for (int staff = 0; staff < countOf(block.staves); ++staff) {
    if (Note* note = firstNote(block, block.staves[staff].firstVoice, index))
      clefs[staff] = std::exchange(note->clefChange, {});
  }
  return clefs;
}

/// A hard space makes room at the bar line for what the end of the last bar or a clef change needs beyond
/// the space of the last step. Its width is settled with the system.
void ScoreWriter::writeBarStartSpace(const std::vector<std::optional<Clef>>& clefs) {
  const float head = metrics_.headWidth;
  float needed = 0;
  for (const BarEnd::VoiceEnd& end : previousEnd_.voices) {
    float extra = end.extraHeads * head;
    const bool clefChanges = end.staff < countOf(clefs) && clefs[end.staff].has_value();
    if (!end.isSecond && clefChanges && end.endsLastStep) extra += kClefAfterLastStep * head;
    needed = std::max(needed, head * kBarStartRoom + extra);
  }
  // The last segment is the bar before's, and the law is still that of its system.
  const float lastStep = lastSegment_ ? metrics_.law.skips(lastSegment_->step * lastSegment_->squeeze) : 0;
  const float room = metrics_.pointsPerSkip * lastStep - head;
  const float graces = previousEnd_.gracePoints;
  if (!((needed > room || graces > 0) && !movementPending() && !followsMultibarRest_)) return;

  HardSpace space{document_->newPlaceholder()};
  if (needed - room > graces - metrics_.pointsPerSkip * previousEnd_.graceSkips) {
    space.skips = lastStep;
    space.points = head + needed;
  } else {
    space.skips = previousEnd_.graceSkips;
    space.points = graces + head;
  }
  constexpr std::string_view kOpening = "\\hardspace{";
  const PlaceholderAt at{space.placeholder, kOpening.size()};
  document_->lineWith({&at, 1}, concat(kOpening, "pt}%"));
  account_.totals.fixedPoints += space.points;
  account_.totals.replacedSkips += space.skips;
  account_.hardSpaces.push_back(space);
}

void ScoreWriter::writeClefsOnBarLine(const std::vector<std::optional<Clef>>& clefs) {
  Ensemble& ensemble = state_.ensemble;
  for (int staff = 0; staff < countOf(clefs); ++staff) {
    if (!clefs[staff]) continue;
    if (staff >= ensemble.staffCount())
      throw FatalError(Transcript().print().say("Should not be here in kwtb!"));
    if (!movementPending()) {
      document_->line("\\znotes", ensemble.separatorsUpTo(staff), smallClef(*clefs[staff]), "\\en%");
    }
    writeClefChange(document_, ensemble, staff, *clefs[staff]);
    clefWritten_ = true;
  }
  document_->line("\\kwtnewclefs");
}

/// The sign before the "/" of the block before is drawn at this block's first bar line, unless a movement
/// ends there, as a sign inside a block is drawn at the bar line before its next note.
void ScoreWriter::mergeEndSign(BarSigns& signs) {
  addEndSign(signs, std::exchange(endSign_, EndSign::none));
}

void ScoreWriter::writeBarSign(const BarSigns& signs, bool startsSystem) {
  const bool repeatOrDoubleBar = signs.leftRepeat || signs.rightRepeat || signs.doubleBar;
  if (repeatOrDoubleBar) leftRepeatAtSystemStart_ = signs.leftRepeat && startsSystem;
  float& fixedPoints = account_.totals.fixedPoints;
  if (const std::optional<DrawnBarSign> sign = drawnBarSign(signs, !leftRepeatAtSystemStart_)) {
    document_->line(sign->text);
    fixedPoints += sign->heads * metrics_.headWidth - kBarLineWidth;
  } else if (signs.invisibleBar && !repeatOrDoubleBar) {
    if (movementPending()) {
      endSign_ = EndSign::invisibleBar;  // drawn with the movement break
    } else {
      document_->line("\\setzalaligne");
    }
    fixedPoints -= kBarLineWidth;
  }
}

void ScoreWriter::writeVoltas(const BarSigns& signs) {
  if (signs.voltaEnds) {
    document_->line(signs.voltaClosed ? "\\endvoltabox" : "\\endvolta");
    voltaOpen_ = false;
  } else if (voltaOpen_ && !signs.volta.empty()) {
    // Two voltas cannot be open at once: one that starts while another is open closes that one first.
    document_->line("\\endvoltabox");
  }
  if (signs.volta.empty()) return;
  const std::string_view text = std::string_view(signs.volta).substr(0, signs.volta.find(' '));
  if (text.size() == 1) {
    document_->line("\\Setvolta", text, '%');
  } else {
    document_->line("\\Setvolta{", text, "}%");
  }
  voltaOpen_ = true;
}

}  // namespace kwt
