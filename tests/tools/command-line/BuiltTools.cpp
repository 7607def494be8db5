#include "tools/command-line/BuiltTools.h"

#include <map>

namespace toolstest {

std::string ToolProgram(const std::string& name) {
  static const std::map<std::string, std::string> kBuilt = {
#include "BuiltTools.inc"
  };
  const auto found = kBuilt.find(name);
  return found == kBuilt.end() ? std::string() : found->second;
}

}  // namespace toolstest
