#pragma once

#include <string>

#include "support/host.h"
#include "support/transcript.h"

namespace kwt {

/// The console and the log of one run. Each console line reaches the host when it is complete, and each
/// progress item when it is added, so that a long run shows how far it has come.
class Console : public Transcript {
 public:
  explicit Console(Host& host) : host_(host) {}

  /// Shows what has been said so far and reads one line. The end of the input is an empty answer.
  std::string ask();

  void flush();

  /// Keeps a copy of what is said from here on, on the console and in the log, until `takeRecording`.
  /// Progress items are not kept.
  void startRecording();

  /// What was said since `startRecording`, to be said again with `add`.
  Transcript takeRecording();

  /// What is said from `pauseRecording` to `resumeRecording` is not kept either. Pauses may nest.
  void pauseRecording() { ++recordingPauses_; }
  void resumeRecording() { --recordingPauses_; }

  /// Makes the next progress item open a new line, as the first of each pass does.
  void startProgress();

  /// The progress item of a bar. Items follow one another and wrap before column 80.
  void showBar(int number);

  /// The progress line of a multibar rest.
  void showMultibarRest(int firstBar, int barCount);

 private:
  void textAdded(std::string_view consoleText, std::string_view logText) override;

  Host& host_;
  int progressColumn_ = 0;
  bool recording_ = false;
  int recordingPauses_ = 0;
  std::string recordedConsole_;
  std::string recordedLog_;
};

}  // namespace kwt
