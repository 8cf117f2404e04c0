#pragma once

#include <string>

#include "support/host.h"
#include "support/transcript.h"

namespace kwt {

/// The console and the log of one run. Console text is held back until `flush` or a question.
class Console : public Transcript {
 public:
  explicit Console(Host& host) : host_(host) {}

  /// Shows what has been said so far and reads one line. The end of the input is an empty answer.
  std::string ask();

  void flush();

  /// Makes the next progress item open a new line, as the first of each pass does.
  void startProgress();

  /// The progress item of a bar. Items follow one another and wrap before column 80.
  void showBar(int number);

  /// The progress line of a multibar rest.
  void showMultibarRest(int firstBar, int barCount);

 private:
  Host& host_;
  int progressColumn_ = 0;
};

}  // namespace kwt
