// The texts of the bail-out channel, built in fixed buffers on the stack.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/WinTime.h"

namespace logging {

inline constexpr std::size_t kBailOutLineCapacity = 2048;

// Writes message, ": " and qualifier into the buffer, each shortened by the
// bail-out rules when the whole would exceed 2047 characters; an empty
// qualifier leaves the message alone. The buffer always ends with NUL.
void JoinQualifiedMessage(std::string_view message, std::string_view qualifier,
                          char (&buffer)[kBailOutLineCapacity]);

// Writes the time prefix "YYYYMMDD-hhmmss.mmm: ", the message and CR LF into
// the line, the prefix and message together cut to 2045 characters, and ends
// it with NUL. Returns the line's length without the NUL.
std::size_t ComposeBailOutLine(const SYSTEMTIME& time, std::string_view message,
                               char (&line)[kBailOutLineCapacity]);

}  // namespace logging
