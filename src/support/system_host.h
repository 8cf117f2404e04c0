#pragma once

#include "support/host.h"

namespace kwt {

/// The real disk, console and environment.
class SystemHost final : public Host {
 public:
  bool exists(const std::string& path) override;
  std::optional<std::string> readFile(const std::string& path) override;
  std::optional<std::string> replaceFiles(std::span<const OutputFile> files) override;
  std::string environmentVariable(const std::string& name) override;
  std::string readConsoleLine() override;
  void writeConsole(std::string_view text) override;
};

}  // namespace kwt
