#pragma once

#include <string>

#include "markings/figures.h"
#include "model/note_site.h"
#include "notes/beams/beam_state.h"
#include "notes/system_state.h"
#include "tex/pen.h"

namespace kwt {

/// A note of a beam group with all that its writers need.
struct BeamContext {
  const NoteSite& site;
  VoiceBeams& beams;
  BeamGroup& group;
  JumpedBeam& jump;
  const SystemMetrics& system;
  const Segment& segment;
  Pen& pen;

  Note& note() const { return site.note(); }
  Note& noteAt(int index) const { return site.barVoice().notes[index]; }
  int index() const { return site.index; }
  int voiceNumber() const { return site.voice().number; }
  Stem stem() const { return group.stem; }

  /// The level at which the head is written.
  Level level() const { return note().writtenLevel(); }

  /// Whether this note goes on a beam that "]j" left open in another voice.
  bool continuesJump() const { return jump.pending && jump.resuming == voiceNumber() && jump.resuming != 0; }

  /// Whether a sounding note of the group follows this one.
  bool soundsLater() const {
    for (int later = index() + 1; later <= group.last; ++later) {
      if (!noteAt(later).isRest) return true;
    }
    return false;
  }
};

/// The value as which a tuplet note with `levels` beams is printed: a sixteenth for two.
int printedValue(int levels);

/// The text that opens a beam group, or the rests and tuplet marks that lead it.
std::string beamStartText(BeamContext& context, bool tupletPackage, FigureDrops& drops);

/// The texts of the notes of a group after its start: the first, an inner and the last.
std::string firstBeamedNote(BeamContext& context);
std::string innerBeamedNote(BeamContext& context);
std::string lastBeamedNote(BeamContext& context);

/// A rest at the end of a beamed group, after its last sounding note.
std::string trailingRest(BeamContext& context);

}  // namespace kwt
