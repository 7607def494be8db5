// The logon service's global mutex, opened by name.
#pragma once

#include <string>

#include "unmanaged/kernel/WinKernelObject.h"
#include "unmanaged/kernel/WinLock.h"
#include "unmanaged/security/WinSecurityAttributes.h"

namespace zandrel {

class WinMutex : public WinKernelObject, public WinLockObject {
 public:
  WinMutex() = default;
  // Opens the existing global mutex of the name (flags kOpenExisting and
  // kGlobal); the attributes would serve a creation, which these flags never
  // ask for.
  explicit WinMutex(const std::wstring& name,
                    const WinSecurityAttributes& attributes = WinSecurityAttributes());

  // Waits without a time limit. An abandoned mutex counts as locked; only a
  // failed wait throws.
  void Lock() override;
  // A release that fails is ignored.
  void Unlock() override;

 protected:
  HANDLE CreateObject(DWORD flags, const wchar_t* name, SECURITY_ATTRIBUTES* attributes) override;
  HANDLE OpenObject(DWORD flags, const wchar_t* name) override;
};

}  // namespace zandrel
