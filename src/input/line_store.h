#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/console.h"

namespace kwt {

/// Input lines are read up to this column.
inline constexpr int kLineWidth = 128;

struct SourceLine {
  std::string_view text;  // without trailing blanks
  int file = 0;           // 0 is the score itself; include files follow in the order of their opening
  int number = 0;         // in that file, from 1, comment lines counted
};

/// The lines of the score, with those of its include files in their places.
class LineStore {
 public:
  /// Loads the score. Its comment lines are counted but not kept.
  LineStore(std::string name, std::string contents, Console& console);

  /// Inserts an include file before line `at`, and echoes it. `includer` is the file that asks for it.
  void include(int at, int includer, std::string name, std::string contents);

  /// Whether `name` is `file` or one of the files through which it was included.
  bool isBeingRead(std::string_view name, int file) const;

  int size() const { return static_cast<int>(lines_.size()); }
  const SourceLine& operator[](int index) const { return lines_[index]; }

 private:
  struct File {
    std::string name;
    std::string contents;
    std::optional<int> includer;
  };

  std::vector<SourceLine> split(File file);
  void checkRoom(std::string_view text, int lineCount);

  Console& console_;
  std::deque<File> files_;  // a deque, because the lines point into the contents
  std::vector<SourceLine> lines_;
  int characterCount_ = 0;
};

}  // namespace kwt
