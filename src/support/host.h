#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kwt {

struct OutputFile {
  std::string path;
  std::string contents;
};

/// Everything outside the compiler: files, the console and the environment.
class Host {
 public:
  virtual ~Host() = default;

  virtual bool exists(const std::string& path) = 0;

  /// Nothing if the file cannot be read.
  virtual std::optional<std::string> readFile(const std::string& path) = 0;

  /// Puts the files in place, each whole, and none before all have been written.
  /// Returns the path of a file that could not be written, if there is one.
  virtual std::optional<std::string> replaceFiles(std::span<const OutputFile> files) = 0;

  /// Empty if the variable is not set.
  virtual std::string environmentVariable(const std::string& name) = 0;

  /// One line without its line end; empty at the end of the input.
  virtual std::string readConsoleLine() = 0;

  virtual void writeConsole(std::string_view text) = 0;
};

}  // namespace kwt
