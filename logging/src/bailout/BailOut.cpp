/*
 * Reports a failure without going through the logging back-end, over four channels: the debugger,
 * standard error, a text file and the event log. BailOut composes one line in a stack buffer for
 * the first three and hands the event log the bare message. BailOutQualified first settles whether
 * message and qualifier are both there, joins them if so, and ends in BailOut in every case.
 */
#include "logging/BailOut.h"

#include "bailout/BailOutText.h"
#include "logging/LogSeverity.h"
#include "platform/WinDiagnostics.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinTime.h"

namespace logging {
namespace {

constexpr DWORD kEventWithoutIdentity = 1000;
constexpr DWORD kEventWithIdentity = 1001;

void WriteToStandardError(const char* line, std::size_t length) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
}

void AppendToBailOutFile(const char* line, std::size_t length) {
  const HANDLE file =
      CreateFileA("logging-bailout.txt", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  // Share mode 0 makes the open fail while another handle to the file is open. The line is then
  // missing from the file, but the caller carries on with the event log.
  if (file == INVALID_HANDLE_VALUE) return;
  // OPEN_ALWAYS keeps the old content but starts at offset 0, so without this move the new line
  // would overwrite the oldest ones.
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
  CloseHandle(file);
}

WORD EventTypeOf(std::int32_t severity) {
  if (severity <= kError) return EVENTLOG_ERROR_TYPE;
  if (severity == kWarning) return EVENTLOG_WARNING_TYPE;
  return EVENTLOG_INFORMATION_TYPE;
}

}  // namespace

std::int32_t BailOut(std::int32_t severity, const char* message, const char* processIdentity) {
  // Only the low three bits count: 0x13 becomes 3 and -1 becomes 7.
  severity &= 7;
  if (message == nullptr) message = "Unspecified failure";

  SYSTEMTIME now;
  GetLocalTime(&now);
  char line[kBailOutLineCapacity];
  const std::size_t length = ComposeBailOutLine(now, message, line);
  OutputDebugStringA(line);
  WriteToStandardError(line, length);
  AppendToBailOutFile(line, length);

  const HANDLE source = RegisterEventSourceA(nullptr, "logging-bailout");
  if (source == nullptr) return 0;
  // The event carries the whole message, without the time prefix.
  LPCSTR strings[] = {processIdentity, message};
  ReportEventA(source, EventTypeOf(severity), 0,
               processIdentity == nullptr ? kEventWithoutIdentity : kEventWithIdentity, nullptr, 2,
               0, strings, nullptr);
  DeregisterEventSource(source);
  return static_cast<std::int32_t>(GetLastError());
}

std::int32_t BailOutQualified(std::int32_t severity, const char* message,
                              const char* processIdentity, const char* qualifier) {
  // The null test has to come before the qualifier is dereferenced further down.
  if (qualifier == nullptr) return BailOut(severity, message, processIdentity);
  // Without a message the qualifier is the message, an empty one included.
  if (message == nullptr) return BailOut(severity, qualifier, processIdentity);
  if (*qualifier == '\0') return BailOut(severity, message, processIdentity);
  char joined[kBailOutLineCapacity];
  JoinQualifiedMessage(message, qualifier, joined);
  return BailOut(severity, joined, processIdentity);
}

}  // namespace logging
