// Wide text from the tests' ASCII texts (build-time paths, command words,
// account names): each character is copied, so that no code page stands
// between a test and what it compares.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

inline std::wstring Wide(std::string_view text) { return std::wstring(text.begin(), text.end()); }

}  // namespace testsupport
