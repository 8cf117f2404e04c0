#include <string>
#include <vector>

#include "run/run.h"
#include "support/system_host.h"

int main(int argc, char** argv) {
  kwt::SystemHost host;
  return kwt::run(std::vector<std::string>(argv + 1, argv + argc), host);
}
