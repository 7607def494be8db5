// The text of a failed toolkit call for a tool's message: the message the
// call left in this thread's error record (the code's default text when it
// left none) and the code, as in "Argument is out of range (-12)".
#pragma once

#include <string>

#include "NDefs.h"

namespace commandline {

// Read right after the failed call, before the thread's next library call
// replaces the record.
std::string ResultText(NResult result);

}  // namespace commandline
