// Debugger output and the event log. Both end in the process's diagnostic
// sink (platform/DiagnosticSink.h); event sources exist on the local machine
// only.
#pragma once

#include "platform/WinTypes.h"

inline constexpr WORD EVENTLOG_SUCCESS = 0x0000;
inline constexpr WORD EVENTLOG_ERROR_TYPE = 0x0001;
inline constexpr WORD EVENTLOG_WARNING_TYPE = 0x0002;
inline constexpr WORD EVENTLOG_INFORMATION_TYPE = 0x0004;
inline constexpr WORD EVENTLOG_AUDIT_SUCCESS = 0x0008;
inline constexpr WORD EVENTLOG_AUDIT_FAILURE = 0x0010;

WINBASEAPI void OutputDebugStringA(LPCSTR text);

// A null or empty server names the local machine; any other fails with
// ERROR_NOT_SUPPORTED.
WINBASEAPI HANDLE RegisterEventSourceA(LPCSTR serverName, LPCSTR sourceName);
WINBASEAPI BOOL ReportEventA(HANDLE eventSource, WORD type, WORD category, DWORD eventId,
                             PSID userSid, WORD stringCount, DWORD rawDataSize, LPCSTR* strings,
                             LPVOID rawData);
WINBASEAPI BOOL DeregisterEventSource(HANDLE eventSource);
