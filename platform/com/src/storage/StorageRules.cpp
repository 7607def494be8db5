#include "storage/StorageRules.h"

#include <string_view>

namespace platform::com::storage {

namespace {

constexpr DWORD kAccessMask = 0x3;
constexpr DWORD kSharingMask = 0x70;
// The longest element name of a compound file: its directory entry holds 32
// characters with the terminator.
constexpr std::size_t kLongestName = 31;

bool ValidAccess(DWORD mode) { return (mode & kAccessMask) != 0x3; }

bool ValidSharing(DWORD mode) {
  const DWORD sharing = mode & kSharingMask;
  return sharing == 0 || sharing == STGM_SHARE_EXCLUSIVE || sharing == STGM_SHARE_DENY_WRITE ||
         sharing == STGM_SHARE_DENY_READ || sharing == STGM_SHARE_DENY_NONE;
}

}  // namespace

HRESULT CheckElementName(LPCOLESTR name) {
  if (name == nullptr) return STG_E_INVALIDPOINTER;
  const std::wstring_view text(name);
  if (text.empty() || text.size() > kLongestName) return STG_E_INVALIDNAME;
  if (text.find_first_of(L"\\/:!") != std::wstring_view::npos) return STG_E_INVALIDNAME;
  return S_OK;
}

HRESULT CheckElementMode(DWORD mode, bool creating) {
  const DWORD allowed = kAccessMask | kSharingMask | STGM_TRANSACTED | (creating ? STGM_CREATE : 0);
  if ((mode & ~allowed) != 0 || !ValidAccess(mode)) return STG_E_INVALIDFLAG;
  // Elements of a compound file are never shared between openers.
  if ((mode & kSharingMask) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
  return S_OK;
}

HRESULT CheckDocfileMode(DWORD mode) {
  constexpr DWORD kAllowed =
      kAccessMask | kSharingMask | STGM_CREATE | STGM_TRANSACTED | STGM_DELETEONRELEASE;
  if ((mode & ~kAllowed) != 0 || !ValidAccess(mode) || !ValidSharing(mode)) return STG_E_INVALIDFLAG;
  // A new file that nobody may write would stay empty.
  if (!AllowsWriting(mode)) return STG_E_INVALIDFLAG;
  return S_OK;
}

bool AllowsWriting(DWORD mode) { return (mode & kAccessMask) != STGM_READ; }

}  // namespace platform::com::storage
