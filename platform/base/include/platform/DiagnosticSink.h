// Where the process's diagnostics go: debugger output (OutputDebugStringA),
// the event log (ReportEventA) and standard error. A test installs its own
// sink to capture them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"

namespace platform {

struct EventRecord {
  std::string source;
  WORD type;
  WORD category;
  DWORD eventId;
  bool hasUserSid;
  // Insertion strings in order; a null string stays empty.
  std::vector<std::optional<std::string>> strings;
  std::vector<BYTE> rawData;
};

class DiagnosticSink {
 public:
  virtual ~DiagnosticSink() = default;
  virtual void DebugOutput(std::string_view text) = 0;
  virtual void StandardError(std::string_view bytes) = 0;
  virtual void Event(const EventRecord& event) = 0;
};

// Installs `sink` for the whole process and returns the one it replaces
// (nullptr for the default). nullptr restores the default, which drops debugger
// output (no debugger is attached), writes standard error to descriptor 2 and
// sends events to syslog. Sinks are called one at a time and must not write
// diagnostics themselves.
WINBASEAPI DiagnosticSink* SetDiagnosticSink(DiagnosticSink* sink);

// Entry points of the Win32 functions that feed the sink.
WINBASEAPI void WriteDebugOutput(std::string_view text);
WINBASEAPI void WriteStandardError(std::string_view bytes);
WINBASEAPI void WriteEvent(const EventRecord& event);

}  // namespace platform
