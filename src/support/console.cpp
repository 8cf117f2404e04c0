/*
 * Sends console text to the host as it is added and, while recording, keeps a copy of both console
 * and log text. Progress items pause the recording around themselves, so a recording that is said
 * again repeats messages but no progress.
 */
#include "support/console.h"

#include <utility>

#include "support/numeric.h"

namespace kwt {
namespace {

constexpr int kLastProgressColumn = 79;

}  // namespace

std::string Console::ask() {
  flush();
  return host_.readConsoleLine();
}

void Console::flush() {
  if (unsentConsoleText().empty()) return;
  host_.writeConsole(unsentConsoleText());
  clearConsoleText();
}

void Console::startRecording() {
  recording_ = true;
  recordedConsole_.clear();
  recordedLog_.clear();
}

Transcript Console::takeRecording() {
  recording_ = false;
  return holding(std::exchange(recordedConsole_, {}), std::exchange(recordedLog_, {}));
}

void Console::textAdded(std::string_view consoleText, std::string_view logText) {
  if (recording_ && recordingPauses_ == 0) {
    recordedConsole_ += consoleText;
    recordedLog_ += logText;
  }
  if (!consoleText.empty()) flush();
}

void Console::startProgress() {
  // A full column makes showBar wrap before whatever item comes next.
  progressColumn_ = kLastProgressColumn;
}

void Console::showBar(int number) {
  pauseRecording();
  const std::string item = concat("  Bar ", number);
  // "  Bar 12" has 8 characters: at column 71 it still fits, at 72 it wraps.
  if (progressColumn_ + countOf(item) > kLastProgressColumn) {
    printAndLog();
    progressColumn_ = 0;
  }
  continueLine(item);
  progressColumn_ += countOf(item);
  resumeRecording();
}

void Console::showMultibarRest(int firstBar, int barCount) {
  pauseRecording();
  printAndLog();
  // Both ends count: 4 bars from bar 5 show as 5 to 8.
  printAndLog(concat(" Multibar rest, bars", padded(firstBar, 4), '-', padded(firstBar + barCount - 1, 4)));
  progressColumn_ = 0;
  resumeRecording();
}

}  // namespace kwt
