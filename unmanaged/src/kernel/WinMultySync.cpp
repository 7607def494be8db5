/*
 * Waits until one of several kernel objects is signalled. The owning objects and their plain
 * handles are kept in the same order, so index_ fits both.
 */
#include "unmanaged/kernel/WinMultySync.h"

#include "platform/WinError.h"
#include "platform/WinSynch.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

WinMultySync::WinMultySync(std::vector<WinHandle> objects) : objects_(std::move(objects)) {
  // Reads objects_, as the parameter has been moved from.
  for (const WinHandle& object : objects_) handles_.push_back(object.Get());
}

bool WinMultySync::WaitForAny(DWORD milliseconds) {
  // Windows accepts 1 to 64 handles here; other counts fail the wait and end in the throw below.
  const DWORD count = static_cast<DWORD>(handles_.size());
  const DWORD result = WaitForMultipleObjects(count, handles_.data(), FALSE, milliseconds);
  if (result == WAIT_TIMEOUT) {
    index_ = kNoIndex;
    return false;
  }
  // A failed wait, or an abandoned mutex (WAIT_ABANDONED_0 and above).
  if (result >= count) {
    ZANDREL_THROW_WINAPI(sites::kWinMultySyncWaitForAny, GetLastError(),
                         sites::kWaitForMultipleObjects);
  }
  // WAIT_OBJECT_0 is zero, so the result is the position itself, the lowest one when several
  // objects are signalled.
  index_ = result;
  return true;
}

}  // namespace zandrel
