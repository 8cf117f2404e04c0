#pragma once

#include <optional>

#include "model/bar_layout.h"

namespace kwt {

/// A note in its surroundings, as the writers of notes and markings see it.
struct NoteSite {
  const BarLayout& bar;
  int voiceIndex = 0;
  int index = 0;                 // in the voice's notes of the bar
  std::optional<Stem> beamStem;  // while the voice is inside a beam group

  const BarVoice& barVoice() const { return bar.voices[voiceIndex]; }
  const Voice& voice() const { return *barVoice().voice; }
  const Staff& staff() const { return bar.block->staves[voice().staff]; }
  const Style& style() const { return bar.block->style; }
  Note& note() const { return barVoice().notes[index]; }
  Level middleLine() const { return note().placed.middleLine; }

  /// The note before it in the bar, if there is one.
  Note* previous() const { return index > 0 ? &barVoice().notes[index - 1] : nullptr; }
  bool isLastInBar() const { return index + 1 == static_cast<int>(barVoice().notes.size()); }

  /// The stem that the note would have on its own, with its head at `level`.
  Stem ownStem(Level level) const {
    if (note().stem) return *note().stem;
    if (voice().sharesStaff) return voice().isSecond ? Stem::up : Stem::down;
    // A rest stands for a head far below the staff, or, when "r+n" or "r-n" has moved it, far above.
    if (note().isRest) return note().restOffset ? Stem::down : Stem::up;
    return naturalStem(static_cast<float>(level), middleLine(), style().bassRule);
  }
  Stem ownStem() const { return ownStem(note().level); }

  /// The stem that it has: the beam's, or its own.
  Stem stem() const { return beamStem ? *beamStem : ownStem(); }
};

}  // namespace kwt
