#pragma once

#include <span>
#include <string>

#include "support/host.h"

namespace kwt {

/// One whole run of the program on its command-line arguments. Returns the exit status.
int run(std::span<const std::string> arguments, Host& host);

}  // namespace kwt
