#include "run/run.h"

#include <exception>
#include <new>
#include <optional>
#include <set>
#include <vector>

#include "input/source.h"
#include "run/compile.h"
#include "run/job.h"
#include "support/version.h"

namespace kwt {
namespace {

/// One job from the banner to its files. The log and the error file are written whether or not it succeeds.
class JobRun {
 public:
  JobRun(Job job, Host& host, Console& console) : job_(std::move(job)), host_(host), console_(console) {}

  bool run() {
    console_.report(concat("This is KWT, Version ", kVersion, ", ", kReleaseDate));
    console_.report("Opening " + shownFileName(job_.inputPath));
    std::optional<std::vector<OutputFile>> results = compileOrReport();
    if (results && save(std::move(*results))) return true;
    saveTranscript();
    return false;
  }

 private:
  std::optional<std::vector<OutputFile>> compileOrReport() {
    try {
      std::optional<std::string> contents = host_.readFile(job_.inputPath);
      if (!contents) throw FatalError(Transcript().report("Cannot read file " + job_.inputPath));
      source_.emplace(job_.inputPath, std::move(*contents), host_, console_);
      return compileScore(job_, *source_, console_);
    } catch (const InputError& error) {
      source_->display.show(error.position, error.message);
      console_.add(error.afterwards);
    } catch (const FatalError& error) {
      console_.add(error.lines);
    } catch (const std::bad_alloc&) {
      console_.report("Not enough memory for this score, stopping");
    } catch (const std::exception& error) {
      // A fault of kwt, not of the score: it ends the run like any other error rather than the process.
      console_.report(concat("Internal error (", error.what(), "), stopping"));
    }
    return std::nullopt;
  }

  /// Writes the results, after the log and the error file: a failure there must leave earlier results alone.
  /// A file that cannot be written is named, and left out of later tries.
  bool save(std::vector<OutputFile> files) {
    if (source_) files.insert(files.begin(), source_->display.lineNumberFile());
    files.insert(files.begin(), {job_.name + ".kwn", console_.logText()});
    std::erase_if(files, [&](const OutputFile& file) { return unwritable_.contains(file.path); });
    const std::optional<std::string> failed = host_.replaceFiles(files);
    if (!failed) return true;
    console_.report("Cannot write file " + *failed);
    unwritable_.insert(*failed);
    return false;
  }

  /// The log and the error file of a failed run, as far as they can be written. Each failure leaves one
  /// file out, so the tries come to an end.
  void saveTranscript() {
    while (!save({})) {
    }
  }

  Job job_;
  Host& host_;
  Console& console_;
  std::optional<Source> source_;
  std::set<std::string> unwritable_;
};

}  // namespace

int run(std::span<const std::string> arguments, Host& host) {
  Console console(host);
  bool succeeded = false;
  try {
    succeeded = JobRun(findJob(arguments, host, console), host, console).run();
  } catch (const FatalError& error) {
    console.add(error.lines);
  }
  console.flush();
  return succeeded ? 0 : 1;
}

}  // namespace kwt
