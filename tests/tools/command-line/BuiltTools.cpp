/*
 * Looks the tool's name up in a table compiled in from BuiltTools.inc, and checks on each call
 * that its program exists.
 */
#include "tools/command-line/BuiltTools.h"

#include <filesystem>
#include <map>

namespace toolstest {

std::string ToolProgram(const std::string& name) {
  static const std::map<std::string, std::string> kBuilt = {
#include "BuiltTools.inc"
  };
  const auto found = kBuilt.find(name);
  if (found == kBuilt.end() || !std::filesystem::exists(found->second)) return {};
  return found->second;
}

}  // namespace toolstest
