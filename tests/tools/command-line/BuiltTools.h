// The tools this tree builds (a tool whose dependencies are not installed
// is not built, and its cases skip).
#pragma once

#include <string>

namespace toolstest {

// The program of the tool; empty when it is not built (here, or yet).
std::string ToolProgram(const std::string& name);

}  // namespace toolstest
