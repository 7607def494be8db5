// The catch record of a check that must never end the tile: the profile
// check and the service's mode poll are logged and the tile goes on.
#pragma once

#include "unmanaged/exceptions/ExceptionRecords.h"

namespace zandrel {

// Call inside a catch handler. Writes "EXCEPTION CATCHED: " with the
// exception's text for the framework's and the standard exceptions, and
// `otherText` for anything else; the thread's throw-site trace is cleared
// either way, since the failure ends here.
void ReportTileFailure(const SourceSite& site, const char* otherText) noexcept;

// The texts for failures that are no exception of a known kind, as each
// handler has always written them.
inline constexpr char kOtherFailureText[] = "Windows exception occurred";
inline constexpr char kOtherTimerFailureText[] = "Windows exception occuered";

}  // namespace zandrel
