// The security attributes of the kernel objects the logon tool creates: who
// may open them, with which rights, by the kind of object and the purpose.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/WinHandle.h"
#include "unmanaged/security/WinSID.h"
#include "unmanaged/security/WinSecurityDescriptor.h"

namespace zandrel {

// Object kinds: they choose the rights of every access entry.
namespace objectkinds {
inline constexpr std::uint32_t kEvent = 0;
inline constexpr std::uint32_t kMutex = 1;
inline constexpr std::uint32_t kSharedMemory = 3;
inline constexpr std::uint32_t kCount = 6;
}  // namespace objectkinds

// Purposes: they choose who is admitted.
namespace purposes {
inline constexpr std::uint32_t kDefaultSecurity = 0;
inline constexpr std::uint32_t kEveryone = 1;
inline constexpr std::uint32_t kSession = 2;
inline constexpr std::uint32_t kSessionAndServices = 3;
inline constexpr std::uint32_t kAdministratorsAndServices = 4;
}  // namespace purposes

class WinSecurityAttributes {
 public:
  // No record: objects created with these get the default security.
  WinSecurityAttributes() = default;
  // A record that points at the descriptor and keeps it alive; a failed
  // allocation throws std::bad_alloc ("LocalAlloc failed.").
  explicit WinSecurityAttributes(const WinSecurityDescriptor& descriptor);

  // The record the named-object factory passes on; null for the default.
  SECURITY_ATTRIBUTES* Get() const { return record_.get(); }

  // Everyone (purpose 1), the calling logon session (2), the session and the
  // local system and service accounts (3), or the administrators and those
  // accounts (4), each with the rights of the kind; purpose 0 is the default
  // security. Another purpose throws std::bad_typeid, an object kind beyond
  // 5 std::out_of_range, neither of them logged.
  static WinSecurityAttributes CreateForPurpose(std::uint32_t objectKind, std::uint32_t purpose);
  // The calling logon session and the peer, with all rights.
  static WinSecurityAttributes CreateForPeer(const WinSID& peer);

 private:
  std::shared_ptr<SECURITY_ATTRIBUTES> record_;
  WinSecurityDescriptor descriptor_;
};

}  // namespace zandrel
