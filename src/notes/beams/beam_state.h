#pragma once

#include <vector>

#include "model/pitch.h"

namespace kwt {

/// A tuplet inside a beam group, as the fit found it.
struct TupletPlace {
  int notes = 0;           // rests included
  int printed = 0;         // the number that counts doubled notes twice
  float numberOffset = 0;  // skips from its first note to the middle of its middle note or notes

  bool operator==(const TupletPlace& other) const = default;
};

/// The line of a beam, fitted to the sounding notes of a group.
struct BeamFit {
  std::vector<int> notes;         // the sounding notes, by index in the bar
  std::vector<float> offsets;     // of each from the group's first note, in skips
  float medianSlope = 0;          // steps per skip
  int referenceLevel = 0;         // the level whose ordinary stem would reach the beam at the first note
  int slope = 0;                  // in units of the system's slope scale
  bool acrossClefChange = false;  // a clef changes between its first note and its last
  std::vector<TupletPlace> tuplets;
  std::vector<int> continuations;       // in `notes`: the first sounding note after each "]-["
  std::vector<int> continuationLevels;  // the reference level there, where the beam opens again

  bool operator==(const BeamFit& other) const = default;
};

/// What a voice's beam keeps from note to note, and from one bar to the next.
struct VoiceBeams {
  int group = 0;              // the voice's current beam group in the bar
  bool inBeam = false;        // between the notes that open and close the group
  int start = -1;             // the note at which its beam opens, past leading rests
  bool inTuplet = false;      // the group has reached a tuplet
  bool bracketed = false;     // the tuplet has a bracket in place of a beam
  bool soundless = false;     // the group holds only rests: no fit and no beam
  bool singleNote = false;    // one sounding note remains: it is written as a plain note
  bool restsWritten = false;  // the leading rests are written, and the beam opens at `start`
  bool restart = false;       // a tuplet goes on past a leading rest, without its number
  bool resumesLater = false;  // "]-[" resumed the beam at a rest: it opens again at the next sounding note
  bool lastBeyond = false;    // a forced beam whose last note lies beyond the beam's line
  int pendingSkips = 0;       // blank rests that lead a forced beam, written after its start
  int tuplet = -1;            // the current tuplet of the group
  int continuation = -1;      // the last "]-[" reached
  BeamFit fit;

  bool operator==(const VoiceBeams& other) const = default;
};

/// A beam that "]j" leaves open and "[j" continues, usually in another voice.
struct JumpedBeam {
  bool pending = false;
  int interrupted = 0;  // the number of the voice where it stopped
  int resuming = 0;     // of the voice where it goes on, 0 until then
  int multiplicity = 0;
  Stem stem = Stem::up;  // of the interrupted group

  bool operator==(const JumpedBeam& other) const = default;
};

}  // namespace kwt
