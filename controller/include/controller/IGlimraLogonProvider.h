// Where the credentials of a recognised account go: the credential provider's
// tile, the XP dialog interceptor, or a provider that does nothing.
#pragma once

#include "controller/LogonRecords.h"

namespace zandrel {

class IGlimraLogonProvider {
 public:
  virtual ~IGlimraLogonProvider() = default;
  virtual void OnLogonCredentials(LogonCredentials credentials) = 0;
};

}  // namespace zandrel
