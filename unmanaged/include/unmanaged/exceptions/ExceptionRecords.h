// The framework's log records of throw and catch sites, written at severity
// Error. Each writer writes only when the framework log level is on and the
// logging core passes Error, and builds no text otherwise. None lets a
// failure escape: logging never fails the caller.
#pragma once

#include <cstdint>

#include "unmanaged/exceptions/ExceptionFamily.h"

namespace zandrel {

// Where a record comes from: the source file as the compiler's file macro
// gives it, the line, and the qualified name of the enclosing function
// ("zandrel::WinRegistryKey::OpenIfNot").
struct SourceSite {
  const char* file;
  std::int32_t line;
  const char* function;
};

// "<file>(<line>) [<function>]: THROW <className> <exception.ToString()>".
void LogThrowRecord(const SourceSite& site, const char* className,
                    const Exception& exception) noexcept;

// The catch site's steps; call it inside a handler. Writes
// "EXCEPTION CATCHED: \n" with the exception's text for an exception of the
// family or a standard one, "UNKNOWN EXCEPTION CATCHED.\n" with the stack
// section for anything else, then clears the thread's trace.
void ReportCaughtException(const SourceSite& site) noexcept;

// "<file>(<line>) [<function>]: LocalAlloc failed.".
void LogLocalAllocFailure(const SourceSite& site) noexcept;

// "<file>(<line>) [<function>]: <text>".
void LogSiteText(const SourceSite& site, const char* text) noexcept;

}  // namespace zandrel

#define ZANDREL_REPORT_CAUGHT(function) \
  ::zandrel::ReportCaughtException(::zandrel::SourceSite{__FILE__, __LINE__, function})
