/*
 * Holds a kernel handle and closes it with its last owner.
 */
#include "unmanaged/kernel/WinHandle.h"

namespace zandrel {

void WinHandle::Reset(HANDLE handle) {
  // Null gets no deleter, since a shared pointer would run one on null too.
  if (handle == nullptr) {
    handle_.reset();
  } else {
    handle_.reset(handle, [](HANDLE owned) { CloseHandle(owned); });
  }
}

}  // namespace zandrel
