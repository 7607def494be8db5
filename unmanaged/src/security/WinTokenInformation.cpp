#include "unmanaged/security/WinTokenInformation.h"

#include <cstddef>
#include <cstdint>

#include "platform/WinError.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

namespace {

template <typename Information>
struct InformationClass;

// True when the SID lies within the size bytes of the buffer: its 8-byte
// head first, then the length the head gives.
bool SidWithin(PSID sid, const BYTE* buffer, DWORD size) {
  constexpr std::size_t kHead = 8;
  const auto at = reinterpret_cast<std::uintptr_t>(sid);
  const auto begin = reinterpret_cast<std::uintptr_t>(buffer);
  if (at < begin || at - begin > size || size - (at - begin) < kHead) return false;
  return GetLengthSid(sid) <= size - (at - begin);
}

// Each class also says whether the bytes returned hold its fixed part, the
// entries that part counts and their SIDs, so that reading it stays within
// them.
template <>
struct InformationClass<TOKEN_USER> {
  static constexpr TOKEN_INFORMATION_CLASS kClass = TokenUser;
  static constexpr const char* kFunction = sites::kWinTokenUserConstructor;
  static bool Holds(const BYTE* buffer, DWORD size) {
    return size >= sizeof(TOKEN_USER) &&
           SidWithin(reinterpret_cast<const TOKEN_USER*>(buffer)->User.Sid, buffer, size);
  }
};

template <>
struct InformationClass<TOKEN_GROUPS> {
  static constexpr TOKEN_INFORMATION_CLASS kClass = TokenGroups;
  static constexpr const char* kFunction = sites::kWinTokenGroupsConstructor;
  static bool Holds(const BYTE* buffer, DWORD size) {
    constexpr std::size_t kFixed = offsetof(TOKEN_GROUPS, Groups);
    if (size < kFixed) return false;
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer);
    if ((size - kFixed) / sizeof(SID_AND_ATTRIBUTES) < groups->GroupCount) return false;
    for (DWORD i = 0; i < groups->GroupCount; ++i) {
      if (!SidWithin(groups->Groups[i].Sid, buffer, size)) return false;
    }
    return true;
  }
};

}  // namespace

template <typename Information>
WinTokenInformation<Information>::WinTokenInformation(HANDLE token) {
  using Class = InformationClass<Information>;
  DWORD size = 0;
  if (!GetTokenInformation(token, Class::kClass, nullptr, 0, &size) &&
      GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    ZANDREL_THROW_WINAPI(Class::kFunction, GetLastError(), sites::kGetTokenInformation);
  }
  buffer_.reset(new BYTE[size]);
  const DWORD allocated = size;
  if (!GetTokenInformation(token, Class::kClass, buffer_.get(), allocated, &size)) {
    ZANDREL_THROW_WINAPI(Class::kFunction, GetLastError(), sites::kGetTokenInformation);
  }
  if (size > allocated || !Class::Holds(buffer_.get(), size)) {
    ZANDREL_THROW_WINAPI(Class::kFunction, ERROR_INSUFFICIENT_BUFFER, sites::kGetTokenInformation);
  }
}

template class WinTokenInformation<TOKEN_USER>;
template class WinTokenInformation<TOKEN_GROUPS>;

}  // namespace zandrel
