/*
 * Wraps a Windows mutex that the constructor obtains through Create, in the global namespace when
 * it has a name. Lock waits without limit, and the thread that locked must call Unlock once for
 * each Lock.
 */
#include "unmanaged/kernel/WinMutex.h"

#include "platform/WinError.h"
#include "platform/WinSynch.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

WinMutex::WinMutex(const std::wstring& name, const WinSecurityAttributes& attributes) {
  Create(attributes, *this, objectflags::kOpenExisting | objectflags::kGlobal,
         name.empty() ? nullptr : name.c_str());
}

HANDLE WinMutex::CreateObject(DWORD flags, const wchar_t* name, SECURITY_ATTRIBUTES* attributes) {
  return CreateMutexW(attributes, (flags & objectflags::kMutexInitialOwner) != 0, name);
}

HANDLE WinMutex::OpenObject(DWORD /*flags*/, const wchar_t* name) {
  return OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name);
}

void WinMutex::Lock() {
  // WAIT_ABANDONED passes as a lock, because the caller does own the mutex then; the data it
  // guards may be half changed by the thread that ended while holding it.
  if (WaitForSingleObject(Get(), INFINITE) == WAIT_FAILED) {
    ZANDREL_THROW_WINAPI(sites::kWinMutexLock, GetLastError(), sites::kWaitForSingleObject);
  }
}

void WinMutex::Unlock() { ReleaseMutex(Get()); }

}  // namespace zandrel
