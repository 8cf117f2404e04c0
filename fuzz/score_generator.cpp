/*
 * Builds a kwt score as text from a stream of choices, filling each bar to exactly the length of
 * its meter. Choices uses up the given bytes first and then goes on with a pseudo-random sequence,
 * so a short input still gives a whole score. generateScore settles the sizes and writes the
 * header, then goes block by block and staff by staff, handing the voice lines to VoiceWriter,
 * which appends to the same string. With everySymbol off, the body holds little but plain notes
 * and rests.
 */
#include "score_generator.h"

#include <array>
#include <string_view>
#include <vector>

#include "support/text.h"

namespace kwt {

// A byte is returned as it is, so one input byte steers one choice. It is also mixed into state_,
// so that the sequence after the last byte depends on the bytes before it.
std::uint64_t Choices::next() {
  if (used_ < bytes_.size()) {
    state_ = state_ * 31 + bytes_[used_];
    return bytes_[used_++];
  }
  // splitmix64
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Gives 0 to count - 1: a byte of 200 with a count of 6 gives 2. A count of 1 or less uses up no
// choice and never reaches the division.
int Choices::below(int count) {
  return count <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(count));
}

namespace {

struct Meter {
  std::string_view header;  // numerator, denominator, printed numerator and denominator
  std::string_view command;
  int barLength;  // sixty-fourths
};

// barLength must agree with both texts: 6/8 is six times 8 and 3/4 three times 16, both 48. The
// header text opens the score; the command text changes the meter at a later block.
constexpr std::array kMeters = {
    Meter{"4 4 4 4", "m4/4/4/4", 64}, Meter{"3 4 3 4", "m3/4/3/4", 48}, Meter{"2 2 2 2", "m2/2/2/2", 64},
    Meter{"6 8 6 8", "m6/8/6/8", 48}, Meter{"2 4 2 4", "m2/4/2/4", 32}, Meter{"3 8 3 8", "m3/8/0/0", 24},
    Meter{"4 4 0 6", "m4/4/0/6", 64},
};

// length is in sixty-fourths, as in Meter. fitting relies on kValues running from the longest down
// and on its value of length 1, which fits whatever is left of a bar.
struct Value {
  char code;
  int length;
};

/// Duration codes from the longest value.
constexpr std::array kValues = {Value{'0', 64}, Value{'2', 32}, Value{'4', 16}, Value{'8', 8},
                                Value{'1', 4},  Value{'3', 2},  Value{'6', 1}};

constexpr std::string_view kLetters = "abcdefg";
// '8' stands twice, so it is drawn 2 times in 17.
constexpr std::string_view kClefs = "tbnamsf0123456788";
constexpr std::array<std::string_view, 9> kAccidentals = {"f<1", "f",  "s",  "n",     "ff",
                                                          "ss",  "fc", "si", "s+2+.5"};
constexpr std::array<std::string_view, 6> kNoteOptions = {"u", "l", "a", "r", "e", "ul"};
constexpr std::array<std::string_view, 9> kOrnaments = {"o.",  "o>", "of", "ot", "om",
                                                        "oT1", "o_", "o^", "ob"};
constexpr std::array<std::string_view, 9> kDynamics = {"Dp",  "Dpp",  "Dmf",       "Dff",       "Dsfz",
                                                       "Dfp", "Dp+2", "Dmf-3+4.5", "D\"dolce\""};
constexpr std::array<std::string_view, 6> kFigures = {"6", "64", "#", "7", "43", "n6"};
constexpr std::array<std::string_view, 5> kSpaces = {"X1.5", "X4p", "X-0.5", "XP1", "X.5"};
constexpr std::array<std::string_view, 5> kBeamStarts = {"[", "[u", "[l", "[h", "[f"};
constexpr std::array<std::string_view, 4> kLiterals = {"\\\\kwtmark\\ ", "\\zcharnote{9}{x}\\ ",
                                                       "\\\\input x\\ ", "\"la\""};
constexpr std::array<std::string_view, 10> kBlockCommands = {"Rl", "Rr",   "Rd", "Rlr", "RD",
                                                             "B",  "W1.5", "F",  "Rdl", "V1"};
constexpr std::array<std::string_view, 4> kFirstBlockOptions = {"Ap", "Ai.1", "Ab", "Ad"};

/// Writes one voice line of a block: whole bars of notes with their markings.
class VoiceWriter {
 public:
  VoiceWriter(Choices& choices, const ScoreSize& size, std::string& out)
      : choices_(choices), size_(size), out_(out) {}

  void line(int bars, int barLength, bool firstStaff, char clef) {
    firstStaff_ = firstStaff;
    octave_ = clef == 'b' || clef == '6' || clef == '7' ? '3' : '4';
    notesWritten_ = 0;
    for (int bar = 0; bar < bars; ++bar) {
      if (bar > 0) out_ += "| ";
      this->bar(barLength);
    }
    closeMarkings();
  }

 private:
  void bar(int barLength) {
    if (size_.everySymbol && choices_.chance(4)) {
      word("rp");
      return;
    }
    // Each branch returns the sixty-fourths it used, never more than left, so the loop ends at
    // exactly 0 with the bar full.
    int left = barLength;
    while (left > 0) {
      if (size_.everySymbol && left >= 8 && choices_.chance(10)) {
        left -= beamGroup(left);
      } else if (size_.everySymbol && left >= 8 && choices_.chance(6)) {
        left -= xtuplet(left);
      } else {
        left -= note(left);
      }
    }
  }

  /// A value that fits into what is left of the bar.
  const Value& fitting(int left, int longest = 64) {
    std::vector<const Value*> fits;
    for (const Value& value : kValues) {
      if (value.length <= left && value.length <= longest) fits.push_back(&value);
    }
    // Long values are likelier, so that bars hold a plausible number of notes.
    const int pick = choices_.below(static_cast<int>(fits.size()) * 2);
    // The lower half of the picks takes any fitting value evenly; the upper half draws again among
    // the three longest. With seven values fitting, each of the three longest has a chance of 1/14
    // + 1/6, about 24 percent, and each of the others 1/14, about 7.
    return *fits[pick < static_cast<int>(fits.size()) ? pick : choices_.below(std::min<int>(3, fits.size()))];
  }

  int note(int left) {
    const Value& value = fitting(left);
    // A length of 2 or more keeps the half added by the dot a whole number: 16 becomes 24 and 2
    // becomes 3. The dotted length must still fit the bar.
    const bool dotted = value.length >= 2 && value.length * 3 / 2 <= left && choices_.chance(20);
    const bool rest = choices_.chance(12);
    if (size_.everySymbol && !rest && choices_.chance(5)) word(choices_.chance(50) ? "Gxd" : "G2m1d e");
    if (size_.everySymbol && choices_.chance(4)) word(choices_.among(kSpaces));
    if (size_.everySymbol && !slurOpen_ && !rest && choices_.chance(10)) {
      slurAt_ = out_.size();
      word("(");
      slurOpen_ = true;
      // The count before the slur's first note, so that it closes only after a second one: opened
      // at 3, it needs notesWritten_ above 4. Rests count too.
      slurStart_ = notesWritten_;
    }
    std::string text(1, rest ? 'r' : kLetters[choices_.below(7)]);
    text += value.code;
    if (!rest) {
      if (choices_.chance(30)) {
        text += octave_;
      } else if (choices_.chance(15)) {
        text += choices_.chance(50) ? '+' : '-';
      }
      if (size_.everySymbol && choices_.chance(15)) text += choices_.among(kNoteOptions);
      if (choices_.chance(20)) text += choices_.among(kAccidentals);
    } else if (size_.everySymbol && choices_.chance(15)) {
      text += choices_.chance(50) ? "b" : "+2";
    }
    if (dotted) text += 'd';
    word(text);
    ++notesWritten_;
    if (!rest) markings();
    return dotted ? value.length * 3 / 2 : value.length;
  }

  /// What may follow a note: chord notes, ornaments, dynamics, figures, literals, slur and tie ends.
  void markings() {
    if (!size_.everySymbol) return;
    if (choices_.chance(12)) {
      word(concat('z', kLetters[choices_.below(7)], choices_.chance(30) ? "+" : "",
                  choices_.chance(20) ? "s" : ""));
      if (choices_.chance(20)) word("?");
    }
    if (choices_.chance(10)) word(choices_.among(kOrnaments));
    if (choices_.chance(6)) word(choices_.among(kDynamics));
    if (choices_.chance(4)) {
      word(hairpinOpen_ ? "D>" : "D<");
      hairpinOpen_ = !hairpinOpen_;
    }
    if (firstStaff_ && choices_.chance(5)) word(choices_.among(kFigures));
    if (choices_.chance(3)) word(choices_.among(kLiterals));
    if (slurOpen_ && notesWritten_ > slurStart_ + 1 && choices_.chance(30)) {
      word(")");
      slurOpen_ = false;
    }
    // The same sign opens and closes a tie, so tieOpen_ tells which comes next. Rests, beam groups
    // and xtuplets do not call markings, so a tie stays open across them.
    if (tieOpen_) {
      word("t");
      tieOpen_ = false;
    } else if (choices_.chance(5)) {
      tieAt_ = out_.size();
      word("t");
      tieOpen_ = true;
    }
  }

  int beamGroup(int left) {
    word(choices_.among(kBeamStarts));
    int used = 0;
    const int notes = 2 + choices_.below(3);
    for (int i = 0; i < notes && left - used >= 1; ++i) {
      const Value& value = fitting(left - used, 8);
      word(concat(kLetters[choices_.below(7)], value.code,
                  choices_.chance(20) ? choices_.among(kAccidentals) : ""));
      used += value.length;
      ++notesWritten_;
    }
    word("]");
    return used;
  }

  /// A group of three in the time of one value.
  int xtuplet(int left) {
    // The whole group takes the length of this one value, whether it has 2 notes or 5. Only the
    // first word carries the value and the count; the others are bare letters.
    const Value& value = fitting(left, 32);
    const int count = 2 + choices_.below(4);
    word(concat(kLetters[choices_.below(7)], value.code, 'x', count));
    for (int i = 1; i < count; ++i) word(std::string(1, kLetters[choices_.below(7)]));
    notesWritten_ += count;
    return value.length;
  }

  /// Ties and hairpins end on the last note; a slur still open is closed there too.
  void closeMarkings() {
    if (slurOpen_ && notesWritten_ > slurStart_ + 1) {
      word(")");
    } else if (slurOpen_) {
      out_.erase(slurAt_, 2);  // a slur over one note: take it back
    }
    if (tieOpen_) out_.erase(tieAt_, 2);
    if (hairpinOpen_) word("D>");
    slurOpen_ = tieOpen_ = hairpinOpen_ = false;
  }

  /// Input lines are read up to column 128, so a voice line goes on in further input lines.
  void word(std::string_view text) {
    constexpr std::size_t kLineWidth = 100;
    // Before the first line break rfind gives npos, and npos + 1 wraps to 0, the start of the
    // text. With 97 characters in the line, a word of 4 goes to a new one.
    const std::size_t lineStart = out_.rfind('\n') + 1;
    if (out_.size() - lineStart + text.size() > kLineWidth) out_ += '\n';
    out_ += text;
    out_ += ' ';
  }

  Choices& choices_;
  const ScoreSize& size_;
  std::string& out_;
  bool firstStaff_ = false;
  char octave_ = '4';
  int notesWritten_ = 0;
  int slurStart_ = 0;
  std::size_t slurAt_ = 0;
  std::size_t tieAt_ = 0;
  bool slurOpen_ = false;
  bool tieOpen_ = false;
  bool hairpinOpen_ = false;
};

}  // namespace

std::string generateScore(Choices& choices, const ScoreSize& size) {
  const int staves = size.exact ? size.maxStaves : 1 + choices.below(size.maxStaves);
  const int instruments = choices.chance(50) ? 1 : staves;
  const Meter* meter = &choices.among(kMeters);
  // Drawn before the header is written, since the header's systems and pages come from the total
  // number of bars.
  std::vector<int> blockBars;
  for (int block = 0; block < size.blocks; ++block)
    blockBars.push_back(size.exact ? size.barsPerBlock : 1 + choices.below(size.barsPerBlock));
  int bars = 0;
  for (const int count : blockBars) bars += count;
  constexpr std::array kSizes = {"16", "20", "24", "29"};
  // Takes 1 to 4 bars a system and, with few staves, 3 to 8 systems a page, but at least one of
  // each: 12 bars at 3 a system give 4 systems, and these at 3 a page give 1 page.
  const int systems = std::max(1, bars / (1 + choices.below(4)));
  // A page holds a system of many staves only in a small size.
  constexpr int kManyStaves = 4;
  const int pages = staves > kManyStaves ? systems : std::max(1, systems / (3 + choices.below(6)));

  std::string score;
  if (size.everySymbol && choices.chance(10)) score += "---\n\\def\\kwtmark{}\n---\n";
  score += concat(staves, ' ', instruments, ' ', meter->header, " 0 ", choices.below(9) - 4, ' ', pages, ' ',
                  systems, ' ',
                  staves > kManyStaves ? "16"
                  : size.everySymbol   ? choices.among(kSizes)
                                       : "20",
                  ' ', choices.chance(50) ? "0" : "0.1", '\n');
  for (int i = 0; i < instruments; ++i) score += concat("Instrument ", i + 1, '\n');
  std::string clefs;
  for (int i = 0; i < staves; ++i) clefs += i == 0 && staves > 1 ? 'b' : kClefs[choices.below(kClefs.size())];
  score += clefs + "\n./\n";

  VoiceWriter voices(choices, size, score);
  for (int block = 0; block < size.blocks; ++block) {
    if (size.everySymbol) {
      if (block == 0 && choices.chance(20)) score += concat("It", 60 + choices.below(100), ' ');
      if (block == 0 && choices.chance(40)) score += "Tt\nA generated score\nTc\nkwt\n";
      if (block == 0 && choices.chance(30)) score += concat(choices.among(kFirstBlockOptions), '\n');
      if (block > 0 && choices.chance(10))
        score += concat("K+0", choices.chance(50) ? '+' : '-', choices.below(5), ' ');
      if (block > 0 && choices.chance(8)) {
        // The new meter stays for the blocks after this one, and the bar length passed to line
        // follows it. blockBars holds counts of bars, so it remains valid.
        meter = &choices.among(kMeters);
        score += concat(meter->command, ' ');
      }
      if (choices.chance(15)) score += concat(choices.among(kBlockCommands), ' ');
    }
    const int barsHere = blockBars[block];
    for (int staff = 0; staff < staves; ++staff) {
      if (size.everySymbol && choices.chance(5))
        score += concat('C', kClefs[choices.below(kClefs.size())], ' ');
      voices.line(barsHere, meter->barLength, staff == 0, clefs[staff]);
      if (size.everySymbol && choices.chance(10)) {
        score += "//\n";
        // A second voice of the same number of bars on this staff. Passing false keeps figures to
        // the first voice of the first staff.
        voices.line(barsHere, meter->barLength, false, clefs[staff]);
      }
      score += "/\n";
    }
  }
  return score;
}

}  // namespace kwt
