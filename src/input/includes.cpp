#include "input/includes.h"

namespace kwt {

bool Includes::insertGlobal() {
  const std::string folder = moduleFolder();
  const std::string path = folder + "kwt.mod";
  if (folder.empty() || !host_.exists(path)) return false;

  const int linesBefore = lines_.size();
  console_.report("Opening global include file " + path);
  insert(path);
  return lines_.size() > linesBefore;
}

void Includes::insertNamed() {
  if (!reader_.isPlaying()) {
    // The file is inserted once, by the one scan of the score, so a run of the optimiser that says again
    // what the scan said does not say this.
    console_.pauseRecording();
    console_.printAndLog();
    const std::string path = locate(std::string(reader_.line().substr(reader_.column())));
    if (lines_.isBeingRead(path, lines_[reader_.lineIndex()].file)) {
      reader_.fail("A file cannot include itself!");
    }
    console_.report("Opening normal include file " + path);
    insert(path);
    console_.resumeRecording();
  } else if (const int line = reader_.lineIndex();
             line + 1 == lines_.size() || lines_[line + 1].file <= lines_[line].file) {
    // A macro made with "MR" holds the included lines already; one made with "MS" has never been read.
    reader_.fail("Cannot include a file from a saved macro!");
  }
  reader_.skipRestOfLine();
}

std::string Includes::moduleFolder() {
  return std::string(withoutTrailingBlanks(host_.environmentVariable("KWTMODDIR")));
}

std::string Includes::locate(const std::string& name) {
  if (host_.exists(name)) return name;
  console_.report("Could not find " + name + ", checking further.");

  const std::string folder = moduleFolder();
  if (folder.empty())
    throw FatalError(Transcript().report("No other directory defined by KWTMODDIR, stopping"));
  std::string path = folder + name;
  if (!host_.exists(path)) throw FatalError(Transcript().report("Could not find " + path + ", stopping."));
  return path;
}

void Includes::insert(const std::string& path) {
  std::optional<std::string> contents = host_.readFile(path);
  if (!contents) throw FatalError(Transcript().report("Cannot read file " + path));
  console_.report("Adding include data");
  lines_.include(reader_.nextLineIndex(), lines_[reader_.lineIndex()].file, path, std::move(*contents));
  console_.report("Closing " + path);
}

}  // namespace kwt
