// Result codes of the logging core and its back-ends, and their texts.
#pragma once

#include <cstdint>

namespace logging {

inline constexpr std::int32_t kLogSuccess = 0;
inline constexpr std::int32_t kLogOutOfMemory = -1;
inline constexpr std::int32_t kLogGeneralException = -2;
inline constexpr std::int32_t kLogUnknownError = -3;
inline constexpr std::int32_t kLogUnspecifiedError = -4;
inline constexpr std::int32_t kLogNoBackEnds = -10001;
inline constexpr std::int32_t kLogInvalidArgument = -10007;
inline constexpr std::int32_t kLogPermissionDenied = -10011;
inline constexpr std::int32_t kLogResourceInUse = -10012;
inline constexpr std::int32_t kLogVersionTooNew = -10013;
inline constexpr std::int32_t kLogVersionTooOld = -10014;

// The text of a result code; the empty text (length 0) for a code without
// one. When length is given it receives the text's length.
const char* InitCodeString(std::int32_t code, std::uint32_t* length = nullptr);

}  // namespace logging
