/*
 * Looks for a switch in the environment variable's comma-separated list, matching whole entries
 * exactly.
 */
#include "Switches.h"

#include <cstdlib>

#include "msgina/FakeMsginaSwitches.h"

namespace msgina {

bool SwitchIsOn(std::string_view name) {
  const char* value = std::getenv(kSwitchesVariable);
  std::string_view rest = value != nullptr ? value : "";
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    if (rest.substr(0, comma) == name) return true;
    // Without a further comma this was the last entry, so the loop ends.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  return false;
}

}  // namespace msgina
