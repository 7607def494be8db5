// The fixture of the tests that talk to the service double: a platform
// root (and so an object namespace) of its own, an administrator token that
// may create global objects, and an empty throw-site trace.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controller/IPCLogonClient.h"
#include "logonservice/LogonServiceDouble.h"
#include "platform/Clock.h"
#include "platform/ProcessToken.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedPlatformRoot.h"
#include "unmanaged/exceptions/Exceptions.h"

inline constexpr char kServiceTestToken[] =
    "user=S-1-5-21-1-2-3-500;group=WD;group=BA;group=S-1-5-5-0-42:0xC0000007;"
    "privilege=SeCreateGlobalPrivilege";
// A standard user: no administrators group, no right to create global
// objects.
inline constexpr char kStandardUserToken[] =
    "user=S-1-5-21-1-2-34;group=WD;group=S-1-5-5-0-42:0xC0000007";

class ServiceTest : public ::testing::Test {
 protected:
  ServiceTest() { zandrel::ClearThrowSiteTrace(); }
  ~ServiceTest() override {
    platform::UseRealClock();
    zandrel::ClearThrowSiteTrace();
  }

  // The named value of a node of the exception, the head by default; empty
  // when absent.
  static std::string ValueOf(const zandrel::Exception& exception, const std::wstring& name,
                             const zandrel::Exception::Data* node = nullptr) {
    for (std::size_t i = 0; i < exception.GetValueCount(node); ++i) {
      if (exception.GetValueName(i, node) == name) return exception.GetValue(i, node);
    }
    return {};
  }

  // Time-outs of seconds pass in milliseconds.
  static void FastClock() { platform::UseScaledClock(100); }

  testsupport::ScopedPlatformRoot root_;
  testsupport::ScopedEnvironment token_{platform::kTokenVariable, kServiceTestToken};
  std::optional<servicedouble::LogonServiceDouble> service_;
  zandrel::IPCLogonClient client_;
};
