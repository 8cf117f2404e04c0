#pragma once

#include <string>

#include "input/line_store.h"
#include "input/reader.h"
#include "support/console.h"
#include "support/host.h"

namespace kwt {

/// Splices include files into the input, right after the line being read.
class Includes {
 public:
  Includes(LineStore& lines, Reader& reader, Host& host, Console& console)
      : lines_(lines), reader_(reader), host_(host), console_(console) {}

  /// Inserts kwt.mod from the folder that KWTMODDIR names, if it is there. Returns whether it added lines.
  bool insertGlobal();

  /// Inserts the file named by the rest of the line after "AR", whose "R" has just been read.
  void insertNamed();

 private:
  std::string moduleFolder();
  std::string locate(const std::string& name);
  void insert(const std::string& path);

  LineStore& lines_;
  Reader& reader_;
  Host& host_;
  Console& console_;
};

}  // namespace kwt
