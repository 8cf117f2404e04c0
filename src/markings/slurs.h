#pragma once

#include <optional>
#include <string>
#include <vector>

#include "markings/slur_slots.h"
#include "model/ensemble.h"
#include "model/note_site.h"
#include "tex/pen.h"

namespace kwt {

/// Writes slurs and ties in either style, and numbers those that are open. It lives for a pass.
class SlurWriter {
 public:
  /// The highest up slur that began in this system in the last voice of the top staff and is still open.
  struct HighSlur {
    Level level = 0;
    char id = kUnnamedSlur;

    bool operator==(const HighSlur& other) const = default;
  };

  explicit SlurWriter(SlurStyle style) : style_(style) {}

  /// Writes the slur marks of a note. Returns the level of an up slur at it, which its ornaments must clear.
  /// A slur that starts on a rest in font style, a 25th open slur and an end whose start was not written stop
  /// the run.
  std::optional<Level> write(const NoteSite& site, Pen& pen);

  /// Ends the open PostScript slurs at the right edge of a system.
  void endBeforeLineBreak(const Ensemble& ensemble, TexDocument& document);

  /// Starts them again at the left edge of the next.
  void resumeAfterLineBreak(const Ensemble& ensemble, TexDocument& document);

  /// Called at each system start, whose bar number may have to clear the slur. It is forgotten then.
  std::optional<HighSlur> takeHighSlur();

  SlurStyle style() const { return style_; }

  /// The slots, shared with the slurs between grace notes and their main notes.
  SlurSlots& slots() { return slots_; }

  /// The slot that a grace slur takes: the highest free one. With none free the run stops.
  int freeSlotForGrace() const;

  bool operator==(const SlurWriter& other) const = default;

 private:
  /// A start that has been written, kept until its end is.
  struct OpenSlur {
    int serial = 0;
    int slot = 0;
    char id = kUnnamedSlur;
    int staff = 0;
    bool secondVoice = false;
    Stem side = Stem::down;  // the side of the notes on which it runs
    Level level = 0;         // of the head it starts at; a rest's is worked out
    Level height = 0;        // where it was written, offsets included
    Level middleLine = 0;    // of the staff where it starts
    bool tie = false;        // drawn as a tie at a line break
    bool dotted = false;
    std::optional<int> shape;  // PostScript: given at the start, written at the end
    SlurBreakOffset beforeBreak;
    SlurBreakOffset afterBreak;

    bool operator==(const OpenSlur& other) const = default;
  };

  struct NoteFacts;
  struct EndPlacement;

  std::optional<Level> start(const NoteFacts& facts, const SlurMark& mark, Pen& pen);
  std::optional<Level> stop(const NoteFacts& facts, const SlurMark& mark, Pen& pen);
  EndPlacement placeStart(const NoteFacts& facts, const SlurMark& mark) const;
  EndPlacement placeStop(const NoteFacts& facts, const SlurMark& mark, const OpenSlur& started) const;
  std::string startText(const NoteFacts& facts, const SlurMark& mark, const EndPlacement& at, int slot,
                        PitchText& pitch) const;
  std::string stopText(const NoteFacts& facts, const SlurMark& mark, const EndPlacement& at, int slot,
                       PitchText& pitch) const;
  std::optional<std::string> stopShapeText(const SlurMark& mark, const OpenSlur& started) const;
  int takeSlot();
  std::optional<Level> recordHeight(const NoteFacts& facts, const SlurMark& mark, Level level, Stem side,
                                    bool isStart);
  void writeLineBreak(const Ensemble& ensemble, TexDocument& document, bool resuming);
  static std::string endBeforeBreakText(OpenSlur& slur, const std::string& opening);
  static std::string resumeAfterBreakText(OpenSlur& slur, const std::string& opening);
  bool postScript() const { return style_ == SlurStyle::postScript; }

  SlurStyle style_;
  SlurSlots slots_;
  std::vector<OpenSlur> open_;  // in the order in which they started
  std::optional<HighSlur> high_;
};

}  // namespace kwt
