#include "support/system_host.h"

#include <fcntl.h>   // AT_FDCWD
#include <unistd.h>  // isatty

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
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

/// Puts a finished draft in the place of its file. An old file is swapped with the draft in one step and then
/// removed: renaming over an existing file makes some file systems write the new one out to the disk at once,
/// which costs more than the rest of a run, while a swap leaves it to them when to write.
bool putInPlace(const std::string& draft, const std::string& path) {
#ifdef RENAME_EXCHANGE
  if (renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
    std::remove(draft.c_str());
    return true;
  }
  // With no old file, or where the swap is not known, a plain rename does.
  if (errno != ENOENT && errno != EINVAL && errno != ENOSYS) return false;
#endif
  return std::rename(draft.c_str(), path.c_str()) == 0;
}

/// The stop signal that came while outputs were being put in place. A handler may only set a flag of this
/// type, and it can reach no object, hence the one variable outside any owner.
volatile std::sig_atomic_t heldSignal = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

extern "C" void holdSignal(int signal) {
  heldSignal = signal;
}

/// A signal, and what becomes of it while outputs are put in place.
struct SignalRule {
  int signal;
  bool heldBack;  // else ignored
};

constexpr std::array kSignalRules = {
    // The ways in which a user or the system asks the program to stop: held back, then honoured.
    SignalRule{SIGINT, true},
    SignalRule{SIGTERM, true},
#ifdef SIGHUP
    SignalRule{SIGHUP, true},
#endif
#ifdef SIGXFSZ
    // A file past the size limit would end the process at once; ignored, the write fails and the file is
    // named like any other that cannot be written.
    SignalRule{SIGXFSZ, false},
#endif
};

/// Holds back a request to stop while outputs are put in place, and honours it afterwards. So a stop never
/// leaves drafts behind, nor the new file of a run beside the old one of another. A signal that was being
/// ignored stays ignored.
class SignalsHeldBack {
 public:
  SignalsHeldBack() {
    heldSignal = 0;
    for (std::size_t i = 0; i < kSignalRules.size(); ++i) {
      const SignalRule& rule = kSignalRules[i];
      previous_[i] = std::signal(rule.signal, rule.heldBack ? holdSignal : SIG_IGN);
      if (previous_[i] == SIG_IGN) std::signal(rule.signal, SIG_IGN);
    }
  }
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

  ~SignalsHeldBack() {
    for (std::size_t i = 0; i < kSignalRules.size(); ++i) {
      if (previous_[i] != SIG_ERR) std::signal(kSignalRules[i].signal, previous_[i]);
    }
    if (heldSignal != 0) std::raise(heldSignal);
  }

  static bool stopRequested() { return heldSignal != 0; }

 private:
  std::array<void (*)(int), kSignalRules.size()> previous_{};
};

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
  const SignalsHeldBack signals;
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
  // A stop asked for before the first rename leaves every earlier file as it was, and none of the new ones
  // is put in place; once the renames have begun, they are finished first.
  if (!failed && !files.empty() && SignalsHeldBack::stopRequested()) failed = files.front().path;
  for (std::size_t i = 0; i < drafts.size(); ++i) {
    if (!failed && !putInPlace(drafts[i], files[i].path)) failed = files[i].path;
    if (failed) std::remove(drafts[i].c_str());
  }
  return failed;
}

std::string SystemHost::environmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? "" : value;
}

SystemHost::SystemHost() : consoleIsTerminal_(isatty(fileno(stdout)) != 0) {}

std::string SystemHost::readConsoleLine() {
  std::fflush(stdout);
  std::string line;
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) line += static_cast<char>(c);
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

void SystemHost::writeConsole(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (consoleIsTerminal_ || text.ends_with('\n')) std::fflush(stdout);
}

}  // namespace kwt
