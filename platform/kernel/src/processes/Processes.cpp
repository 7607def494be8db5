/*
 * Opens handles of processes and duplicates handles of shared objects, from the calling process or
 * another one, into the calling process. ResolveProcess turns either kind of process handle into a
 * pid and start time, which DuplicateHandle uses to choose between the caller's own handle table
 * and the references another process has in the shared table. Both routes yield an object slot and
 * an access mask, from which OpenObjectHandle makes the new handle.
 */
#include "objects/Liveness.h"
#include "objects/Namespace.h"
#include "objects/ObjectHandle.h"
#include "processes/ProcessHandle.h"
#include "security/Token.h"
#include "platform/FailCall.h"
#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinProcess.h"

namespace platform::kernel {

namespace {

// The pseudo-handle's value, as on Windows.
HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// A handle to duplicate: its object and access.
struct SourceHandle {
  std::uint32_t object;
  ACCESS_MASK access;
};

// The object a handle of the calling process stands for (under the lock).
std::optional<SourceHandle> FindOwnHandle(Namespace::Lock& lock, const ObjectHandle& handle) {
  // Called for its check alone: the slot number may be used only while the serial still matches.
  if (handle.Resolve(lock) == nullptr) return std::nullopt;
  return SourceHandle{handle.Object(), handle.Access()};
}

// The object a handle of another process stands for (under the lock);
// nullopt with ERROR_INVALID_HANDLE when that process has no such handle in
// the namespace.
std::optional<SourceHandle> FindForeignHandle(Namespace::Lock& lock, const Namespace& space,
                                              const ProcessIdentity& process, HANDLE handle) {
  const std::uint32_t processSlot = space.FindProcess(lock, process.pid, process.startTime);
  const std::uint32_t reference =
      processSlot == kNoSlot
          ? kNoSlot
          : space.FindHandle(lock, processSlot, reinterpret_cast<std::uintptr_t>(handle));
  if (reference == kNoSlot) {
    SetLastError(ERROR_INVALID_HANDLE);
    return std::nullopt;
  }
  const ReferenceSlot& slot = lock.Table().references[reference];
  return SourceHandle{slot.object, slot.access};
}

}  // namespace

std::optional<ProcessIdentity> ResolveProcess(HANDLE process, ACCESS_MASK access) {
  const std::int32_t self = CurrentThread().pid;
  if (process == kCurrentProcess) {
    // The pseudo-handle passes without an access check. A start time that cannot be read becomes
    // 0, which DuplicateHandle never looks at for the current process.
    return ProcessIdentity{self, StartTimeOf(self, self).value_or(0), true};
  }
  const auto handle = FindHandleOf<ProcessHandle>(process);
  if (handle == nullptr) return std::nullopt;
  // Keeps the bits asked for but not granted: with 0x40 asked and 0x400 granted, 0x40 remains and
  // the call is refused.
  if ((access & ~handle->Access()) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return std::nullopt;
  }
  return ProcessIdentity{handle->Pid(), handle->StartTime(), handle->Pid() == self};
}

}  // namespace platform::kernel

HANDLE GetCurrentProcess() { return platform::kernel::kCurrentProcess; }

HANDLE OpenProcess(DWORD desiredAccess, BOOL /*inheritHandle*/, DWORD processId) {
  const auto pid = static_cast<std::int32_t>(processId);
  // The start time ties the handle to this process, so a later one with the same pid does not
  // match it. Ids from 0x80000000 up turn negative in the cast and are refused along with 0.
  const std::optional<std::uint64_t> startTime =
      pid > 0 ? platform::kernel::StartTimeOf(pid, pid) : std::nullopt;
  if (!startTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return platform::RegisterHandle(
      std::make_shared<platform::kernel::ProcessHandle>(pid, *startTime, desiredAccess));
}

BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE sourceHandle, HANDLE targetProcess,
                     HANDLE* targetHandle, DWORD desiredAccess, BOOL /*inheritHandle*/,
                     DWORD options) {
  using namespace platform::kernel;
  using platform::FailCall;
  if (targetHandle == nullptr) return FailCall(ERROR_INVALID_PARAMETER);
  if (platform::FaultSeamHit(platform::FaultSeam::kDuplicateHandle)) {
    return FailCall(platform::LastFaultSeamError());
  }
  const auto source = ResolveProcess(sourceProcess, PROCESS_DUP_HANDLE);
  const auto target = ResolveProcess(targetProcess, PROCESS_DUP_HANDLE);
  if (!source || !target) return FALSE;
  const bool closeSource = (options & DUPLICATE_CLOSE_SOURCE) != 0;
  // New handles go only into the caller's own table, and only the caller's own handles can be
  // closed, so a handle can be fetched from another process but not placed in one.
  if (!target->isCurrent || (closeSource && !source->isCurrent)) return FailCall(ERROR_NOT_SUPPORTED);
  const bool sameAccess = (options & DUPLICATE_SAME_ACCESS) != 0;
  // The token is needed only for access beyond the source's. With the same access no bits are left
  // over in the check below, so the null token is never dereferenced.
  const std::shared_ptr<const Token> token = sameAccess ? nullptr : Token::Current();
  if (!sameAccess && token == nullptr) return FALSE;

  // A handle of the calling process knows its namespace; another process's
  // is looked up in the namespace of the calling process's settings.
  std::shared_ptr<ObjectHandle> own;
  std::shared_ptr<Namespace> space;
  if (source->isCurrent) {
    // Only handles of shared objects can be duplicated; a process handle, for one, ends here.
    own = platform::FindHandleOf<ObjectHandle>(sourceHandle);
    if (own == nullptr) return FailCall(ERROR_NOT_SUPPORTED);
    space = own->Space();
  } else {
    space = Namespace::Current();
    if (space == nullptr) return FALSE;
  }
  {
    // One lock spans the lookup, the access check and the new reference, so the object cannot lose
    // its last reference in between.
    Namespace::Lock lock(*space);
    if (!lock.Attached()) return FailCall(ERROR_INVALID_HANDLE);
    const std::optional<SourceHandle> found =
        own != nullptr ? FindOwnHandle(lock, *own)
                       : FindForeignHandle(lock, *space, *source, sourceHandle);
    if (!found) return FALSE;
    // Access beyond the source handle's must be allowed by the object.
    const ACCESS_MASK access = sameAccess ? found->access : desiredAccess;
    // With 0x1 held and 0x3 wanted, 0x2 is extra, and the object's list is then asked about the
    // whole 0x3.
    if ((access & ~found->access) != 0 &&
        !lock.Table().objects[found->object].access.Allows(*token, access)) {
      return FailCall(ERROR_ACCESS_DENIED);
    }
    *targetHandle = OpenObjectHandle(lock, space, found->object, access);
    if (*targetHandle == nullptr) return FALSE;
  }
  // Runs after the block has released the lock, because ObjectHandle::Close takes it itself. The
  // failure returns above leave the source open, and the new reference keeps the object alive once
  // the source goes.
  if (closeSource) CloseHandle(sourceHandle);
  return TRUE;
}
