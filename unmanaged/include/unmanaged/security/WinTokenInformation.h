// One class of information of a token, read into a buffer that copies share.
#pragma once

#include <memory>

#include "platform/WinSecurity.h"

namespace zandrel {

// Information is TOKEN_USER or TOKEN_GROUPS.
template <typename Information>
class WinTokenInformation {
 public:
  // Reads the class from the token (TOKEN_QUERY); a failure throws
  // WinAPIException ("GetTokenInformation").
  explicit WinTokenInformation(HANDLE token);

  const Information& Get() const { return *reinterpret_cast<const Information*>(buffer_.get()); }
  const Information* operator->() const { return &Get(); }

 private:
  std::shared_ptr<BYTE[]> buffer_;
};

extern template class WinTokenInformation<TOKEN_USER>;
extern template class WinTokenInformation<TOKEN_GROUPS>;

}  // namespace zandrel
