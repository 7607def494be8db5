// The two logon providers of the module's own entry points: the test
// provider, which shows the recognised account instead of logging on, and
// the null provider, which lets the credentials go. One object of each
// lives as long as the process, since the controller may hold either.
#pragma once

#include "controller/IGlimraLogonProvider.h"

namespace zandrel {

class GlimraLogonProviderTest final : public IGlimraLogonProvider {
 public:
  static GlimraLogonProviderTest& Instance();
  // A message box with the account's user name and domain; the password is
  // shown only as stars.
  void OnLogonCredentials(LogonCredentials credentials) override;
};

class GlimraLogonProviderNull final : public IGlimraLogonProvider {
 public:
  static GlimraLogonProviderNull& Instance();
  // The credentials are wiped as the argument goes.
  void OnLogonCredentials(LogonCredentials) override {}
};

}  // namespace zandrel
