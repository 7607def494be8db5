// Named and unnamed kernel objects: the factory that creates or opens them by
// name, in the global or the session's namespace, with a few attempts.
#pragma once

#include "platform/WinTypes.h"
#include "unmanaged/kernel/WinHandle.h"

namespace zandrel {

class WinSecurityAttributes;

// The flags of WinKernelObject::Create and of the objects' CreateObject and
// OpenObject; bits combine, and some mean one thing per kind of object. The
// system passes 1 (create, unnamed or local), 12 (open a global object), 65
// (create read-write), 73 (create read-write global) and 76 (open
// read-write global).
namespace objectflags {
inline constexpr DWORD kCreate = 0x01;        // try CreateObject first, else only open
inline constexpr DWORD kOpenExisting = 0x04;  // set by callers that only open; no effect
inline constexpr DWORD kGlobal = 0x08;        // "Global\" before the name, else "Local\"
inline constexpr DWORD kEventManualReset = 0x10;
inline constexpr DWORD kEventSignalled = 0x20;
inline constexpr DWORD kMutexInitialOwner = 0x10;
inline constexpr DWORD kMemoryCommit = 0x10;
inline constexpr DWORD kMemoryReserve = 0x20;  // when kMemoryCommit is clear
inline constexpr DWORD kMemoryReadWrite = 0x40;
}  // namespace objectflags

class WinKernelObject : public WinHandle {
 public:
  WinKernelObject() = default;
  WinKernelObject(const WinKernelObject&) = default;
  WinKernelObject& operator=(const WinKernelObject&) = default;
  virtual ~WinKernelObject() = default;

  // Makes `object` hold the object of the name ("Global\" or "Local\" and
  // `name`; null: unnamed): with kCreate it is created (or the existing one
  // opened) by CreateObject, falling back to OpenObject; without, only
  // opened. Three attempts, 100 ms apart; after the third a WinAPIException
  // with the remembered error ("CreateSynchronizationObject" or
  // "OpenSynchronizationObject").
  static void Create(const WinSecurityAttributes& attributes, WinKernelObject& object, DWORD flags,
                     const wchar_t* name);

 protected:
  // The handle of a new or existing object; null with the thread's last
  // error set. The base makes none.
  virtual HANDLE CreateObject(DWORD flags, const wchar_t* name, SECURITY_ATTRIBUTES* attributes);
  // The handle of an existing object; null with the thread's last error
  // set. The base opens none.
  virtual HANDLE OpenObject(DWORD flags, const wchar_t* name);
};

}  // namespace zandrel
