// The bail-out channel: how the logging machinery reports its own failures
// without a back-end. A line goes to the debugger output, the standard error
// handle, the file "logging-bailout.txt" in the current folder and the event
// log (source "logging-bailout").
#pragma once

#include <cstdint>

namespace logging {

// Writes one line: a local time prefix "YYYYMMDD-hhmmss.mmm: ", the message
// (a null message is "Unspecified failure"), cut to 2045 characters in all,
// then CR LF. Returns 0 when the event source cannot be registered, else the
// thread's last error after reporting the event.
std::int32_t BailOut(std::int32_t severity, const char* message, const char* processIdentity);

// BailOut of message, ": " and qualifier, both shortened so that the joined
// text fits in 2047 characters. A null qualifier leaves the message alone; a
// null message gives the qualifier alone, an empty one too; an empty
// qualifier leaves the message alone.
std::int32_t BailOutQualified(std::int32_t severity, const char* message,
                              const char* processIdentity, const char* qualifier);

}  // namespace logging
