#include "notes/note_text.h"

#include <array>
#include <cstdlib>
#include <span>

#include "model/duration.h"
#include "support/numeric.h"
#include "support/text.h"
#include "tex/arguments.h"

namespace kwt {
namespace {

struct ValueMacro {
  int shortest = 0;  // the least duration that takes this macro
  std::string_view name;
  bool hasStem = true;
};

// Plain values, longest first.
constexpr std::array<ValueMacro, 8> kPlainMacros = {{{kBreve, "\\breve", false},
                                                     {kWhole, "\\wh", false},
                                                     {kHalf, "\\h"},
                                                     {kQuarter, "\\q"},
                                                     {kEighth, "\\c"},
                                                     {kSixteenth, "\\cc"},
                                                     {2, "\\ccc"},
                                                     {1, "\\cccc"}}};

// Dotted values: the dot adds half of the plain value or more.
constexpr std::array<ValueMacro, 7> kDottedMacros = {{{192, "\\breve", false},
                                                      {96, "\\wh", false},
                                                      {48, "\\h"},
                                                      {24, "\\q"},
                                                      {12, "\\c"},
                                                      {6, "\\cc"},
                                                      {0, "\\ccc"}}};

// The letters of each kind of dots, in the order of `Dots`.
constexpr std::array<std::string_view, 4> kDotLetters = {"", "p", "pp", "m"};

// A dotted value shorter than this needs the macros for short dotted notes.
constexpr int kShortestDottedWithoutExtension = 12;

const ValueMacro& macroFor(int duration, bool dotted) {
  if (dotted) {
    for (const ValueMacro& macro : kDottedMacros) {
      if (duration >= macro.shortest) return macro;
    }
    return kDottedMacros.back();
  }
  for (const ValueMacro& macro : kPlainMacros) {
    if (duration >= macro.shortest) return macro;
  }
  return kPlainMacros.back();
}

/// Whether a dotted duration carries two dots: more than one and a half times its plain value.
bool isDoubleDotted(int duration) {
  return duration > 0 && 2 * duration > 3 * (1 << floorLog2(duration));
}

// Rests by duration, from the shortest that takes each sign.
struct RestSign {
  int shortest = 0;
  std::string_view name;
};
constexpr std::array<RestSign, 5> kShortRests = {
    {{15, "\\qp"}, {kEighth, "\\ds"}, {kSixteenth, "\\qs"}, {2, "\\hs"}, {0, "\\qqs"}}};
constexpr int kShortestLongRest = 29;
constexpr std::array<RestSign, 3> kLongRests = {{{113, "\\PAuse"}, {57, "\\pause"}, {29, "\\hpause"}}};

std::string_view signFor(std::span<const RestSign> signs, int duration) {
  for (const RestSign& sign : signs) {
    if (duration >= sign.shortest) return sign.name;
  }
  return signs.back().name;
}

/// "\raise2\internote", "\lower12\internote"; nothing at the rest's own place.
std::string moveText(int offset) {
  if (offset == 0) return {};
  return concat(offset < 0 ? "\\lower" : "\\raise", std::abs(offset), "\\internote");
}

/// The dot of a short rest, at `height` steps above the bottom line. A dot between two lines that lies
/// outside the staff would sit on a ledger line, so it goes up one more step.
std::string restDotText(int duration, int height) {
  std::string dot = concat(isDoubleDotted(duration) ? "\\ppt" : "\\pt", argument(height));
  const bool lowOrHigh = height < 0 || height > 2 * kMiddleLineHeight;
  if (floorModulo(height, 2) == 1 && lowOrHigh) dot = concat("\\raise\\internote\\hbox{", dot, '}');
  return dot;
}

std::string shortRestText(const Note& rest, int duration, int offset) {
  std::string text;
  if (!isPowerOfTwo(duration)) text = restDotText(duration, offset + kMiddleLineHeight);
  if (rest.doubled && rest.doubledAsDotted) text += "\\pt4";
  append(text, moveText(offset), signFor(kShortRests, duration));
  return text;
}

std::string_view liftedRestName(int duration) {
  switch (duration) {
    case 32:
      return "\\lifthpause";
    case 48:
      return "\\lifthpausep";
    case 56:
      return "\\lifthpausepp";
    case 64:
      return "\\liftpause";
    case 96:
      return "\\liftpausep";
    case 112:
      return "\\liftpausepp";
    case 128:
      return "\\liftPAuse";
    default:
      return "\\liftPAusep";
  }
}

std::string longRestText(const Note& rest, int duration, int offset) {
  if (offset != 0) return concat(liftedRestName(duration), argument(offset / 2));
  std::string text(signFor(kLongRests, duration));
  if (text == "\\pause" && rest.fullBar && !rest.uncentred) text = "\\pausc";
  if (!isPowerOfTwo(duration)) text += isDoubleDotted(duration) ? "pp" : "p";
  return text;
}

/// A figure under a note must clear the note and its stem.
void lowerFigures(const NoteSite& site, int duration, Level level, Stem stem, FigureDrops& drops) {
  const std::optional<int> figureLine = site.voice().figureLine;
  if (!figureLine || !site.note().figured) return;
  const float lowest =
      stem == Stem::up || duration >= kWhole ? static_cast<float>(level) : level - kStemLength;
  const float height = lowest - static_cast<float>(site.middleLine() - kMiddleLineHeight);
  drops.atLeast(*figureLine, nearest(static_cast<float>(kMiddleLineHeight) - height));
}

/// The macro and pitch of a note that is not a rest, with its head at `level`, appended to `text`.
void appendNoteText(std::string& text, const NoteSite& site, int duration, Level level, Stem stem, Pen& pen) {
  const Dots dots = dotsOf(site.note(), duration);
  appendNoteMacro(text, duration, stem, dots, pen.document);
  const std::size_t pitchStart = text.size();
  pen.pitch.appendAfterMacro(text, level, site.middleLine());
  if (dots == Dots::moved)
    text += movedDotPitch(std::string_view(text).substr(pitchStart), level, site.middleLine());
}

}  // namespace

Dots dotsOf(const Note& note, int duration) {
  if (duration <= 0 || isPowerOfTwo(duration)) return Dots::none;
  if (note.hasOrnament(OrnamentKind::rightParenthesis)) return Dots::moved;
  return note.doubleDotted ? Dots::doubled : Dots::single;
}

std::string_view dotLetters(Dots dots) {
  return kDotLetters[static_cast<int>(dots)];
}

std::string noteMacro(int duration, Stem stem, Dots dots, TexDocument& document) {
  std::string text;
  appendNoteMacro(text, duration, stem, dots, document);
  return text;
}

void appendNoteMacro(std::string& text, int duration, Stem stem, Dots dots, TexDocument& document) {
  const bool dotted = dots != Dots::none;
  const ValueMacro& macro = macroFor(duration, dotted);
  if (dotted && duration < kShortestDottedWithoutExtension)
    document.require(TexDocument::Extension::shortDottedNotes);
  text += macro.name;
  if (macro.hasStem) text += stemLetter(stem);
  if (dotted) text += dotLetters(dots);
}

std::string movedDotPitch(std::string_view pitch, Level level, Level middleLine) {
  const char letter = pitchLetter(level, middleLine);
  if (pitch.size() <= 2) return {'{', letter, '}'};
  return {letter};
}

std::string restText(const Note& rest, int duration, int offset) {
  if (rest.blank) return "\\sk";
  if (rest.fullBar) duration = kWhole;
  if (duration < kShortestLongRest) return shortRestText(rest, duration, offset);
  return longRestText(rest, duration, offset);
}

std::string plainNoteText(const NoteSite& site, int duration, Pen& pen, FigureDrops& drops) {
  const Note& note = site.note();
  if (note.isRest) return restText(note, duration, note.restHeight());
  const Level level = note.writtenLevel();
  const Stem stem = site.ownStem(level);
  lowerFigures(site, duration, level, stem, drops);
  std::string text;
  if (pen.document->keepsText()) appendNoteText(text, site, duration, level, stem, pen);
  return text;
}

void addPlainNote(const NoteSite& site, int duration, Pen& pen, FigureDrops& drops) {
  const Note& note = site.note();
  // A head in its own place goes straight onto the line; a rest, or a head set aside, takes a text of its
  // own.
  if (note.isRest || note.side != HeadSide::normal) {
    addAtHead(note, plainNoteText(site, duration, pen, drops), pen.line);
    return;
  }
  const Level level = note.writtenLevel();
  const Stem stem = site.ownStem(level);
  lowerFigures(site, duration, level, stem, drops);
  pen.line.addWritten([&](std::string& text) { appendNoteText(text, site, duration, level, stem, pen); });
}

std::string tremoloText(const NoteSite& site) {
  const Note& note = site.note();
  const int height = note.level - site.middleLine() + kMiddleLineHeight;
  return concat(note.duration >= kWhole ? "\\Tr" : "\\tr",
                std::string(static_cast<std::size_t>(note.tremoloStrokes - 1), 'r'), 'm',
                stemLetter(site.ownStem()), argument(height));
}

void addAtHead(const Note& note, std::string_view text, OutputLine& line) {
  if (note.side == HeadSide::normal) {
    if (!text.empty()) line.add(text);
    return;
  }
  line.add(note.side == HeadSide::left ? "\\loff{" : "\\roff{");
  if (!text.empty()) line.add(text);
  line.add("}");
}

}  // namespace kwt
