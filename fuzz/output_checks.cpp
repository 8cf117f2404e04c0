/*
 * Runs a score through kwt in memory and looks for signs of a defect in what comes out, without
 * knowing the right output. runScore fills a RunResult, faultOf judges it, and stopOnFault turns a
 * fault into an abort. Faults travel as strings, the empty string meaning none. The .tex is
 * searched for leftovers that the score did not itself contain, while a .mid is walked byte by
 * byte with MidiReader.
 */
#include "output_checks.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "run/run.h"
#include "support/text.h"

namespace kwt {
namespace {

constexpr std::string_view kMidiCommand = "It100\n";

/// The score with a MIDI command on the first line after the header's output path, if it has one.
std::string withMidi(std::string score) {
  // The text searched for is four characters long, so path + 4 is the start of the next line.
  // Without that exact line the score stays as it is.
  const std::size_t path = score.find("\n./\n");
  if (path != std::string::npos) score.insert(path + 4, kMidiCommand);
  return score;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Only the text is folded, so the word must come in lower case. tolower is undefined for negative
// values, hence the unsigned char.
bool containsFolded(std::string_view text, std::string_view word) {
  std::string folded(text);
  std::ranges::transform(folded, folded.begin(), [](unsigned char c) { return std::tolower(c); });
  return contains(folded, word);
}

/// Braces never close more than are open, and all are closed at the end.
bool balanced(std::string_view text) {
  long depth = 0;
  for (const char c : text) {
    depth += c == '{' ? 1 : c == '}' ? -1 : 0;
    // The early return catches what the final sum misses: "}{" adds up to 0 but drops to -1 at its
    // first character.
    if (depth < 0) return false;
  }
  return depth == 0;
}

/// "nan" or "inf" standing where a number stands: not inside a word or a control sequence.
bool hasBadNumber(std::string_view text) {
  for (const std::string_view word : {"nan", "inf"}) {
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
      // A letter or backslash before, or a letter after, makes it part of a word: "\infty" and
      // "finance" pass, while "=nan" and "1inf" count.
      const bool wordBefore =
          at > 0 && (std::isalpha(static_cast<unsigned char>(text[at - 1])) != 0 || text[at - 1] == '\\');
      const std::size_t end = at + word.size();
      const bool wordAfter = end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])) != 0;
      if (!wordBefore && !wordAfter) return true;
    }
  }
  return false;
}

/// Texts that a placeholder left empty would leave behind.
bool hasUnfilledPlaceholder(std::string_view tex) {
  return contains(tex, "\\ast{}") || contains(tex, "\\hardspace{}") || contains(tex, "{}{}");
}

/// The lines of the console other than the banner and the name of the input.
bool hasMessage(std::string_view console) {
  std::size_t start = 0;
  while (start < console.size()) {
    std::size_t end = console.find('\n', start);
    if (end == std::string_view::npos) end = console.size();
    const std::string_view line = console.substr(start, end - start);
    const bool routine = line.empty() || line.starts_with("This is KWT") || line.starts_with("Opening ") ||
                         line.find_first_not_of(' ') == std::string_view::npos;
    if (!routine) return true;
    start = end + 1;
  }
  return false;
}

// A cursor over bytes that it does not own. fault reads the chunks of the file, and trackFault
// puts a second reader over the bytes of one track, so an event that runs too long stops at the
// track's edge and cannot borrow from the next chunk.
class MidiReader {
 public:
  explicit MidiReader(std::string_view file) : file_(file) {}

  std::string fault() {
    if (!take("MThd") || number(4) != 6) return "no header chunk";
    const std::optional<std::uint32_t> format = number(2);
    const std::optional<std::uint32_t> tracks = number(2);
    if (!format || *format > 1 || !tracks || *tracks == 0 || !number(2)) return "bad header fields";
    for (int track = 0; track < static_cast<int>(*tracks); ++track) {
      if (!take("MTrk")) return concat("track ", track, " has no chunk");
      const std::optional<std::uint32_t> length = number(4);
      if (!length || *length > file_.size() - at_) return concat("track ", track, " overruns the file");
      const std::string fault = trackFault(file_.substr(at_, *length));
      if (!fault.empty()) return concat("track ", track, ": ", fault);
      at_ += *length;
    }
    return at_ == file_.size() ? "" : "bytes after the last track";
  }

 private:
  static std::string trackFault(std::string_view track) {
    MidiReader events(track);
    // The last channel status, kept between events: after 90 3C 40, the bytes 00 3E 40 are a delta
    // time and another note-on that leaves its status out.
    std::optional<std::uint8_t> status;
    while (events.at_ < track.size()) {
      if (!events.quantity()) return "bad delta time";
      const std::optional<std::uint8_t> first = events.byte();
      if (!first) return "event cut short";
      if (*first == 0xFF) {
        const std::optional<std::uint8_t> type = events.byte();
        const std::optional<std::uint32_t> length = events.quantity();
        if (!type || !length || *length > track.size() - events.at_) return "meta event cut short";
        events.at_ += *length;
        if (*type == 0x2F) return events.at_ == track.size() ? "" : "events after the end of the track";
        continue;
      }
      if (*first >= 0xF0) return "system event";
      std::size_t dataBytes = 0;
      if ((*first & 0x80) != 0) {
        status = *first;
      } else {
        if (!status) return "running status without a status";
        dataBytes = 1;
      }
      // The high four bits name the kind of message: C (program change) and D (channel pressure)
      // carry one data byte, the others that reach this line two.
      const int kind = *status >> 4;
      const std::size_t needed = kind == 0xC || kind == 0xD ? 1 : 2;
      for (; dataBytes < needed; ++dataBytes) {
        const std::optional<std::uint8_t> data = events.byte();
        if (!data || (*data & 0x80) != 0) return "bad data byte";
      }
    }
    return "no end of track";
  }

  bool take(std::string_view tag) {
    if (file_.substr(at_, tag.size()) != tag) return false;
    at_ += tag.size();
    return true;
  }

  std::optional<std::uint8_t> byte() {
    if (at_ >= file_.size()) return std::nullopt;
    return static_cast<std::uint8_t>(file_[at_++]);
  }

  // Big-endian: the bytes 01 E0 give 1 * 256 + 224 = 480. More than four bytes would push the
  // first ones out of the 32 bits.
  std::optional<std::uint32_t> number(int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      const std::optional<std::uint8_t> next = byte();
      if (!next) return std::nullopt;
      value = value << 8 | *next;
    }
    return value;
  }

  // A MIDI variable-length number: seven bits a byte, the top bit set on each byte but the last.
  // 81 48 gives 1 * 128 + 72 = 200. A fourth byte with its top bit still set is an error.
  std::optional<std::uint32_t> quantity() {
    constexpr int kLongest = 4;
    std::uint32_t value = 0;
    for (int i = 0; i < kLongest; ++i) {
      const std::optional<std::uint8_t> next = byte();
      if (!next) return std::nullopt;
      value = value << 7 | (*next & 0x7F);
      if ((*next & 0x80) == 0) return value;
    }
    return std::nullopt;
  }

  std::string_view file_;
  // Must not pass the end of file_, since substr throws when its start lies beyond it; hence
  // lengths are compared with the bytes left before at_ moves.
  std::size_t at_ = 0;
};

// Each check is dropped when the score itself holds the suspicious text, since the user's own
// words may reach the .tex. The other checks still apply.
std::string texFault(const RunResult& result, std::string_view tex) {
  if (!contains(result.score, "{}") && hasUnfilledPlaceholder(tex)) return "unfilled placeholder in the .tex";
  if (!contains(result.score, "*") && contains(tex, "*")) return "asterisks in the .tex";
  if (!containsFolded(result.score, "nan") && !containsFolded(result.score, "inf") && hasBadNumber(tex)) {
    return "NaN or inf in the .tex";
  }
  // A text of the user's may be cut at the length of its field, braces and all.
  const bool userBraces = result.score.find_first_of("{}") != std::string::npos;
  if (!userBraces && !balanced(tex)) return "unbalanced braces in the .tex";
  return "";
}

}  // namespace

RunResult runScore(std::string score, RunChoice choice) {
  RunResult result{choice.midi ? withMidi(std::move(score)) : std::move(score), choice};
  result.host.files["song.kwt"] = result.score;
  std::vector<std::string> arguments;
  if (choice.optimise) arguments.emplace_back("-o");
  arguments.emplace_back("song");
  result.status = run(arguments, result.host);
  return result;
}

// An internal error counts whatever the status. Status 1 is a proper refusal if the console says
// why, and its files are not looked at; status 0 must leave at least one .tex. A missing .mid is
// no fault, even with choice.midi set.
std::string faultOf(const RunResult& result) {
  const std::string& console = result.host.console;
  if (!contains(result.score, "Internal error") && contains(console, "Internal error ("))
    return "internal error";
  if (result.status != 0 && result.status != 1) return concat("status ", result.status);
  if (result.status == 1) return hasMessage(console) ? "" : "status 1 without a message";

  bool hasTex = false;
  for (const auto& [path, contents] : result.host.files) {
    if (path.ends_with(".tex")) {
      hasTex = true;
      std::string fault = texFault(result, contents);
      if (!fault.empty()) return fault;
    }
    if (path.ends_with(".mid")) {
      if (result.choice.optimise) return "the optimiser wrote a .mid";
      std::string fault = midiFault(contents);
      if (!fault.empty()) return concat("malformed .mid: ", fault);
    }
  }
  return hasTex ? "" : "status 0 without a .tex";
}

std::string midiFault(std::string_view file) {
  return MidiReader(file).fault();
}

void stopOnFault(const RunResult& result) {
  const std::string fault = faultOf(result);
  if (fault.empty()) return;
  std::fprintf(stderr, "FAULT: %s\n(optimise %d, midi %d, status %d)\n--- score\n%s\n--- console\n%s\n",
               fault.c_str(), static_cast<int>(result.choice.optimise), static_cast<int>(result.choice.midi),
               result.status, result.score.c_str(), result.host.console.c_str());
  std::abort();
}

}  // namespace kwt
