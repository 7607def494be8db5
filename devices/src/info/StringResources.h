// The library's string resources, the texts behind the scanner-support
// interface: those of its own result codes 0x80041000 + n (resource n) and
// the library-level parameters' names (4096 + n) and description (4196).
#pragma once

namespace sensorhub {

inline constexpr unsigned kParameterNameBase = 4096;
inline constexpr unsigned kLibraryDescription = 4196;

// The narrow text (ANSI code page) of a resource; null when there is none.
const char* StringResource(unsigned id);

}  // namespace sensorhub
