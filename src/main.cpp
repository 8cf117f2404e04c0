#include <string>
#include <vector>

#include "run/run.h"
#include "support/system_host.h"

int main(int argc, char** argv) {
  // Counted from 1, since a program can be started without even its own name.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  kwt::SystemHost host;
  return kwt::run(arguments, host);
}
