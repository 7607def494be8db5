// The three patterns of exception handling in the logon tool.
//
// Throw site: record the site on the thread's trace, build the exception,
// write the THROW record, throw a copy:
//   ZANDREL_THROW("zandrel::File::Move", ObjectNotFoundException(texts::kFileNotFound, path));
//
// Instrumented function: a handler that records the function's own site
// when an exception leaves it and lets the exception go on unchanged:
//   void WinRegistryKey::OpenIfNot() try { ... } ZANDREL_CATCH_ALL_TRACE
//
// Catch site: write the catch record and clear the trace, then handle:
//   catch (...) { ZANDREL_REPORT_CAUGHT("zandrel::Controller::Run"); ... }
#pragma once

#include "unmanaged/exceptions/ExceptionFamily.h"
#include "unmanaged/exceptions/ExceptionRecords.h"
#include "unmanaged/exceptions/ThrowSiteTrace.h"

namespace zandrel {

// Writes the THROW record naming the exception's class and throws a copy of
// it as its static type; the site is already on the trace.
template <typename ExceptionClass>
[[noreturn]] void ThrowLogged(const SourceSite& site, const ExceptionClass& exception) {
  LogThrowRecord(site, ExceptionClass::ClassName, exception);
  throw exception;
}

}  // namespace zandrel

// The site goes on the trace before the exception is built.
#define ZANDREL_THROW(function, ...)                                                          \
  do {                                                                                        \
    ::zandrel::PushThrowSite(__FILE__, __LINE__);                                             \
    ::zandrel::ThrowLogged(::zandrel::SourceSite{__FILE__, __LINE__, function}, __VA_ARGS__); \
  } while (false)

#define ZANDREL_CATCH_ALL_TRACE                   \
  catch (...) {                                   \
    ::zandrel::PushThrowSite(__FILE__, __LINE__); \
    throw;                                        \
  }
