#pragma once

#include <string>
#include <utility>

#include "input/error_display.h"
#include "input/includes.h"
#include "input/line_store.h"
#include "input/macros.h"
#include "input/reader.h"

namespace kwt {

/// The text of a score with all that reads it. The members refer to one another, so it stays where it is
/// made.
struct Source {
  Source(std::string name, std::string contents, Host& host, Console& console)
      : lines(std::move(name), std::move(contents), console),
        display(lines, console),
        reader(lines),
        macros(reader, display),
        includes(lines, reader, host, console) {}
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  ~Source() = default;

  LineStore lines;
  ErrorDisplay display;
  Reader reader;
  Macros macros;
  Includes includes;
};

}  // namespace kwt
