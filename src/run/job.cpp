/*
 * Settles which score to compile and how its files are named. findJob takes the name from the
 * command line or the user, strips a known extension, and then looks for the input under each
 * extension in turn. A missing name, a wrong option or an input that is not found ends in a
 * FatalError.
 */
#include "run/job.h"

#include <array>
#include <string_view>

#include "support/errors.h"

namespace kwt {
namespace {

constexpr std::array<std::string_view, 2> kExtensions = {".kwt", ".KWT"};

// Trailing blanks are cut before the test, so a name of blanks alone is refused as well.
std::string nonEmptyName(std::string_view given) {
  const std::string_view name = withoutTrailingBlanks(given);
  if (name.empty()) throw FatalError("No was jobname entered. Try again.");
  return std::string(name);
}

std::string askForName(Console& console) {
  console.say("You could have entered a jobname on the command line,")
      .say("      but you may enter one now:");
  return console.ask();
}

std::string withoutExtension(std::string name) {
  for (const std::string_view extension : kExtensions) {
    if (name.ends_with(extension)) return name.substr(0, name.size() - extension.size());
  }
  return name;
}

// The order of kExtensions decides: if both song.kwt and song.KWT exist, song.kwt is taken.
std::string findInput(const std::string& name, Host& host) {
  for (const std::string_view extension : kExtensions) {
    if (std::string path = concat(name, extension); host.exists(path)) return path;
  }
  throw FatalError("Cannot find file " + shownFileName(concat(name, kExtensions[0])));
}

}  // namespace

std::string shownFileName(std::string_view path) {
  constexpr int kFieldWidth = 47;
  return blankFilled(path, kFieldWidth);
}

std::string Job::texPath(const std::string& outputPath) const {
  // A name that starts with "/" ignores the output path. Otherwise the two are joined with no
  // separator added: "out/" and "song" give "out/song.tex".
  return concat(name.starts_with('/') ? "" : outputPath, name, ".tex");
}

Job findJob(std::span<const std::string> arguments, Host& host, Console& console) {
  Job job;
  job.name = nonEmptyName(arguments.empty() ? askForName(console) : arguments[0]);
  if (arguments.size() == 2) {
    // With two arguments the first was read as the name above, and has to turn out to be the
    // option.
    if (job.name != "-o") throw FatalError("Illegal option on command line");
    job.optimise = true;
    job.name = nonEmptyName(arguments[1]);
  }
  job.name = withoutExtension(std::move(job.name));
  job.inputPath = findInput(job.name, host);
  return job;
}

}  // namespace kwt
