/*
 * Keeps the score and its include files as one list of lines, each a view into the text of its
 * file. Loading and including both go through split, which stores the file, then trims and numbers
 * its lines and counts them against the limits. Included lines go in between those already there,
 * so the indexes of later lines move up.
 */
#include "input/line_store.h"

#include <algorithm>
#include <filesystem>

#include "support/errors.h"
#include "support/numeric.h"

namespace kwt {
namespace {

constexpr int kMostLines = 9599;
constexpr int kMostCharacters = 131072;

/// Removes the first line from the text and returns it without its line end.
std::string_view popLine(std::string_view& text) {
  std::string_view line = text.substr(0, text.find('\n'));
  // The last line may have no line end; the minimum keeps the step inside the text.
  text.remove_prefix(std::min(line.size() + 1, text.size()));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

/// Two spellings of one path, such as "./a.kwt" and "a.kwt", name the same file.
bool isSamePath(std::string_view one, std::string_view other) {
  return std::filesystem::path(one).lexically_normal() == std::filesystem::path(other).lexically_normal();
}

}  // namespace

LineStore::LineStore(std::string name, std::string contents, Console& console) : console_(console) {
  lines_ = split({std::move(name), std::move(contents), std::nullopt});
}

void LineStore::include(int at, int includer, std::string name, std::string contents) {
  const std::vector<SourceLine> added = split({std::move(name), std::move(contents), includer});
  for (const SourceLine& line : added) console_.report(line.text.empty() ? " " : line.text);
  lines_.insert(lines_.begin() + at, added.begin(), added.end());
}

bool LineStore::isBeingRead(std::string_view name, int file) const {
  // Climbs from includer to includer, so a file may be included twice side by side, but not from
  // within itself.
  for (std::optional<int> open = file; open; open = files_[*open].includer) {
    if (isSamePath(files_[*open].name, name)) return true;
  }
  return false;
}

std::vector<SourceLine> LineStore::split(File file) {
  const int fileIndex = countOf(files_);
  // The file has to be in the deque before it is cut: the views point into its contents, which
  // stay put when later files are added.
  const File& kept = files_.emplace_back(std::move(file));
  std::vector<SourceLine> lines;
  std::string_view rest = kept.contents;
  for (int number = 1; !rest.empty(); ++number) {
    const std::string_view whole = withoutTrailingBlanks(popLine(rest));
    const bool isComment = whole.starts_with('%');
    if (isComment && !kept.includer) continue;
    if (countOf(whole) > kLineWidth && !isComment) {
      console_.report(
          concat("WARNING: line ", number, " of ", kept.name, " is cut after column ", kLineWidth));
    }
    lines.push_back({withoutTrailingBlanks(whole.substr(0, kLineWidth)), fileIndex, number});
    checkRoom(lines.back().text, size() + countOf(lines));
  }
  return lines;
}

void LineStore::checkRoom(std::string_view text, int lineCount) {
  // An empty line counts as one character.
  characterCount_ += std::max(countOf(text), 1);
  if (characterCount_ > kMostCharacters) throw FatalError("Too many characters in file, stopping");
  if (lineCount > kMostLines) throw FatalError(Transcript().report("Too many lines in input file"));
}

}  // namespace kwt
