/*
 * Win32-style debug output and event reporting, handed on to the process's diagnostic sink. An
 * event source is a heap object whose address is its handle. RegisterEventSourceA enters it in a
 * set of live sources, ReportEventA looks it up there, and DeregisterEventSource removes and frees
 * it. One mutex guards the set.
 */
#include "platform/WinDiagnostics.h"

#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include "errors/ShortMemory.h"
#include "platform/DiagnosticSink.h"
#include "platform/WinError.h"

namespace {

struct EventSource {
  std::string name;
};

// The registered sources, so that a stale or foreign handle is refused
// instead of being read. Never destroyed: threads and static destructors
// still report events while the process's statics go.
std::mutex sourcesMutex;
std::set<const EventSource*>& LiveSources() {
  static auto* const sources = new std::set<const EventSource*>;
  return *sources;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

void OutputDebugStringA(LPCSTR text) try {
  if (text != nullptr) platform::WriteDebugOutput(text);
} catch (const std::bad_alloc&) {
  platform::FailForShortMemory(0);
}

HANDLE RegisterEventSourceA(LPCSTR serverName, LPCSTR sourceName) try {
  // Only the local machine is served, which a null or an empty server name stands for.
  if (serverName != nullptr && *serverName != '\0') {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  if (sourceName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The unique_ptr keeps ownership until the set holds the address, so a failed insert frees the
  // source again.
  auto source = std::make_unique<EventSource>(EventSource{sourceName});
  std::lock_guard lock(sourcesMutex);
  LiveSources().insert(source.get());
  return source.release();
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(HANDLE{nullptr});
}

BOOL ReportEventA(HANDLE eventSource, WORD type, WORD category, DWORD eventId, PSID userSid,
                  WORD stringCount, DWORD rawDataSize, LPCSTR* strings, LPVOID rawData) try {
  if ((stringCount != 0 && strings == nullptr) || (rawDataSize != 0 && rawData == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // Only the presence of a user SID is recorded, not its content.
  platform::EventRecord event{{}, type, category, eventId, userSid != nullptr, {}, {}};
  {
    std::lock_guard lock(sourcesMutex);
    const auto* source = static_cast<const EventSource*>(eventSource);
    // The lookup compares addresses only, and the name is copied under the lock, so a concurrent
    // deregistration cannot free it midway. The sink is called after the lock is released.
    if (LiveSources().count(source) == 0) return Fail(ERROR_INVALID_HANDLE);
    event.source = source->name;
  }
  for (WORD i = 0; i < stringCount; ++i) {
    if (strings[i] != nullptr) {
      event.strings.emplace_back(strings[i]);
    } else {
      // A null entry becomes an empty optional, which keeps the later strings at their positions
      // and stays distinct from an empty string.
      event.strings.emplace_back();
    }
  }
  const auto* data = static_cast<const BYTE*>(rawData);
  // A null rawData gets here only with size 0, which gives an empty range.
  event.rawData.assign(data, data + rawDataSize);
  platform::WriteEvent(event);
  return TRUE;
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(FALSE);
}

BOOL DeregisterEventSource(HANDLE eventSource) {
  const auto* source = static_cast<const EventSource*>(eventSource);
  {
    std::lock_guard lock(sourcesMutex);
    if (LiveSources().erase(source) == 0) return Fail(ERROR_INVALID_HANDLE);
  }
  // Once erased, the address can no longer be found by other threads, so the source can be freed
  // outside the lock. A second call with the same handle fails at the erase.
  delete source;
  return TRUE;
}
