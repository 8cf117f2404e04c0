#pragma once

#include <string_view>

namespace kwt {

/// Five characters, as the banner and the MIDI file show it.
inline constexpr std::string_view kVersion = "1.00 ";
inline constexpr std::string_view kReleaseDate = "26 dec 26";

}  // namespace kwt
