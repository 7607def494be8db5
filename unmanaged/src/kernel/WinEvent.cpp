/*
 * Wraps a Windows event. The constructor calls the base class's Create, which calls back into
 * CreateObject or OpenObject for the handle; Set, Reset and Wait then work on that handle and
 * throw when the system call fails.
 */
#include "unmanaged/kernel/WinEvent.h"

#include "platform/WinError.h"
#include "platform/WinSynch.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

WinEvent::WinEvent(const std::wstring& name, DWORD flags, const WinSecurityAttributes& attributes) {
  // An empty name becomes null, which Create takes as an unnamed event.
  Create(attributes, *this, flags, name.empty() ? nullptr : name.c_str());
}

HANDLE WinEvent::CreateObject(DWORD flags, const wchar_t* name, SECURITY_ATTRIBUTES* attributes) {
  return CreateEventW(attributes, (flags & objectflags::kEventManualReset) != 0,
                      (flags & objectflags::kEventSignalled) != 0, name);
}

HANDLE WinEvent::OpenObject(DWORD /*flags*/, const wchar_t* name) {
  // An opened event keeps the reset mode and state it already has, so the flags play no part here.
  return OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, name);
}

void WinEvent::Set() {
  if (!SetEvent(Get())) ZANDREL_THROW_WINAPI(sites::kWinEventSet, GetLastError(), sites::kSetEvent);
}

void WinEvent::Reset() {
  if (!ResetEvent(Get())) {
    ZANDREL_THROW_WINAPI(sites::kWinEventReset, GetLastError(), sites::kResetEvent);
  }
}

bool WinEvent::Wait(DWORD milliseconds) {
  // A timeout is an ordinary result. On an auto-reset event a true result has also reset it.
  switch (WaitForSingleObject(Get(), milliseconds)) {
    case WAIT_OBJECT_0: return true;
    case WAIT_TIMEOUT: return false;
    default:
      ZANDREL_THROW_WINAPI(sites::kWinEventWait, GetLastError(), sites::kWaitForSingleObject);
  }
}

}  // namespace zandrel
