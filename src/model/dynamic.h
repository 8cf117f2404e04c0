#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kwt {

inline constexpr std::array<std::string_view, 12> kDynamicMarks = {"pppp", "ppp", "pp",  "p",  "mp",  "mf",
                                                                   "f",    "fp",  "sfz", "ff", "fff", "ffff"};

enum class DynamicKind : std::uint8_t {
  mark,         // "Dp"
  text,         // D"dolce"
  crescendo,    // "D<"
  decrescendo,  // "D>"
};

struct Dynamic {
  DynamicKind kind = DynamicKind::mark;
  bool endsHairpin = false;  // the second "D<" or "D>" of a voice ends what the first began
  int mark = 0;              // index in kDynamicMarks
  int raise = 0;             // "Dp+2": steps
  int shift = 0;             // "Dp+2-1.5": tenths of a head
  bool raiseGiven = false;   // "Dp+0" places the mark where the user says, and differs from "Dp"
  bool shiftGiven = false;   // likewise "Dp+0-0"
  std::string text;

  bool isHairpin() const { return kind == DynamicKind::crescendo || kind == DynamicKind::decrescendo; }

  bool operator==(const Dynamic& other) const = default;
};

}  // namespace kwt
