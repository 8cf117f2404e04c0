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
  const std::string text = takeConsoleText();
  if (text.empty()) return;
  if (recording_) recordedConsole_ += text;
  host_.writeConsole(text);
}

void Console::startRecording() {
  flush();
  recording_ = true;
  recordedConsole_.clear();
  recordingStart_ = logText().size();
}

Transcript Console::takeRecording() {
  recording_ = false;
  return holding(std::exchange(recordedConsole_, {}), logText().substr(recordingStart_));
}

void Console::startProgress() {
  progressColumn_ = kLastProgressColumn;
}

void Console::showBar(int number) {
  const std::string item = concat("  Bar ", number);
  if (progressColumn_ + countOf(item) > kLastProgressColumn) {
    printAndLog();
    progressColumn_ = 0;
  }
  continueLine(item);
  progressColumn_ += countOf(item);
}

void Console::showMultibarRest(int firstBar, int barCount) {
  printAndLog();
  printAndLog(concat(" Multibar rest, bars", padded(firstBar, 4), '-', padded(firstBar + barCount - 1, 4)));
  progressColumn_ = 0;
}

}  // namespace kwt
