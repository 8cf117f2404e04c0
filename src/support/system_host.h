#pragma once

#include "support/host.h"

namespace kwt {

/// The real disk, console and environment.
class SystemHost final : public Host {
 public:
  SystemHost();

  bool exists(const std::string& path) override;
  std::optional<std::string> readFile(const std::string& path) override;
  std::optional<std::string> replaceFiles(std::span<const OutputFile> files) override;
  std::string environmentVariable(const std::string& name) override;
  std::string readConsoleLine() override;
  void writeConsole(std::string_view text) override;

 private:
  // A terminal is shown each piece of an open line, so that a progress line is seen to grow; elsewhere
  // that would cost one write for each item, and a line goes out when it is complete.
  bool consoleIsTerminal_;
};

}  // namespace kwt
