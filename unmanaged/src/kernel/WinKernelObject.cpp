/*
 * Holds the create-or-open loop that the kernel object classes share. Create builds the full name,
 * then tries the object's CreateObject and OpenObject up to three times and stores the first
 * handle through Reset; when none comes, it throws with the error it kept.
 */
#include "unmanaged/kernel/WinKernelObject.h"

#include <string>

#include "platform/WinError.h"
#include "platform/WinTime.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"
#include "unmanaged/security/WinSecurityAttributes.h"

namespace zandrel {

namespace {

// The pause follows each failed attempt, so a lasting failure takes about 300 ms to be thrown.
constexpr int kAttempts = 3;
constexpr DWORD kRetryMilliseconds = 100;

}  // namespace

HANDLE WinKernelObject::CreateObject(DWORD /*flags*/, const wchar_t* /*name*/,
                                     SECURITY_ATTRIBUTES* /*attributes*/) {
  return nullptr;
}

HANDLE WinKernelObject::OpenObject(DWORD /*flags*/, const wchar_t* /*name*/) { return nullptr; }

void WinKernelObject::Create(const WinSecurityAttributes& attributes, WinKernelObject& object,
                             DWORD flags, const wchar_t* name) try {
  // A name never reaches the system without its namespace.
  std::wstring fullName;
  if (name != nullptr) {
    // With kGlobal the name Jobs becomes Global\Jobs, seen from all sessions; without it
    // Local\Jobs, seen from its own session.
    fullName = (flags & objectflags::kGlobal) != 0 ? L"Global\\" : L"Local\\";
    fullName += name;
  }
  const wchar_t* objectName = name != nullptr ? fullName.c_str() : nullptr;
  const bool create = (flags & objectflags::kCreate) != 0;

  DWORD error = ERROR_SUCCESS;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (create) {
      if (HANDLE handle = object.CreateObject(flags, objectName, attributes.Get())) {
        object.Reset(handle);
        return;
      }
      // Kept before OpenObject can overwrite it, so that the throw reports why the creation
      // failed.
      error = GetLastError();
    }
    // Also tried after a failed creation: an existing object may refuse the full access that
    // creating asks for and still grant the smaller rights of an open.
    if (HANDLE handle = object.OpenObject(flags, objectName)) {
      object.Reset(handle);
      return;
    }
    if (!create) error = GetLastError();
    Sleep(kRetryMilliseconds);
  }
  ZANDREL_THROW_WINAPI(
      sites::kWinKernelObjectCreate, error,
      create ? sites::kCreateSynchronizationObject : sites::kOpenSynchronizationObject);
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
