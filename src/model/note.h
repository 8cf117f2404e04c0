#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/clef.h"
#include "model/dynamic.h"
#include "model/grace.h"
#include "model/ornament.h"
#include "model/pitch.h"
#include "model/slur.h"
#include "support/errors.h"
#include "support/numeric.h"

namespace kwt {

/// "d+1-.5": moves the dot.
struct DotShift {
  float raise = 0;  // steps
  float shift = 0;  // heads, to the right

  bool operator==(const DotShift& other) const = default;
};

/// What can be written on any head, of a main note or a chord note.
struct HeadOptions {
  std::optional<Accidental> accidental;
  std::optional<DotShift> dotShift;
  HeadSide side = HeadSide::normal;
  bool cautionary = false;  // "c", with or without an accidental

  bool operator==(const HeadOptions& other) const = default;
};

/// What can be written on a main note or a rest, apart from its pitch and duration.
struct NoteOptions : HeadOptions {
  bool isRest = false;              // "r"
  bool blank = false;               // "rb": takes its time but prints nothing
  bool fullBar = false;             // "rp": the whole-rest sign in any meter
  bool uncentred = false;           // "rpo": not moved to the middle of the bar
  bool doubleDotted = false;        // "dd"
  bool unbeamed = false;            // "a"; also a tuplet of one sounding note, or a tremolo without beams
  bool doubled = false;             // "D", "F": counts as two notes of its tuplet
  bool doubledAsDotted = false;     // "F": printed dotted, and the next note half as long
  bool dottedInTuplet = false;      // "d" inside a tuplet: takes half of the next note's time
  bool accidentalsInOrder = false;  // "Ao": a chord's accidentals are placed in the order of the input
  std::optional<Stem> stem;         // "u", "l"
  std::int8_t tremoloStrokes = 0;   // "T3": the scanner takes a digit 1 to 4
  std::optional<int> restOffset;    // "r+2": steps; also the height chosen for the rest under "AK"

  bool operator==(const NoteOptions& other) const = default;
};

/// "xT12": a tremolo between two notes.
struct TwoNoteTremolo {
  int beams = 0;
  int strokes = 0;

  bool operator==(const TwoNoteTremolo& other) const = default;
};

/// What follows the count in "x3n…". It sits on the first note of the tuplet.
struct Tuplet {
  bool numberHidden = false;       // "n" alone, and every tremolo
  bool numberFlipped = false;      // "nf"
  std::optional<int> number;       // "n5": printed in place of the count
  int numberRaise = 0;             // "n+2": steps
  std::optional<int> numberShift;  // "n+2-.5": tenths of a head
  int bracketSlope = 0;            // "ns+2": added to the fitted slope
  std::optional<TwoNoteTremolo> tremolo;

  bool operator==(const Tuplet& other) const = default;
};

/// What can be written after "[". It sits on the first note of the beam.
struct BeamOptions {
  bool horizontal = false;          // "h"
  bool jumpsIn = false;             // "j": continues the beam that "]j" left, usually on another staff
  std::optional<int> multiplicity;  // "m2"
  std::optional<int> raise;         // first number: steps
  std::optional<int> slope;         // second number
  int extraLevels = 0;              // third number: beams that only lengthen the stems

  bool operator==(const BeamOptions& other) const = default;
};

struct BeamMarks : BeamOptions {
  bool forced = false;          // lies between "[" and "]"
  bool secondaryBreak = false;  // "][" follows: only the main beam goes on
  bool pauses = false;          // "]-[" follows: the beam stops, but its line is kept
  bool resumes = false;         // follows "]-["
  bool jumpsOut = false;        // "]j" follows
  bool followsJump = false;     // comes, inside a bar, right after a beam that began with "[j"

  bool operator==(const BeamMarks& other) const = default;
};

/// Signs at the place before a note of the first voice.
struct BarSigns {
  bool leftRepeat = false;    // "Rl"
  bool rightRepeat = false;   // "Rr"
  bool doubleBar = false;     // "Rd"
  bool finalBar = false;      // "RD"
  bool invisibleBar = false;  // "Rz"
  bool singleBar = false;     // "Rb": a plain bar line inside the bar
  bool voltaEnds = false;     // "Vx", "Vb"
  bool voltaClosed = false;   // "Vb": ends with a hook
  std::string volta;          // "V1.": a volta with this text starts

  bool operator==(const BarSigns& other) const = default;
};

/// Horizontal moves and spaces from "X", in points.
struct UserSpacing {
  std::optional<float> spaceBefore;  // "X2"
  std::optional<float> spaceAfter;   // "X2" before "|" or "/"
  std::optional<float> shift;        // "XS2": this note alone
  std::optional<float> groupStart;   // "X:2": this note and those that follow
  std::optional<float> groupEnd;     // "X:": the amount to take back after this note

  bool operator==(const UserSpacing& other) const = default;
};

/// "?": one end of an arpeggio.
struct Arpeggio {
  std::optional<float> leftShift;  // "?-1.5": heads

  bool operator==(const Arpeggio& other) const = default;
};

/// What the writing pass works out for a head.
struct HeadPlacement {
  HeadSide side = HeadSide::normal;  // of a chord note: the user's choice, or across the stem for a second
  int exchange = 0;  // steps by which it is written off its level, to keep the stem in a second
  std::optional<int>
      accidentalShift;              // twentieths of a head: the user's shift, or the place found in the chord
  bool ornamentsClearBeam = false;  // its ornaments stand at the main note's `markLevel`
  bool ornamentsWritten = false;

  bool operator==(const HeadPlacement& other) const = default;
};

/// "ze": a further head on the stem of the last note.
struct ChordNote : HeadOptions {
  Level level = 0;
  bool arpeggio = false;
  std::vector<Ornament> ornaments;
  SourcePosition position;
  HeadPlacement placed;

  bool operator==(const ChordNote& other) const = default;
};

/// What the writing pass works out for a main note.
struct NotePlacement : HeadPlacement {
  // Set by the bar layout.
  int event = 0;                    // index in the bar's events
  float time = 0;                   // from the start of the bar
  float spacingDuration = 0;        // its own share, inside a tuplet too
  float position = 0;               // skips from the start of the bar
  Level middleLine = 0;             // under the clef in force
  std::optional<int> multiplicity;  // in a beam group: 1 an eighth, 2 a sixteenth, 0 a quarter, -1 a half

  // Set while the bar is written.
  float spacedPosition = 0;        // `position`, moved by the extra space found so far
  bool headOnLeft = false;         // some head of the note or its chord stands left of the stem
  bool headOnRight = false;        // likewise right
  bool bigAccidental = false;      // there is room for the large form
  std::optional<Level> markLevel;  // where its ornaments or dynamics clear the beam
  // In a beam across a clef change: the level, under its own clef, at which its stem ends past the beams.
  std::optional<float> stemEnd;

  bool operator==(const NotePlacement& other) const = default;
};

/// A main note or a rest, with everything that belongs to it.
struct Note : NoteOptions {
  Level level = 0;            // of a note only
  int defaultRestOffset = 0;  // steps: 2 in the second voice of a staff, -4 in the first when there are two

  /// In a tuplet the last note holds the time of the whole group, and the others 0.
  int duration = 0;
  bool inTuplet = false;
  std::optional<Tuplet> tuplet;
  std::optional<int> stemChange;  // "L2", "S2": half steps longer

  std::vector<ChordNote> chord;
  std::vector<SlurMark> slurs;
  std::vector<Ornament> ornaments;
  std::vector<Dynamic> dynamics;
  std::vector<GraceGroup> graces;  // at most one before it and one after it
  std::string literal;             // TeX and lyrics to write before it
  std::optional<Breath> breath;
  std::optional<Arpeggio> arpeggio;  // holds the shift for the ends on its chord notes too
  bool arpeggioOnMainNote = false;
  std::optional<int> segno;  // "og-2": steps up
  bool figured = false;      // a figure stands right under it

  /// An ornament or dynamic was given at this note or its chord, so a beam makes room for it. Ornaments that
  /// are only repeated from an earlier note count inside tuplets alone.
  bool marked = false;

  BeamMarks beam;
  BarSigns signs;
  UserSpacing spacing;
  std::optional<Clef> clefChange;  // "Cb"
  bool opensClefSegment = false;   // a clef changes, on some staff, at this note's time
  bool keyChange = false;          // "K+0+2"

  SourcePosition position;
  NotePlacement placed;

  bool isChord() const { return !chord.empty(); }
  int restHeight() const { return restOffset.value_or(defaultRestOffset); }

  /// The level of the head on the stem.
  Level writtenLevel() const { return level + placed.exchange; }

  /// The extremes of the note and its chord notes.
  Level lowestLevel() const;
  Level highestLevel() const;

  /// Whether its duration is a dotted value. A tuplet's total says nothing about its last note.
  bool isDotted() const {
    const bool sharesItsTime = inTuplet && (duration == 0 || !tuplet);
    return !sharesItsTime && !isPowerOfTwo(duration);
  }

  bool hasOrnament(OrnamentKind kind) const {
    return std::any_of(ornaments.begin(), ornaments.end(),
                       [kind](const Ornament& ornament) { return ornament.kind == kind; });
  }

  GraceGroup* graceBefore() {
    for (GraceGroup& group : graces) {
      if (group.kind == GraceKind::before) return &group;
    }
    return nullptr;
  }
  GraceGroup* graceAfter() {
    for (GraceGroup& group : graces) {
      if (group.kind != GraceKind::before) return &group;
    }
    return nullptr;
  }

  bool operator==(const Note& other) const = default;
};

}  // namespace kwt
