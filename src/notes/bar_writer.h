#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "interpret/score_state.h"
#include "markings/dynamics.h"
#include "markings/slurs.h"
#include "model/bar_layout.h"
#include "notation/settings.h"
#include "notes/beams/beam_writer.h"
#include "notes/system_state.h"
#include "support/console.h"
#include "support/state.h"
#include "tex/pen.h"

namespace kwt {

/// What the end of a bar asks of the bar line after it.
struct BarEnd {
  struct VoiceEnd {
    int staff = 0;
    bool isSecond = false;
    float extraHeads = 0;       // room for a flag, a dot or a shifted head of its last note
    bool endsLastStep = false;  // its last note lasts just one step of the last segment

    bool operator==(const VoiceEnd& other) const = default;
  };

  std::vector<VoiceEnd> voices;
  float lastStepSkips = 0;  // the law's space for the last segment's step times its squeeze
  bool needsRoom = false;   // for some voice's extra heads or after-graces
  float gracePoints = 0;    // the widest after-grace group that does not fit before the bar line
  float graceSkips = 0;     // the elastic space after its main note
  bool hasCentredRest = false;

  bool operator==(const BarEnd& other) const = default;
};

/// Where a bar stands in its system.
struct BarPlace {
  bool startsSystem = false;
  float multibarRestShift = 0;  // points: a signature at the start of the bar moves its middle

  bool operator==(const BarPlace& other) const = default;
};

/// Writes the contents of bars. It lives for a pass.
class BarWriter {
 public:
  BarWriter(const Settings& settings, ScoreState& state, SlurWriter& slurs, TexDocument& document,
            Console& console);

  void startBlock(const Block& block);

  /// Writes the bar's notes blocks and the lines that belong to them, and adds its widths to `totals`.
  BarEnd write(BarLayout& bar, const BarPlace& place, const SystemMetrics& system, SystemTotals& totals);

  /// Called after the last bar of the piece.
  void finish();

  bool operator==(const BarWriter& other) const = default;

 private:
  friend class BarWriting;

  /// What the bar writer keeps of a voice while a bar is written.
  struct VoiceWriting {
    std::optional<std::string> centredRest;  // a whole-bar rest, written after the bar
    bool fermataOnCentredRest = false;
    float afterGracePoints = 0;
    float afterGraceSkips = 0;
  };

  Outside<ScoreState> state_;
  Outside<SlurWriter> slurs_;
  Outside<Console> console_;
  Pen pen_;
  DynamicsWriter dynamics_;
  BeamWriter beams_;
  std::array<int, 2> nextFigure_{};                   // of each figure line, in the block
  Scratch<std::vector<VoiceWriting>> voiceWritings_;  // of the bar being written
};

}  // namespace kwt
