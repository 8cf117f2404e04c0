#pragma once

#include <cstdint>
#include <optional>

namespace kwt {

/// The letter after "o". The ornaments of a note are written in this order.
enum class OrnamentKind : std::uint8_t {
  coda,              // "C"
  smallSegno,        // "G"
  editorialQuery,    // "e?"
  strongAccent,      // "^"
  accent,            // ">"
  editorialNatural,  // "en"
  editorialFlat,     // "ef"
  editorialSharp,    // "es"
  trillLine,         // "Tt": the wavy line without "tr"
  fermataBelow,      // "fd"
  rightParenthesis,  // ")": on a dotted note it stands between the head and the dot
  tenuto,            // "_"
  staccato,          // "."
  fermata,           // "f"
  staccatissimo,     // "p"
  pizzicato,         // "u"
  trill,             // "T"
  plus,              // "+"
  cross,             // "x"
  mordent,           // "m"
  shake,             // "t"
  longShake,         // "s"
  leftParenthesis,   // "("
};

/// The number of kinds: one more than the last above.
inline constexpr int kOrnamentKindCount = static_cast<int>(OrnamentKind::leftParenthesis) + 1;

/// "es", "ef" and "en": an accidental set above the note by the editor.
inline bool isEditorialAccidental(OrnamentKind kind) {
  return kind == OrnamentKind::editorialSharp || kind == OrnamentKind::editorialFlat ||
         kind == OrnamentKind::editorialNatural;
}

/// A note has at most one ornament of each kind.
struct Ornament {
  OrnamentKind kind = OrnamentKind::staccato;
  bool queried = false;        // "es?": an editorial accidental with a question mark
  float trillLength = 1.0F;    // "T2.5": note skips; 0 is a plain "tr"
  std::optional<int> raise;    // "om+2": steps
  std::optional<float> shift;  // "om+2-.5": heads, to the right

  bool operator==(const Ornament& other) const = default;
};

/// "ob" and "oc".
struct Breath {
  bool isCaesura = false;
  int raise = 0;             // steps
  std::optional<int> shift;  // tenths of a head

  bool operator==(const Breath& other) const = default;
};

}  // namespace kwt
