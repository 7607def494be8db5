/*
 * Raises the exceptions for failed Windows calls. Both functions hand the call site to the trace
 * or the log before they throw.
 */
#include "unmanaged/exceptions/WinApiFailure.h"

#include <new>

#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/StdExceptionWithText.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

void ThrowWinApiFailure(const SourceSite& site, std::uint32_t errorCode, const char* reportedName) {
  PushThrowSite(site.file, site.line);
  // The error code alone picks the exception type; reportedName goes into either one unchanged.
  if (IsInternetErrorCode(errorCode))
    ThrowLogged(site, WinAPIInternetException(errorCode, reportedName));
  ThrowLogged(site, WinAPIException(errorCode, reportedName));
}

void ThrowLocalAllocFailure(const SourceSite& site) {
  LogLocalAllocFailure(site);
  throw StdExceptionWithText<std::bad_alloc>(texts::kLocalAllocFailed);
}

}  // namespace zandrel
