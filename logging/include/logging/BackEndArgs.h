// Parsing of back-end arguments: pieces of the form name "=" value. A taken
// argument gets length 0, so that no later parser sees it.
#pragma once

#include <cstdint>
#include <string_view>

#include "logging/LogPiece.h"

namespace logging {

// Takes the first argument called name whose value is a boolean ("1", "ON",
// "YES", "TRUE", "0", "OFF", "NO", "FALSE", any case; no "=" means "yes") and
// sets bit in flags when the value differs from the key's sense. Returns 1
// when an argument was taken, else 0.
std::int32_t ParseBooleanArg(std::uint32_t count, LogPiece* arguments, std::string_view name,
                             bool keySense, std::uint32_t bit, std::uint32_t* flags);

// Takes the first argument called name and hands out its value. Returns 1
// when an argument was taken, else 0.
std::int32_t ParseTextArg(std::uint32_t count, LogPiece* arguments, std::string_view name,
                          std::string_view* value);

// Takes the record layout arguments ("showProcessId", "showDateTime", ...)
// and sets their flags. Returns the number of arguments taken.
std::int32_t ParseStockArgs(std::uint32_t count, LogPiece* arguments, std::uint32_t* flags);

}  // namespace logging
