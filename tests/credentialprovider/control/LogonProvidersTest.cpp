// The module's own logon providers behind the controller: the null provider
// lets the credentials go without a copy of the password left behind.
#include <gtest/gtest.h>

#include "credentialprovider/GlimraClientAppController.h"
#include "credentialprovider/LogonProviders.h"
#include "fakepages/FakePageFactory.h"
#include "support/SecretWatch.h"

namespace {

constexpr wchar_t kPassword[] = L"a-password-long-enough-for-the-heap";

TEST(LogonProvidersTest, TheNullProviderWipesThePassword) {
  const testsupport::ScopedSecretWatch watch{kPassword};
  {
    zandrel::GlimraClientAppController<fakepages::FakePageFactory> controller;
    controller.SetLogonProvider(&zandrel::GlimraLogonProviderNull::Instance());
    zandrel::LogonCredentials credentials;
    credentials.userName = L"ann";
    credentials.password = zandrel::StringSecured(kPassword);
    zandrel::LogonAppController& base = controller;
    base.OnLogonCredentials(credentials);
  }
  EXPECT_EQ(watch.ReleasedCopies(), 0u);
}

}  // namespace
