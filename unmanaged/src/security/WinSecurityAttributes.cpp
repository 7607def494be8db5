/*
 * Builds the security attributes for kernel objects from access lists in SDDL text.
 * CreateForPurpose and CreateForPeer compose the text from Allow entries and have it turned into a
 * descriptor; the constructor then keeps that descriptor together with the record that points to
 * it.
 */
#include "unmanaged/security/WinSecurityAttributes.h"

#include <array>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/WinMemory.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/StdExceptionWithText.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

namespace {

// The rights of every access entry, by object kind.
constexpr std::array<const wchar_t*, objectkinds::kCount> kMasks = {
    L"0x1f0003", L"0xffffff", L"0xffffff", L"0xffffff", L"0xffffff", L"0xffffff"};
constexpr wchar_t kAllRights[] = L"0xffffff";

// The mask 0xffffff and the identifier WD give (A;;0xffffff;;;WD), an entry that allows these
// rights and is not inherited.
std::wstring Allow(const std::wstring& mask, const std::wstring& sid) {
  return L"(A;;" + mask + L";;;" + sid + L")";
}

std::wstring SessionSid() { return WinSID::GetLoggedOnSession().StrSid(); }

// The access list of a purpose of 1 to 4 for the mask.
std::wstring AccessListFor(std::uint32_t purpose, const std::wstring& mask) {
  // In SDDL, WD is everyone, SY the local system, LS the local service account and BA the built-in
  // administrators. Accounts that no entry matches get no access from the list.
  switch (purpose) {
    case purposes::kEveryone: return L"D:" + Allow(mask, L"WD");
    case purposes::kSession: return L"D:" + Allow(mask, SessionSid());
    case purposes::kSessionAndServices:
      return L"D:" + Allow(mask, SessionSid()) + Allow(mask, L"SY") + Allow(mask, L"LS");
    // Stands for kAdministratorsAndServices: CreateForPurpose has already returned for the default
    // purpose and thrown for greater values.
    default: return L"D:" + Allow(mask, L"BA") + Allow(mask, L"SY") + Allow(mask, L"LS");
  }
}

}  // namespace

WinSecurityAttributes::WinSecurityAttributes(const WinSecurityDescriptor& descriptor)
    : descriptor_(descriptor) {
  auto* record = static_cast<SECURITY_ATTRIBUTES*>(LocalAlloc(LPTR, sizeof(SECURITY_ATTRIBUTES)));
  if (record == nullptr) ZANDREL_THROW_LOCALALLOC(sites::kWinSecurityAttributesConstructor);
  record->nLength = sizeof(SECURITY_ATTRIBUTES);
  // Just a pointer, so descriptor_ must live as long as the record.
  record->lpSecurityDescriptor = descriptor_.Get();
  record->bInheritHandle = FALSE;
  record_.reset(record, [](SECURITY_ATTRIBUTES* owned) { LocalFree(owned); });
}

WinSecurityAttributes WinSecurityAttributes::CreateForPurpose(std::uint32_t objectKind,
                                                              std::uint32_t purpose) try {
  if (purpose > purposes::kAdministratorsAndServices) {
    throw StdExceptionWithText<std::bad_typeid>(texts::kBadPurpose);
  }
  // Keeps the index into kMasks in range. It comes before the return for the default purpose, so a
  // bad kind is thrown there too, although no mask is needed.
  if (objectKind >= objectkinds::kCount) throw std::out_of_range(texts::kBadObjectKind);
  if (purpose == purposes::kDefaultSecurity) return WinSecurityAttributes();
  return WinSecurityAttributes(
      WinSecurityDescriptor::CreateFromSDDLString(AccessListFor(purpose, kMasks[objectKind])));
}
ZANDREL_CATCH_ALL_TRACE

WinSecurityAttributes WinSecurityAttributes::CreateForPeer(const WinSID& peer) try {
  // Two entries with the same rights: one for this process's own logon session, so that this side
  // can open the object as well, and one for the peer.
  return WinSecurityAttributes(WinSecurityDescriptor::CreateFromSDDLString(
      L"D:" + Allow(kAllRights, SessionSid()) + Allow(kAllRights, peer.StrSid())));
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
