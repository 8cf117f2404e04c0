#pragma once

#include <string_view>

#include "input/line_store.h"
#include "support/console.h"
#include "support/errors.h"

namespace kwt {

/// Shows an error or a warning with its input line and a marker above and below the faulty column.
class ErrorDisplay {
 public:
  ErrorDisplay(const LineStore& lines, Console& console) : lines_(lines), console_(console) {}

  /// Shows the message up to its first "!".
  void show(const SourcePosition& position, std::string_view message);

  /// A warning, after which the run goes on: a heading on the console, then the message shown as an error.
  void warn(const SourcePosition& position, std::string_view message);

  /// The file that lets an editor jump to the line shown last; it holds 0 when there is none.
  OutputFile lineNumberFile() const;

 private:
  const LineStore& lines_;
  Console& console_;
  int lastLineNumber_ = 0;
};

}  // namespace kwt
