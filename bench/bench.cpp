// Times whole runs of kwt beside the two peer programs, on generated scores and on scores named on the
// command line:
//
//   kwt_bench KWT [SCORE.kwt ...]
//
// A named score is compared with the peers when a file of the same name ending in ".abc" lies beside it or in
// a "peers" folder beside it. Each program runs several times in a fresh folder, kwt and the peers in turn,
// so that the ratio holds however the machine's load moves; the table gives medians of the wall time and the
// peak resident memory of the process.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "score_generator.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 11;
constexpr int kOptimiserRuns = 3;           // the optimiser takes long on large scores
constexpr int kMostNotesOptimised = 10000;  // beyond these it takes minutes

struct Measure {
  double milliseconds = 0;
  double mebibytes = 0;
  bool failed = false;
  bool skipped = false;
};

/// One run of a program in `folder`, its output thrown away.
Measure runOnce(const std::vector<std::string>& command, const fs::path& folder) {
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    std::freopen("/dev/null", "r", stdin);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> arguments;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): execvp writes through none of them.
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  constexpr double kKibibytesPerMebibyte = 1024;
  return {elapsed.count(), static_cast<double>(usage.ru_maxrss) / kKibibytesPerMebibyte,
          !WIFEXITED(status) || WEXITSTATUS(status) != 0};
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

/// The medians of several rounds, each of which runs every command once, in turn: a change of the machine's
/// load then falls on all of them alike. A failed run makes that command's measure fail.
std::vector<Measure> measureSideBySide(const std::vector<std::vector<std::string>>& commands,
                                       const fs::path& folder, int rounds = kRuns) {
  std::vector<std::vector<double>> times(commands.size());
  std::vector<std::vector<double>> memory(commands.size());
  std::vector<Measure> measures(commands.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (measures[i].failed) continue;
      const Measure once = runOnce(commands[i], folder);
      measures[i].failed = once.failed;
      times[i].push_back(once.milliseconds);
      memory[i].push_back(once.mebibytes);
    }
  }
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (!measures[i].failed) measures[i] = {median(times[i]), median(memory[i]), false};
  }
  return measures;
}

/// The medians of several runs; a failed run makes the whole measure fail.
Measure measure(const std::vector<std::string>& command, const fs::path& folder, int runs = kRuns) {
  std::vector<std::vector<std::string>> commands{command};
  return measureSideBySide(commands, folder, runs).front();
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

/// Notes and rests of the body, chord notes and grace notes left out: the words after the header's path line
/// that begin with a note letter or "r".
int countNotes(const std::string& score) {
  std::istringstream lines(score);
  std::string line;
  bool body = false;
  int notes = 0;
  while (std::getline(lines, line)) {
    if (!body) {
      body = line.starts_with("./");
      continue;
    }
    if (line.starts_with('%')) continue;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      if (std::string_view("abcdefgr").find(word[0]) != std::string_view::npos) ++notes;
    }
  }
  return notes;
}

struct Score {
  std::string name;
  std::string text;
  std::optional<fs::path> peerFile;
};

/// A generated score with MIDI on, so that every run writes both files.
std::string scoreOf(std::uint64_t seed, const kwt::ScoreSize& size) {
  kwt::Choices choices(seed);
  std::string text = kwt::generateScore(choices, size);
  text.insert(text.find("\n./\n") + 4, "It100\n");
  return text;
}

/// The first score of the size, from seed 1 on, that kwt compiles; the same on every machine.
std::optional<Score> generated(const std::string& name, const kwt::ScoreSize& size, const std::string& kwt,
                               const fs::path& folder) {
  constexpr std::uint64_t kSeeds = 200;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    std::string text = scoreOf(seed, size);
    writeFile(folder / (name + ".kwt"), text);
    if (!runOnce({kwt, name}, folder).failed) return Score{name, std::move(text), std::nullopt};
  }
  std::fprintf(stderr, "No score of the size \"%s\" compiles\n", name.c_str());
  return std::nullopt;
}

/// Blocks of 15 staves, the most that MIDI admits, and 15 bars, as many as a block holds: as many as fit into
/// the characters that kwt reads.
kwt::ScoreSize sizeAtTheLimits() {
  constexpr std::size_t kMostCharacters = 131072;
  constexpr int kMostStaves = 15;
  constexpr int kMostBars = 15;
  kwt::ScoreSize size{
      .blocks = 1, .barsPerBlock = kMostBars, .maxStaves = kMostStaves, .everySymbol = false, .exact = true};
  for (kwt::ScoreSize larger = size; scoreOf(1, larger).size() <= kMostCharacters; ++larger.blocks)
    size = larger;
  return size;
}

std::optional<fs::path> peerFileOf(const fs::path& score) {
  for (const fs::path& candidate :
       {score.parent_path() / "peers" / score.stem(), score.parent_path() / score.stem()}) {
    fs::path file = candidate;
    file += ".abc";
    if (fs::exists(file)) return file;
  }
  return std::nullopt;
}

std::string cell(const Measure& measure, double value, int decimals = 1) {
  if (measure.skipped) return "-";
  if (measure.failed) return "failed";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void report(const Score& score, const std::string& kwt, const fs::path& folder) {
  writeFile(folder / (score.name + ".kwt"), score.text);
  std::vector<std::vector<std::string>> commands{{kwt, score.name}};
  if (score.peerFile) {
    fs::copy_file(*score.peerFile, folder / "peer.abc", fs::copy_options::overwrite_existing);
    commands.push_back({"abcm2ps", "peer.abc", "-O", "peer.ps"});
    commands.push_back({"abc2midi", "peer.abc", "-o", "peer.mid"});
  }
  const std::vector<Measure> measures = measureSideBySide(commands, folder);
  const Measure& normal = measures[0];
  const int notes = countNotes(score.text);
  const Measure optimised = notes <= kMostNotesOptimised
                                ? measure({kwt, "-o", score.name}, folder, kOptimiserRuns)
                                : Measure{.skipped = true};
  const Measure optimisedRatio = normal.failed ? Measure{.failed = true} : optimised;
  std::printf("%-24s %7d %9s %8s %10s %11s %9s %7s", score.name.c_str(), notes,
              cell(normal, normal.milliseconds).c_str(), cell(normal, normal.mebibytes).c_str(),
              cell(normal, 1000 * normal.milliseconds / notes).c_str(),
              cell(optimised, optimised.milliseconds).c_str(), cell(optimised, optimised.mebibytes).c_str(),
              cell(optimisedRatio, optimised.milliseconds / normal.milliseconds).c_str());
  if (score.peerFile) {
    const Measure& typeset = measures[1];
    const Measure& midi = measures[2];
    const double pair = typeset.milliseconds + midi.milliseconds;
    std::printf(" %9s %8s %9s %8s %6s", cell(typeset, typeset.milliseconds).c_str(),
                cell(typeset, typeset.mebibytes).c_str(), cell(midi, midi.milliseconds).c_str(),
                cell(midi, midi.mebibytes).c_str(),
                normal.failed || midi.failed ? "" : cell(typeset, normal.milliseconds / pair, 2).c_str());
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kwt_bench KWT [SCORE.kwt ...]\n");
    return 2;
  }
  const std::string kwt = fs::absolute(argv[1]).string();
  const fs::path folder = fs::temp_directory_path() / ("kwt-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);

  std::vector<Score> scores;
  // The score at the limits, and one about a tenth of its size, for the growth per note.
  const kwt::ScoreSize limits = sizeAtTheLimits();
  kwt::ScoreSize tenth = limits;
  tenth.blocks = std::max(1, (limits.blocks + 5) / 10);
  const std::vector<std::pair<std::string, kwt::ScoreSize>> sizes = {
      {"generated-small", {.blocks = 2, .barsPerBlock = 4, .maxStaves = 2, .everySymbol = false}},
      {"generated-tenth", tenth},
      {"generated-limits", limits},
  };
  for (const auto& [name, size] : sizes) {
    if (std::optional<Score> score = generated(name, size, kwt, folder)) scores.push_back(std::move(*score));
  }
  for (int i = 2; i < argc; ++i) {
    const fs::path path = argv[i];
    scores.push_back({path.stem().string(), readFile(path), peerFileOf(path)});
  }

  std::printf(
      "Medians of %d runs (%d of kwt -o); times in ms, memory in MiB (peak resident), \"-o runs\" = kwt -o / "
      "kwt, \"ratio\" = kwt / (abcm2ps + abc2midi)\n",
      kRuns, kOptimiserRuns);
  std::printf("%-24s %7s %9s %8s %10s %11s %9s %7s %9s %8s %9s %8s %6s\n", "score", "notes", "kwt", "kwt MiB",
              "us/note", "kwt -o", "-o MiB", "-o runs", "abcm2ps", "MiB", "abc2midi", "MiB", "ratio");
  for (const Score& score : scores) report(score, kwt, folder);
  fs::remove_all(folder);
  return 0;
}
