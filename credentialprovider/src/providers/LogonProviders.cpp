/*
 * Supplies two single-instance logon providers, each built on the first Instance call; the test
 * one reports a logon's account in a message box.
 */
#include "credentialprovider/LogonProviders.h"

#include <string>

#include "platform/WinUser.h"
#include "unmanaged/accounts/WinAccount.h"

namespace zandrel {

GlimraLogonProviderTest& GlimraLogonProviderTest::Instance() {
  static GlimraLogonProviderTest provider;
  return provider;
}

void GlimraLogonProviderTest::OnLogonCredentials(LogonCredentials credentials) {
  const WinAccount account = WinAccount::LookupSid(credentials.sid);
  // The asterisks are a fixed literal, so neither the password nor its length shows.
  const std::wstring text =
      L"Congratulations! You have logged on to Windows with Glimra - the best in its class face "
      L"logon tool!\nUser:     " +
      account.GetUserName() + L"\nDomain:   " + account.GetDomain() + L"\nPassword: *******";
  // Modal: the calling thread waits here until the box is closed.
  MessageBoxW(nullptr, text.c_str(), L"Glimra successfull logon", MB_OK);
}

GlimraLogonProviderNull& GlimraLogonProviderNull::Instance() {
  static GlimraLogonProviderNull provider;
  return provider;
}

}  // namespace zandrel
