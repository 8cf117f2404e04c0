#include "notes/beams/beam_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/numeric.h"
#include "tex/clef_text.h"

namespace kwt {
namespace {

constexpr int kSteepestSlope = 9;
constexpr float kLevelSlope = 0.0001F;
constexpr float kReachOfMiddleLine = 7.0F;
constexpr float kClefClearance = 0.5F;  // steps between a small clef and a beam that passes it

/// The sums over the sounding notes that the fit works with.
struct Sums {
  float offsets = 0;
  float levels = 0;
  int count = 0;
};

/// Where each sounding note stands, in the levels of the clef at the first of them, where the beam's text
/// opens: a clef change inside the group moves the notes after it.
using Heights = std::vector<float>;

float rise(int slope, float slopeScale, float offset) {
  return static_cast<float>(slope) / slopeScale * offset;
}

void collectNotes(const BarVoice& voice, const BeamGroup& group, BeamFit& fit, Sums& sums, Heights& heights,
                  std::vector<int>& continuations) {
  const float origin = voice.notes[group.first].placed.position;
  Level middleLine = 0;
  int tupletStart = -1;
  int doubled = 0;
  bool resumes = false;  // a "]-[" before the next sounding note, which may follow rests
  for (int index = group.first; index <= group.last; ++index) {
    const Note& note = voice.notes[index];
    resumes = resumes || note.beam.resumes;
    if (!note.isRest) {
      if (fit.notes.empty()) middleLine = note.placed.middleLine;
      fit.notes.push_back(index);
      fit.offsets.push_back(note.placed.position - origin);
      heights.push_back(static_cast<float>(note.level - note.placed.middleLine + middleLine));
      sums.offsets += fit.offsets.back();
      sums.levels += heights.back();
      ++sums.count;
      if (resumes) continuations.push_back(sums.count - 1);
      resumes = false;
    }
    if (note.doubled) ++doubled;
    if (tupletStart < 0 && (note.duration == 0 || note.tuplet)) {
      tupletStart = index;
      doubled = note.doubled ? 1 : 0;
    }
    if (tupletStart >= 0 && note.duration > 0) {
      TupletPlace place{index - tupletStart + 1, 0, 0};
      place.printed = place.notes + doubled;
      const int middle = (tupletStart + index) / 2;
      const auto at = [&](int i) { return voice.notes[i].placed.spacedPosition; };
      place.numberOffset = at(middle) - at(tupletStart);
      if (place.notes % 2 == 0) place.numberOffset += 0.5F * (at(middle + 1) - at(middle));
      fit.tuplets.push_back(place);
      tupletStart = -1;
    }
  }
}

/// The median of the slopes between all pairs of notes; of two middle ones the flatter.
float medianSlope(const BeamFit& fit, const Heights& heights) {
  std::vector<float> slopes;
  const int count = countOf(fit.notes);
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      const float run = fit.offsets[j] - fit.offsets[i];
      if (run == 0) continue;
      const float slope = (heights[j] - heights[i]) / run;
      const int copies = std::abs(slope) < kLevelSlope ? 3 : 1;
      slopes.insert(slopes.end(), copies, slope);
    }
  }
  if (slopes.empty()) return 0;
  if (slopes.size() == 1) return slopes.front();
  const int n = countOf(slopes);
  const int middle = n / 2 + 1;
  std::partial_sort(slopes.begin(), slopes.begin() + middle, slopes.end());
  float median = slopes[middle - 1];
  if (n % 2 == 0) {
    const float lower = slopes[middle - 2];
    if (std::abs(median) - kTolerance > std::abs(lower)) {
      median = lower;
    } else if (std::abs(median + lower) < kTolerance) {
      float total = 0;
      for (const float slope : slopes) total += slope;
      median = total < 0 ? -std::abs(median) : std::abs(median);
    }
  }
  return median;
}

int referenceThroughCentre(const Sums& sums, int slope, float slopeScale) {
  // Not `rise`: the sum of the offsets is multiplied first, and that order decides how the result rounds.
  const float totalRise = sums.offsets * static_cast<float>(slope) / slopeScale;
  return nearest((sums.levels - totalRise) / static_cast<float>(sums.count));
}

/// Refits the line by least squares, then lifts it so that the shortest stem has its least length.
void refitBySquares(BeamFit& fit, const Heights& heights, const Sums& sums, float slopeScale, int direction) {
  float squares = 0;
  float products = 0;
  for (int i = 0; i < countOf(fit.notes); ++i) {
    squares += fit.offsets[i] * fit.offsets[i];
    products += heights[i] * fit.offsets[i];
  }
  const float n = static_cast<float>(sums.count);
  const float spread = n * squares - sums.offsets * sums.offsets;
  if (spread != 0) {
    fit.slope =
        clampedSlope(nearest(0.5F * slopeScale * (n * products - sums.offsets * sums.levels) / spread));
  }
  fit.referenceLevel = referenceThroughCentre(sums, fit.slope, slopeScale);
  float shortest = 100.0F;
  const float d = static_cast<float>(direction);
  for (int i = 0; i < countOf(fit.notes); ++i) {
    const float stem = rise(fit.slope, slopeScale, fit.offsets[i]) + d * kStemLength +
                       (static_cast<float>(fit.referenceLevel) - heights[i]);
    shortest = std::min(shortest, d * stem);
  }
  if (shortest < kShortestStem) {
    fit.referenceLevel = nearest(static_cast<float>(fit.referenceLevel) + d * (kShortestStem - shortest));
  }
}

/// Lifts the line until every stem has its least length; refits it when the stems come out too long.
void fitStems(const BarVoice& voice, const BeamGroup& group, BeamFit& fit, const Heights& heights,
              const Sums& sums, float slopeScale, bool refit) {
  const float d = static_cast<float>(signOf(group.stem));
  const int firstLevels = beamLevels(voice.notes[fit.notes.front()]);
  float lines = 0;
  float squares = 0;
  float shortest = 100.0F;
  float firstStem = 0;
  float lastStem = 0;
  for (int i = 0; i < countOf(fit.notes); ++i) {
    const Note& note = voice.notes[fit.notes[i]];
    const float line = static_cast<float>(fit.referenceLevel) + rise(fit.slope, slopeScale, fit.offsets[i]) +
                       d * (kStemLength + kExtraBeamHeight * static_cast<float>(firstLevels - 1)) -
                       d * kExtraBeamHeight * static_cast<float>(beamLevels(note) - 1);
    const float stem = line - heights[i];
    lines += line;
    squares += stem * stem;
    if (i == 0) firstStem = stem;
    lastStem = stem;
    shortest = std::min(shortest, d * stem);
  }
  if (shortest < kShortestStem) {
    const int lifted = nearest(static_cast<float>(fit.referenceLevel) + d * (kShortestStem - shortest));
    const float p = static_cast<float>(lifted - fit.referenceLevel);
    fit.referenceLevel = lifted;
    firstStem += p;
    lastStem += p;
    squares = squares + 2 * p * (lines - sums.levels) + static_cast<float>(sums.count) * p * p;
  }
  const bool horizontal =
      voice.notes[group.first].beam.horizontal || voice.notes[fit.notes.front()].beam.horizontal;
  const float meanStem = std::sqrt(squares / static_cast<float>(sums.count));
  if (refit && meanStem > kLongestMeanStem &&
      (std::abs(firstStem) < kLongestMeanStem || std::abs(lastStem) < kLongestMeanStem) && !horizontal &&
      sums.count != 1) {
    refitBySquares(fit, heights, sums, slopeScale, signOf(group.stem));
  }
}

/// A beam that would stay more than about a step short of the middle line is brought to it. Both ends are
/// measured in the levels of the clef at the first note, as the notes were.
void keepNearMiddleLine(const BarVoice& voice, const BeamGroup& group, BeamFit& fit, float slopeScale) {
  const float d = static_cast<float>(signOf(group.stem));
  const float extra = kExtraBeamHeight * static_cast<float>(beamLevels(voice.notes[fit.notes.front()]) - 1);
  const float middle = static_cast<float>(voice.notes[fit.notes.front()].placed.middleLine);
  const float lastOffset = fit.offsets.back();
  float last = static_cast<float>(fit.referenceLevel) + rise(fit.slope, slopeScale, lastOffset);
  const bool firstOut =
      (static_cast<float>(fit.referenceLevel) - middle) * d + extra + kReachOfMiddleLine < 0;
  const bool lastOut = (last - middle) * d + extra + kReachOfMiddleLine < 0;
  if (firstOut) fit.referenceLevel = nearest(middle - d * (extra + kReachOfMiddleLine));
  if (lastOut) last = static_cast<float>(nearest(middle - d * (extra + kReachOfMiddleLine)));
  const bool horizontal =
      voice.notes[group.first].beam.horizontal || voice.notes[fit.notes.front()].beam.horizontal;
  if ((firstOut || lastOut) && !horizontal && fit.notes.size() != 1 && lastOffset != 0) {
    fit.slope =
        clampedSlope(nearest(slopeScale * (last - static_cast<float>(fit.referenceLevel)) / lastOffset));
  }
}

/// A clef change inside the group stands where the beam passes: the line moves away from the notes, by whole
/// steps, until its innermost beam clears the small clef from end to end.
void clearClefChanges(const BarVoice& voice, const BeamGroup& group, BeamFit& fit, float slopeScale,
                      float headSkips) {
  const float d = static_cast<float>(signOf(group.stem));
  const Note& first = voice.notes[fit.notes.front()];
  const float middle = static_cast<float>(first.placed.middleLine);
  const float origin = voice.notes[group.first].placed.position;
  const float outer = kStemLength + kExtraBeamHeight * static_cast<float>(beamLevels(first) - 1);
  float shortfall = 0;
  // The beam runs from the first sounding note to the last.
  for (int index = fit.notes.front() + 1; index <= fit.notes.back(); ++index) {
    const Note& note = voice.notes[index];
    if (!note.clefChange) continue;
    fit.acrossClefChange = true;
    const SmallClefInk ink = smallClefInk(*note.clefChange);
    const float edge = middle + (d > 0 ? ink.top : ink.bottom) + d * kClefClearance;
    const int levels = std::max(beamLevels(note), beamLevels(voice.notes[index - 1]));
    const float inner = outer - kExtraBeamHeight * static_cast<float>(levels - 1);
    for (const float heads : {kSmallClefNear, kSmallClefReach}) {
      const float offset = note.placed.position - origin - heads * headSkips;
      const float line =
          static_cast<float>(fit.referenceLevel) + rise(fit.slope, slopeScale, offset) + d * inner;
      shortfall = std::max(shortfall, d * (edge - line));
    }
  }
  if (shortfall > 0) fit.referenceLevel += static_cast<int>(d) * static_cast<int>(std::ceil(shortfall));
}

}  // namespace

int clampedSlope(int slope) {
  return std::clamp(slope, -kSteepestSlope, kSteepestSlope);
}

BeamFit fitBeam(const BarVoice& voice, const BeamGroup& group, float slopeScale, float headSkips,
                bool refit) {
  BeamFit fit;
  Sums sums;
  Heights heights;
  std::vector<int> continuations;
  collectNotes(voice, group, fit, sums, heights, continuations);
  if (fit.notes.empty()) return fit;
  const bool horizontal =
      voice.notes[group.first].beam.horizontal || voice.notes[fit.notes.front()].beam.horizontal;
  if (!horizontal && fit.notes.size() >= 2) {
    fit.medianSlope = medianSlope(fit, heights);
    fit.slope = clampedSlope(nearest(0.5F * fit.medianSlope * slopeScale));
  }
  fit.referenceLevel = referenceThroughCentre(sums, fit.slope, slopeScale);
  fitStems(voice, group, fit, heights, sums, slopeScale, refit);
  keepNearMiddleLine(voice, group, fit, slopeScale);
  clearClefChanges(voice, group, fit, slopeScale, headSkips);
  fit.continuations = continuations;
  for (const int note : continuations) {
    fit.continuationLevels.push_back(
        truncated(static_cast<float>(fit.referenceLevel) + rise(fit.slope, slopeScale, fit.offsets[note])));
  }
  return fit;
}

}  // namespace kwt
