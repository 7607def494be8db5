// The flag word of a back-end: record layout flags in the low bits, file
// flags above them.
#pragma once

#include <cstdint>

namespace logging {

// Record layout.
inline constexpr std::uint32_t kHideProcessId = 0x1;
inline constexpr std::uint32_t kHideDateTime = 0x2;
inline constexpr std::uint32_t kHideSeverity = 0x4;
// Regional format: the system default locale; Unix format: UTC.
inline constexpr std::uint32_t kUseSystemTime = 0x8;
// The entry comes first and the details follow it in brackets.
inline constexpr std::uint32_t kDetailsAfterEntry = 0x10;
inline constexpr std::uint32_t kUseUnixFormat = 0x20;
inline constexpr std::uint32_t kHideDate = 0x40;
inline constexpr std::uint32_t kHideTime = 0x80;
inline constexpr std::uint32_t kHighResolution = 0x100;  // microseconds
inline constexpr std::uint32_t kLowResolution = 0x200;   // whole seconds
inline constexpr std::uint32_t kHideThreadId = 0x1000;

// File back-end.
inline constexpr std::uint32_t kWriteMultibyteContents = 0x80000;
inline constexpr std::uint32_t kTruncateFile = 0x100000;
inline constexpr std::uint32_t kDiscardHeldLines = 0x200000;
inline constexpr std::uint32_t kShareWrite = 0x400000;
inline constexpr std::uint32_t kWriteWideContents = 0x800000;

}  // namespace logging
