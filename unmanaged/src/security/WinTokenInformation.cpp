#include "unmanaged/security/WinTokenInformation.h"

#include "platform/WinError.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

namespace {

template <typename Information>
struct InformationClass;

template <>
struct InformationClass<TOKEN_USER> {
  static constexpr TOKEN_INFORMATION_CLASS kClass = TokenUser;
  static constexpr const char* kFunction = sites::kWinTokenUserConstructor;
};

template <>
struct InformationClass<TOKEN_GROUPS> {
  static constexpr TOKEN_INFORMATION_CLASS kClass = TokenGroups;
  static constexpr const char* kFunction = sites::kWinTokenGroupsConstructor;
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
  if (!GetTokenInformation(token, Class::kClass, buffer_.get(), size, &size)) {
    ZANDREL_THROW_WINAPI(Class::kFunction, GetLastError(), sites::kGetTokenInformation);
  }
}

template class WinTokenInformation<TOKEN_USER>;
template class WinTokenInformation<TOKEN_GROUPS>;

}  // namespace zandrel
