// The fixture of the Windows wrappers' tests: a platform root, and so an
// object namespace, of its own; a token the test chooses; the real clock and
// an empty throw-site trace afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/ProcessToken.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedPlatformRoot.h"
#include "unmanaged/exceptions/Exceptions.h"

// An administrator with a logon session, who may create global objects.
inline constexpr char kAdministratorToken[] =
    "user=S-1-5-21-1-2-3-500;group=WD;group=BA;group=S-1-5-5-0-42:0xC0000007;"
    "privilege=SeCreateGlobalPrivilege";
// A standard user with a logon session.
inline constexpr char kUserToken[] =
    "user=S-1-5-21-1-2-3-1001;group=WD;group=S-1-5-32-545;group=S-1-5-5-0-43:0xC0000007";

class WrapperTest : public ::testing::Test {
 protected:
  WrapperTest() {
    RunAs(kAdministratorToken);
    zandrel::ClearThrowSiteTrace();
  }
  ~WrapperTest() override {
    platform::UseRealClock();
    zandrel::ClearThrowSiteTrace();
  }

  void RunAs(const char* token) {
    token_.reset();
    token_.emplace(platform::kTokenVariable, token);
  }

  static std::uint32_t TraceEntries() {
    return zandrel::ThrowSiteTrace::ForCurrentThread()->Count();
  }

  // Runs `call`, which must throw a WinAPIException with the code and the
  // reported name.
  static void ExpectWinApiFailure(const std::function<void()>& call, std::uint32_t code,
                                  const char* reportedName) {
    try {
      call();
      ADD_FAILURE() << "nothing was thrown";
    } catch (const zandrel::WinAPIException& caught) {
      EXPECT_EQ(caught.GetErrorCode(), static_cast<int>(code));
      EXPECT_EQ(caught.GetValue(1), reportedName);
    }
  }

  testsupport::ScopedPlatformRoot root_;

 private:
  std::optional<testsupport::ScopedEnvironment> token_;
};
