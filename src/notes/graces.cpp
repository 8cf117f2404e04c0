#include "notes/graces.h"

#include <algorithm>
#include <string>

#include "support/number_format.h"
#include "support/numeric.h"
#include "support/text.h"
#include "tex/arguments.h"

namespace kwt {
namespace {

/// A beam of grace notes rises one unit of slope for this many steps per head, and at most nine units.
constexpr float kGraceSlopeScale = 9.0F;
constexpr int kSteepestGraceSlope = 9;

/// An after-group starts this many of the system's heads right of its note, more before an accidental.
constexpr float kAfterGraceOffset = 1.33F;
constexpr float kAfterGraceAccidentalOffset = 0.5F;

/// A slur to a note that sounds this long or longer has no stem to end at.
constexpr float kStemlessDuration = 63.0F;

bool isAfterGroup(const GraceGroup& group) {
  return group.kind != GraceKind::before;
}

/// What is written for every grace group alike.
struct GraceContext {
  GraceGroup& group;
  const NoteSite& site;
  Pen& pen;
  SlurWriter& slurs;
  Level middleLine = 0;
  std::optional<int> startSlot;  // of a slurred group before its note

  std::string letters(Level level) { return pen.pitch.of(level, middleLine); }
  std::string lettersAfterMacro(Level level) { return pen.pitch.afterMacro(level, middleLine); }

  std::string accidentalText(const GraceNote& note) {
    return concat("\\big", accidentalName(*note.accidental), lettersAfterMacro(note.level));
  }

  /// "\isluru3e" and its kin: the slur from a group to the note after it.
  void startSlur(const GraceNote& first, bool single) {
    const bool up = group.stem == Stem::up;
    if (slurs.style() == SlurStyle::font) {
      pen.line.add(up ? "\\islurd" : "\\isluru", slurNumber(*startSlot), letters(first.level));
      return;
    }
    const bool mainStemDown =
        site.stem() == Stem::down && site.note().placed.spacingDuration <= kStemlessDuration;
    const char* offset = single && up && mainStemDown ? "{-.8}" : "{-.3}";
    pen.line.add(up ? "\\isd" : "\\isu", slurNumber(*startSlot), letters(first.level), offset);
  }

  /// The end of the slur that leads from the note before to its after-group.
  void endAfterGraceSlur(const GraceNote& note) {
    if (!isAfterGroup(group) || !group.slurred || !group.openSlur) return;
    pen.line.add("\\tslur", slurNumber(*group.openSlur), letters(note.level));
    slurs.slots().release(*group.openSlur);
    group.openSlur.reset();
  }
};

/// The octave marks of a pitch text, in steps.
int octaveSteps(const std::string& letters) {
  return kStepsPerOctave * (static_cast<int>(std::count(letters.begin(), letters.end(), '\'')) -
                            static_cast<int>(std::count(letters.begin(), letters.end(), '`')));
}

void writeSingle(GraceContext& context, float pointsToNote) {
  GraceGroup& group = context.group;
  const GraceNote& note = group.notes.front();
  OutputLine& line = context.pen.line;
  if (group.kind == GraceKind::after) {
    line.add("\\gaft{1.5}{");
  } else {
    line.add("\\shlft", argument(nearest(pointsToNote)), '{');
  }
  if (context.startSlot) context.startSlur(note, true);

  std::string firstLetters;
  if (note.accidental) {
    const std::string text = context.accidentalText(note);
    line.add(text);
    firstLetters = text;
  }
  std::string head = group.slashed      ? "\\grc"
                     : group.flags == 0 ? "\\zq"
                                        : concat("\\z", std::string(group.flags, 'c'));
  const std::string letters = context.lettersAfterMacro(note.level);
  if (firstLetters.empty()) firstLetters = letters;
  line.add(head, stemLetter(group.stem), letters);
  if (group.slashed) line.add("\\off{-\\noteskip}");
  context.endAfterGraceSlur(note);
  line.add("}");
  // The braces keep the octave of the letters inside to themselves; TeX must learn of it again.
  if (group.kind == GraceKind::after) {
    if (const int steps = octaveSteps(firstLetters); steps != 0) line.add("\\advance\\transpose", steps);
  }
}

struct GraceBeam {
  int slope = 0;
  Level start = 0;
};

/// The beam that fits the heads best, each a head's width after the last and a little more before an
/// accidental.
GraceBeam fitBeam(const std::vector<GraceNote>& notes) {
  const float count = static_cast<float>(notes.size());
  float x = 0;
  float sumX = 0;
  float sumY = 0;
  float sumXY = 0;
  float sumXX = 0;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (i > 0 && notes[i].accidental) x += kGraceAccidentalWidth;
    const float y = static_cast<float>(notes[i].level);
    sumX += x;
    sumY += y;
    sumXY += x * y;
    sumXX += x * x;
    x += kBeamedGraceStep;
  }
  const float slope = (count * sumXY - sumX * sumY) / (count * sumXX - sumX * sumX);
  const int units =
      std::clamp(nearest(slope * 0.5F * kGraceSlopeScale), -kSteepestGraceSlope, kSteepestGraceSlope);
  const Level start = nearest((sumY - (static_cast<float>(units) / kGraceSlopeScale) * sumX) / count);
  return {units, start};
}

/// A distance in points with one decimal, in as few characters as three at the least.
std::string points(float value) {
  constexpr float kThreeCharacters = 9.95F;
  constexpr float kFourCharacters = 99.95F;
  return fixed(value, value < kThreeCharacters ? 3 : value < kFourCharacters ? 4 : 5, 1);
}

void writeBeamed(GraceContext& context, float pointsToNote, float headWidth) {
  GraceGroup& group = context.group;
  const std::vector<GraceNote>& notes = group.notes;
  OutputLine& line = context.pen.line;
  const bool after = group.kind == GraceKind::after;
  const float staffHead = headWidth * context.site.staff().sizeFactor;
  const GraceBeam beam = fitBeam(notes);

  float offset = 0;  // after-group: how far right of its note; else how far left of the note after it
  if (after) {
    offset = kAfterGraceOffset * headWidth;
    if (notes.front().accidental) offset += kAfterGraceAccidentalOffset * headWidth;
    line.add("\\settiny\\off{", fixed(offset, 4, 1), "pt}\\bsk");
  } else {
    offset = pointsToNote;
    line.add("\\settiny\\off{-", fixed(offset, 4, 1), "pt}");
  }
  const std::string slope = beam.slope < 0 ? concat("{-", -beam.slope, '}') : concat(beam.slope);
  line.add("\\ib", std::string(std::max(0, group.flags - 1), 'b'), stemLetter(group.stem), '0',
           context.letters(beam.start), slope);
  if (context.startSlot) context.startSlur(notes.front(), false);
  if (notes.front().accidental) line.add(context.accidentalText(notes.front()));
  line.add("\\zqb0", context.letters(notes.front().level));

  for (std::size_t i = 1; i < notes.size(); ++i) {
    const GraceNote& note = notes[i];
    float step = kBeamedGraceStep * staffHead;
    if (note.accidental) step += kGraceAccidentalWidth * staffHead;
    offset += after ? step : -step;
    line.add("\\off{", fixed(step, 3, 1), "pt}");
    if (i + 1 == notes.size()) {
      line.add(group.stem == Stem::up ? "\\tbu0" : "\\tbl0");
      context.endAfterGraceSlur(note);
    }
    if (note.accidental) line.add(context.accidentalText(note));
    line.add("\\zqb0", context.letters(note.level));
  }
  line.add("\\off{", after ? "-" : "", points(offset), "pt}");
  if (after) line.add("\\sk");
  line.add("\\resetsize");
}

/// The end of the slur from a group to the note after it: at the stem, unless neither the note's stem nor
/// the grace stems give it a place there.
void endSlurToNote(const GraceContext& context) {
  const NoteSite& site = context.site;
  const bool up = site.stem() == Stem::up || site.note().placed.spacingDuration > kStemlessDuration;
  const bool atStem = up || context.group.stem == Stem::down;
  std::string text = concat(atStem ? "\\tslur" : "\\ts", slurNumber(*context.startSlot),
                            context.pen.pitch.of(site.note().level, context.middleLine));
  if (!atStem) text += context.slurs.style() == SlurStyle::font ? "{-.6}" : "{-.8}";
  context.pen.line.add(text);
}

}  // namespace

void writeGraceGroup(GraceGroup& group, const NoteSite& site, float headWidth, SlurWriter& slurs, Pen& pen) {
  GraceContext context{group, site, pen, slurs, site.middleLine(), std::nullopt};
  // A slur from a group to its note begins and ends within the note's text, so it leaves its slot free.
  if (group.slurred && !isAfterGroup(group)) context.startSlot = slurs.freeSlotForGrace();
  if (group.notes.size() == 1) {
    writeSingle(context, group.distance);
  } else {
    writeBeamed(context, group.distance, headWidth);
  }
  if (context.startSlot) endSlurToNote(context);
}

void startAfterGraceSlur(const NoteSite& site, SlurWriter& slurs, Pen& pen) {
  GraceGroup* group = site.note().graceAfter();
  if (group == nullptr || !group->slurred) return;
  const int slot = slurs.freeSlotForGrace();
  // Taken until the group ends it, so that no slur of another voice written in between can take it too.
  slurs.slots().take(slot);
  group->openSlur = slot;
  const char side = site.stem() == Stem::up ? 'd' : 'u';
  pen.line.add("\\islur", side, slurNumber(slot), pen.pitch.of(site.note().level, site.middleLine()));
}

}  // namespace kwt
