#include "markings/dynamics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "model/duration.h"
#include "support/errors.h"
#include "support/numeric.h"
#include "support/text.h"
#include "tex/arguments.h"

namespace kwt {
namespace {

constexpr int kHairpinNumbers = 24;

/// By mark, pppp to ffff: heads by which a hairpin that starts right after the mark moves right, and by which
/// one that ends right before it moves left.
constexpr std::array<float, 12> kShiftAfterMark = {2.2F, 1.7F, 1.2F, 0.7F, 1.3F, 1.3F,
                                                   0.4F, 0.8F, 1.2F, 0.8F, 1.2F, 1.6F};
constexpr std::array<float, 12> kShiftBeforeMark = {-2.7F, -2.2F, -1.7F, -1.2F, -2.3F, -2.1F,
                                                    -1.0F, -1.7F, -2.1F, -1.6F, -1.9F, -2.3F};

/// Between the end of one hairpin and the start of the next at the same note.
constexpr float kShiftAfterHairpin = 0.3F;
constexpr float kShiftBeforeHairpin = -0.3F;

/// Marks from "mf" on have capitals that stand a step higher when a note has several dynamics.
constexpr int kFirstTallMark = 5;

/// Marks that start with a "p" or an "f" with a hook, which under a stem-up note move right a little.
constexpr bool isOffsetUnderStem(int mark) {
  return mark <= 3 || mark == 7 || mark == 8;
}
constexpr float kUnderStemShift = 0.4F;

/// Marks under a note with a down stem keep to the left of it.
constexpr float kBesideStemShift = -0.5F;

/// A PostScript hairpin counts its shift from the note's centre, in its own unit.
float postScriptShift(float heads) {
  return ((heads + 0.5F) * 6.0F) / 2.5F;
}

std::string_view textFont(int musicSize) {
  switch (musicSize) {
    case 16:
      return "{\\normtype\\it ";
    case 24:
      return "{\\bigtype\\it ";
    case 29:
      return "{\\Bigtype\\it ";
    default:
      return "{\\medtype\\it ";
  }
}

bool startsHairpin(const Dynamic& dynamic) {
  return dynamic.isHairpin() && !dynamic.endsHairpin;
}

bool endsHairpin(const Dynamic& dynamic) {
  return dynamic.isHairpin() && dynamic.endsHairpin;
}

/// Steps by which a dynamic stands above the base level: marks without a capital one, hairpins two.
int liftOf(const Dynamic& dynamic) {
  if (dynamic.isHairpin()) return 2;
  return dynamic.kind == DynamicKind::mark && dynamic.mark < kFirstTallMark ? 1 : 0;
}

/// The shift of one dynamic by its neighbours at the same note: a hairpin keeps clear of the mark, or of the
/// other hairpin, next to it. Texts neither move nor move others.
float neighbourShift(std::span<const Dynamic> dynamics, std::size_t k) {
  const Dynamic& dynamic = dynamics[k];
  if (endsHairpin(dynamic) && k + 1 < dynamics.size()) {
    const Dynamic& next = dynamics[k + 1];
    if (startsHairpin(next)) return kShiftBeforeHairpin;
    if (next.kind == DynamicKind::mark) return kShiftBeforeMark[next.mark];
  }
  if (startsHairpin(dynamic) && k > 0) {
    const Dynamic& previous = dynamics[k - 1];
    if (endsHairpin(previous)) return kShiftAfterHairpin;
    if (previous.kind == DynamicKind::mark) return kShiftAfterMark[previous.mark];
  }
  return 0;
}

std::string shiftArgument(float heads) {
  constexpr float kLeast = 0.001F;
  return std::abs(heads) < kLeast ? std::string("0") : concat('{', tenths(heads), '}');
}

}  // namespace

/// Where the dynamics of a note stand: under the note or the staff, clear of a stem that points down.
struct DynamicsWriter::Base {
  Level level = 0;  // a staff level
  bool underStemUp = false;
  float shift = 0;  // heads

  static Base of(const NoteSite& site) {
    const Note& note = site.note();
    const Level middle = site.middleLine();
    const Level lowest = note.isChord() ? note.lowestLevel() : note.level;
    constexpr int kBelowStaff = 4;
    constexpr int kBelowMark = 5;
    Base base;
    if (note.isRest) {
      base.level = middle - kBelowStaff;
    } else if (site.beamStem) {
      if (*site.beamStem == Stem::up) {
        base = {std::min(lowest - 1, middle - kBelowStaff), true, 0};
      } else {
        const Level underBeam = note.placed.markLevel ? *note.placed.markLevel + 1 : note.level - kBelowMark;
        base = {underBeam, false, kBesideStemShift};
      }
    } else if (site.ownStem() == Stem::up || note.duration >= kWhole) {
      base = {std::min(lowest - 1, middle - kBelowStaff), true, 0};
    } else {
      base = {std::min(lowest - 7, middle - kBelowStaff), false, kBesideStemShift};
    }
    base.level -= kBelowMark;
    return base;
  }
};

std::string DynamicsWriter::hairpinHead(const Dynamic& dynamic, const NoteSite& site) {
  const bool crescendo = dynamic.kind == DynamicKind::crescendo;
  const VoiceKey key{site.voice().staff, site.voice().isSecond};
  if (!dynamic.endsHairpin) {
    // A font hairpin goes by its voice's number, a PostScript one by the lowest free one. Neither takes the
    // number of a hairpin that another voice still holds open: voice numbers change from block to block.
    const bool font = style_ == SlurStyle::font;
    int number = font ? site.voice().number : 1;
    const auto taken = [&](int candidate) {
      return std::any_of(open_.begin(), open_.end(), [&](const auto& entry) {
        return entry.second.number == candidate && !(font && entry.first == key);
      });
    };
    while (taken(number)) ++number;
    if (style_ == SlurStyle::postScript && number > kHairpinNumbers) {
      throw FatalError(Transcript().report("Bad place in putdyn, call Dr. Kip"));
    }
    open_[key] = OpenHairpin{.number = number};
    if (style_ == SlurStyle::font) return concat(crescendo ? "\\hpcstrt" : "\\hpdstrt", argument(number));
    return concat(crescendo ? "\\Icresc" : "\\Idecresc", argument(number));
  }
  const auto found = open_.find(key);
  if (found == open_.end()) throw FatalError(Transcript().report("Bad place in putdyn, call Dr. Kip"));
  const int number = found->second.number;
  if (style_ == SlurStyle::font) return concat(crescendo ? "\\hpcend" : "\\hpdend", argument(number));
  return concat("\\Tcresc", argument(number));
}

void DynamicsWriter::write(const NoteSite& site, Pen& pen) {
  const std::span<const Dynamic> dynamics = site.note().dynamics;
  if (dynamics.empty()) return;
  const Base base = Base::of(site);
  const VoiceKey key{site.voice().staff, site.voice().isSecond};
  const bool several = dynamics.size() > 1;
  const bool postScript = style_ == SlurStyle::postScript;

  for (std::size_t k = 0; k < dynamics.size(); ++k) {
    const Dynamic& dynamic = dynamics[k];
    std::string text;
    if (dynamic.kind == DynamicKind::text) text = "\\txtdyn";
    if (dynamic.kind == DynamicKind::mark) text = "\\kwtdyn";
    if (dynamic.isHairpin()) text = hairpinHead(dynamic, site);

    int level = base.level + liftOf(dynamic) - site.middleLine() + kMiddleLineHeight;
    if (startsHairpin(dynamic)) {
      open_[key].level = level;
      open_[key].raise = dynamic.raise;
    }
    if (endsHairpin(dynamic)) level = std::min(level, open_[key].level);
    const int lowestEnd = level;
    level += dynamic.raise;

    float shift = base.shift;
    if (base.underStemUp && dynamic.kind == DynamicKind::mark && isOffsetUnderStem(dynamic.mark)) {
      shift += kUnderStemShift;
    }
    shift += static_cast<float>(dynamic.shift) * 0.1F;
    if (several) {
      if (dynamic.kind == DynamicKind::mark && dynamic.mark >= kFirstTallMark) ++level;
      shift += neighbourShift(dynamics, k);
    }
    if (postScript && dynamic.isHairpin()) shift = postScriptShift(shift);

    if (dynamic.kind == DynamicKind::text) {
      pen.line.add(text, argument(level), shiftArgument(shift));
      pen.line.add(textFont(musicSize_), dynamic.text, '}');
    } else if (dynamic.kind == DynamicKind::mark) {
      pen.line.add(text, argument(level), shiftArgument(shift), '\\', kDynamicMarks[dynamic.mark]);
    } else if (postScript && startsHairpin(dynamic)) {
      constexpr int kPlaceholderWidth = 5;
      open_[key].startLevel = pen.line.addWithPlaceholder(text, kPlaceholderWidth, shiftArgument(shift));
    } else {
      // A font hairpin's start gives its own height, where a line break cuts off its first part.
      pen.line.add(text, argument(level), shiftArgument(shift));
    }

    if (endsHairpin(dynamic)) {
      const OpenHairpin ended = open_[key];
      open_.erase(key);
      if (ended.startLevel) {
        pen.document->fill(*ended.startLevel, argument(lowestEnd + ended.raise));
        pen.line.flush();
      }
    }
  }
}

void DynamicsWriter::finish(TexDocument& document) {
  for (const auto& [key, hairpin] : open_) {
    if (hairpin.startLevel) document.fill(*hairpin.startLevel, argument(hairpin.level + hairpin.raise));
  }
  open_.clear();
}

}  // namespace kwt
