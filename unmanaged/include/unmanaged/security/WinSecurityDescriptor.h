// A self-relative security descriptor made from an SDDL text; copies share
// it.
#pragma once

#include <memory>
#include <string>

#include "platform/WinSecurity.h"

namespace zandrel {

class WinSecurityDescriptor {
 public:
  // Holds no descriptor (null).
  WinSecurityDescriptor() = default;

  // A text that does not convert throws WinAPIException
  // ("InitializeSecurityDescriptor").
  static WinSecurityDescriptor CreateFromSDDLString(const std::wstring& sddl);

  PSECURITY_DESCRIPTOR Get() const { return descriptor_.get(); }

 private:
  std::shared_ptr<void> descriptor_;
};

}  // namespace zandrel
