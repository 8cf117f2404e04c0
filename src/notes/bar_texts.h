#pragma once

#include <string>
#include <vector>

#include "interpret/score_state.h"
#include "layout/spacing_law.h"
#include "markings/slurs.h"
#include "model/bar_layout.h"
#include "notes/bar_writer.h"
#include "notes/system_state.h"
#include "tex/pen.h"

// The texts that belong to a moment of a bar, or to the bar as a whole, rather than to one note.

namespace kwt {

/// The width of a notes block in skips, always in four characters: "12.3", "1.23", "0.50", "0.05".
std::string segmentWidth(float skips);

/// "\znotes\segnoo29|\segnoo29\en": a segno over every staff, `height` steps up.
void writeSegnoLine(int height, const Ensemble& ensemble, TexDocument& document);

/// The clef changes that open a segment, and "\kwtnewclefs".
void writeClefLines(const BarLayout& bar, const Segment& segment, Ensemble& ensemble, TexDocument& document);

/// The small clef drawn before the note at which it changes, clear of the accidentals and graces there.
void writeSmallClef(Clef clef, float spacePoints, OutputLine& line);

/// Repeats and double bars inside a bar, with the room they take from the system.
void writeMidBarSigns(const Note& note, float headWidth, float barSkip, SystemTotals& totals,
                      TexDocument& document);

/// A key change inside a bar, with the pending keys of single instruments, which it uses up.
void writeKeyChange(KeyState& key, TexDocument& document);

/// A pending heading and tempo text, written with the top staff. Clears them.
void writeHeadingTexts(BarTexts& texts, bool startsLaterSystem, int barNumberHeight, OutputLine& line);

/// The next figure of a line that has not been written yet.
const Figure* pendingFigure(const Block& block, int line, int next);

/// Skips from `time` in `segment` to the end of the bar.
float skipsToBarEnd(const BarLayout& bar, const SpacingLaw& law, int segment, float time);

/// Heads that an after-grace group takes.
float afterGraceWidth(const GraceGroup& group);

/// The room that each voice's last note needs before the bar line.
BarEnd barEndSpace(const BarLayout& bar, const SystemMetrics& system);

/// The "GW" groups of the voices' last notes, on a line of their own after the bar.
void writeAfterGraceLine(BarLayout& bar, const Ensemble& ensemble, float headWidth, SlurWriter& slurs,
                         Pen& pen);

/// "\def\atnextbar{\znotes\mbrest{12}00\en}%" for the bar that stands for several.
void writeMultibarRest(const MultibarRest& rest, float shiftPoints, const Ensemble& ensemble, Pen& pen);

/// A voice's whole-bar rest, kept until the bar ends, with the fermata that may stand over it.
struct CentredRest {
  int voice = 0;
  std::string text;
  bool fermata = false;
};

/// The whole-bar rests of the bar, centred between its bar lines.
void writeCentredRests(const BarLayout& bar, const std::vector<CentredRest>& rests, const Ensemble& ensemble,
                       Pen& pen);

}  // namespace kwt
