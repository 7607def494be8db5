/*
 * Creates, opens, sets and resets events kept as slots in a namespace. Setting and resetting share
 * one path, which finds the handle, locks its namespace and resolves the slot under that lock
 * before writing the state.
 */
#include "objects/NamedObjects.h"
#include "objects/ObjectHandle.h"
#include "platform/WinSynch.h"

namespace {

using platform::kernel::FindObjectHandle;
using platform::kernel::Namespace;
using platform::kernel::ObjectKind;
using platform::kernel::ObjectSlot;

BOOL SetState(HANDLE event, bool signalled) {
  const auto handle = FindObjectHandle(event, {ObjectKind::kEvent}, EVENT_MODIFY_STATE);
  if (handle == nullptr) return FALSE;
  Namespace::Lock lock(*handle->Space());
  ObjectSlot* slot = handle->Resolve(lock);
  if (slot == nullptr) return FALSE;
  slot->event.signalled = signalled ? 1 : 0;
  // Waiters sleep until the namespace changes, so a set must be marked for them to look again. A
  // reset can satisfy no wait and wakes nobody.
  if (signalled) lock.MarkChanged();
  return TRUE;
}

}  // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                    LPCWSTR name) {
  return platform::kernel::CreateNamedObject(
      attributes, name, ObjectKind::kEvent, EVENT_ALL_ACCESS, [&](Namespace&, ObjectSlot& object) {
        object.event = {manualReset ? 1u : 0u, initialState ? 1u : 0u};
        return true;
      });
}

HANDLE OpenEventW(DWORD desiredAccess, BOOL /*inheritHandle*/, LPCWSTR name) {
  return platform::kernel::OpenNamedObject(ObjectKind::kEvent, desiredAccess, name);
}

BOOL SetEvent(HANDLE event) { return SetState(event, true); }

BOOL ResetEvent(HANDLE event) { return SetState(event, false); }
