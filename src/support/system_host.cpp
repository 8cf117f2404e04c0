#include "support/system_host.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace kwt {
namespace {

/// Far more than any score with its comments; it keeps a device without end from filling the memory.
constexpr std::size_t kLargestFile = std::size_t{64} << 20U;

/// Writes the contents to a new file beside their destination, and returns its name. The draft's name is
/// new to the folder, also for several drafts made within one tick of the clock.
std::optional<std::string> writeDraft(const OutputFile& file, std::size_t index) {
  std::error_code ignored;
  if (std::filesystem::is_directory(file.path, ignored)) return std::nullopt;

  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::string folder = file.path.substr(0, file.path.find_last_of('/') + 1);
  std::string draft = folder + ".kwt-" + std::to_string(stamp) + '-' + std::to_string(index);
  std::FILE* stream = std::fopen(draft.c_str(), "wbx");
  if (stream == nullptr) return std::nullopt;

  const bool whole =
      std::fwrite(file.contents.data(), 1, file.contents.size(), stream) == file.contents.size();
  if (std::fclose(stream) == 0 && whole) return draft;
  std::remove(draft.c_str());
  return std::nullopt;
}

}  // namespace

bool SystemHost::exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

std::optional<std::string> SystemHost::readFile(const std::string& path) {
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) return std::nullopt;

  std::string contents;
  std::array<char, 16384> chunk{};
  while (std::feof(stream) == 0 && std::ferror(stream) == 0 && contents.size() < kLargestFile) {
    contents.append(chunk.data(), std::fread(chunk.data(), 1, chunk.size(), stream));
  }
  const bool whole = std::feof(stream) != 0;
  std::fclose(stream);
  if (!whole) return std::nullopt;
  return contents;
}

std::optional<std::string> SystemHost::replaceFiles(std::span<const OutputFile> files) {
  std::optional<std::string> failed;
  std::vector<std::string> drafts;
  for (const OutputFile& file : files) {
    std::optional<std::string> draft = writeDraft(file, drafts.size());
    if (!draft) {
      failed = file.path;
      break;
    }
    drafts.push_back(std::move(*draft));
  }
  for (std::size_t i = 0; i < drafts.size(); ++i) {
    if (!failed && std::rename(drafts[i].c_str(), files[i].path.c_str()) != 0) failed = files[i].path;
    if (failed) std::remove(drafts[i].c_str());
  }
  return failed;
}

std::string SystemHost::environmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? "" : value;
}

std::string SystemHost::readConsoleLine() {
  std::string line;
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) line += static_cast<char>(c);
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

void SystemHost::writeConsole(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace kwt
