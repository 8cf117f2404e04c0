#pragma once

#include <span>
#include <string>
#include <string_view>

#include "support/console.h"

namespace kwt {

struct Job {
  std::string name;  // the base of every file name
  std::string inputPath;
  bool optimise = false;  // "-o"

  /// Where the .tex file goes, given the header's output path.
  std::string texPath(const std::string& outputPath) const;
};

/// A file name as the messages about the input file show it.
std::string shownFileName(std::string_view path);

/// The job that the command line names, or that the user names when asked. Its input file exists.
Job findJob(std::span<const std::string> arguments, Host& host, Console& console);

}  // namespace kwt
