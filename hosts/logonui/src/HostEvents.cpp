/*
 * Turns a notification from another thread into a wake-up through an auto-reset event: notices
 * that arrive before a wait merge into one wake, while the count rises for each.
 */
#include "src/HostEvents.h"

#include <new>

#include "platform/WinSynch.h"

namespace logonuihost {

HostProviderEvents::HostProviderEvents()
    : changed_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  if (changed_ == nullptr) throw std::bad_alloc();
}

HostProviderEvents::~HostProviderEvents() { CloseHandle(changed_); }

HRESULT HostProviderEvents::CredentialsChanged(UINT_PTR adviseContext) {
  // Stored before the event is set, so a woken host sees this call's context and count.
  lastContext_ = adviseContext;
  ++count_;
  SetEvent(changed_);
  return S_OK;
}

DWORD HostProviderEvents::Wait(DWORD milliseconds) {
  return WaitForSingleObject(changed_, milliseconds);
}

}  // namespace logonuihost
