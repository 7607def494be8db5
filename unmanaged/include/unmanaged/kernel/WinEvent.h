// Events shared with the logon service and between the tool's threads.
#pragma once

#include <string>

#include "unmanaged/kernel/WinKernelObject.h"
#include "unmanaged/security/WinSecurityAttributes.h"

namespace zandrel {

class WinEvent : public WinKernelObject {
 public:
  WinEvent() = default;
  // Creates or opens the event as the flags say (objectflags): manual reset
  // and signalled at creation by kEventManualReset and kEventSignalled. An
  // empty name makes an unnamed event.
  WinEvent(const std::wstring& name, DWORD flags,
           const WinSecurityAttributes& attributes = WinSecurityAttributes());

  void Set();
  void Reset();
  // True when the event is signalled within the time, false when the time
  // runs out.
  bool Wait(DWORD milliseconds);

 protected:
  HANDLE CreateObject(DWORD flags, const wchar_t* name, SECURITY_ATTRIBUTES* attributes) override;
  HANDLE OpenObject(DWORD flags, const wchar_t* name) override;
};

}  // namespace zandrel
