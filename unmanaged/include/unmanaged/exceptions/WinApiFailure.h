// How the Windows wrappers report a failed call: the site goes on the
// thread's trace, the exception class follows the error code's range, the
// THROW record is written when logging is on, and the exception is thrown.
#pragma once

#include <cstdint>

#include "unmanaged/exceptions/ExceptionRecords.h"

namespace zandrel {

// Internet error codes, 12000 to 12174, get their own exception class.
constexpr bool IsInternetErrorCode(std::uint32_t errorCode) {
  return errorCode >= 12000 && errorCode <= 12174;
}

// Throws WinAPIInternetException or WinAPIException with the code and the
// reported name of the failed operation.
[[noreturn]] void ThrowWinApiFailure(const SourceSite& site, std::uint32_t errorCode,
                                     const char* reportedName);

// A failed local allocation: writes its record and throws std::bad_alloc
// with the text "LocalAlloc failed."; the trace is left alone.
[[noreturn]] void ThrowLocalAllocFailure(const SourceSite& site);

}  // namespace zandrel

// The error code is taken before anything else runs.
#define ZANDREL_THROW_WINAPI(function, errorCode, reportedName)                                 \
  ::zandrel::ThrowWinApiFailure(::zandrel::SourceSite{__FILE__, __LINE__, function}, errorCode, \
                                reportedName)

#define ZANDREL_THROW_LOCALALLOC(function) \
  ::zandrel::ThrowLocalAllocFailure(::zandrel::SourceSite{__FILE__, __LINE__, function})
