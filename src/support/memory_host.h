#pragma once

#include <deque>
#include <map>
#include <set>

#include "support/host.h"

namespace kwt {

/// A host that lives in memory, for running the compiler without a process or a disk.
struct MemoryHost final : Host {
  std::map<std::string, std::string> files;
  std::set<std::string> unwritable;
  std::map<std::string, std::string> environment;
  std::deque<std::string> answers;  // what the user types, line by line
  std::string console;

  bool exists(const std::string& path) override { return files.contains(path); }

  std::optional<std::string> readFile(const std::string& path) override {
    if (!exists(path)) return std::nullopt;
    return files[path];
  }

  std::optional<std::string> replaceFiles(std::span<const OutputFile> outputs) override {
    for (const OutputFile& file : outputs) {
      if (unwritable.contains(file.path)) return file.path;
    }
    for (const OutputFile& file : outputs) files[file.path] = file.contents;
    return std::nullopt;
  }

  std::string environmentVariable(const std::string& name) override { return environment[name]; }

  std::string readConsoleLine() override {
    if (answers.empty()) return {};
    std::string answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }

  void writeConsole(std::string_view text) override { console += text; }
};

}  // namespace kwt
