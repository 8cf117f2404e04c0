#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "markings/figures.h"
#include "model/note_site.h"
#include "tex/pen.h"

namespace kwt {

/// The dots that a note macro carries: "p", "pp", or "m" when an ornament ")" stands between head and dot.
enum class Dots : std::uint8_t { none, single, doubled, moved };

/// The dots of a note printed as `duration`: none for a plain value.
Dots dotsOf(const Note& note, int duration);

/// "p", "pp" or "m".
std::string_view dotLetters(Dots dots);

/// The head macro of a flagged note: "\qu", "\ccl", "\wh", "\hpu". Short dotted values need the macro file
/// for short dotted notes, which `document` is told of.
std::string noteMacro(int duration, Stem stem, Dots dots, TexDocument& document);

/// The same, appended to `text`.
void appendNoteMacro(std::string& text, int duration, Stem stem, Dots dots, TexDocument& document);

/// What follows the pitch of a note whose dot is moved: the dot's own pitch, "{c}" after a bare letter, or
/// the letter alone after an octave mark.
std::string movedDotPitch(std::string_view pitch, Level level, Level middleLine);

/// The rest sign of `duration` at `offset` steps from its place: "\qp", "\raise2\internote\ds", "\pausc".
std::string restText(const Note& rest, int duration, int offset);

/// The macro and pitch of an unbeamed note or rest, printed as the value `duration`. A figured note lowers
/// the system's figures as far as it needs.
std::string plainNoteText(const NoteSite& site, int duration, Pen& pen, FigureDrops& drops);

/// The same, added to the pen's line at the head, moved aside if the head is.
void addPlainNote(const NoteSite& site, int duration, Pen& pen, FigureDrops& drops);

/// "\trrmu6": the strokes of a tremolo on one unbeamed note, written before it.
std::string tremoloText(const NoteSite& site);

/// Adds the text of a note or of its beam start, moved aside if its head is: three pieces then, else one.
void addAtHead(const Note& note, std::string_view text, OutputLine& line);

}  // namespace kwt
