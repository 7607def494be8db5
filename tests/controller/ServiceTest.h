// The fixture of the tests that talk to the service double: a platform
// root (and so an object namespace) of its own, an administrator token that
// may create global objects, and an empty throw-site trace.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controller/IPCLogonClient.h"
#include "logonservice/WizardStore.h"
#include "platform/Clock.h"
#include "platform/ProcessToken.h"
#include "servicedouble/LogonServiceDouble.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedPlatformRoot.h"
#include "support/SlowBuild.h"
#include "unmanaged/exceptions/Exceptions.h"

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

  // Time-outs of seconds pass in milliseconds, or, in a slow build, in as
  // many more as its round trips to the service double take.
  static void FastClock() { platform::UseScaledClock(100.0 / testsupport::kSlowBuildFactor); }
  // Twice as fast, no more, for the roads on which nothing should time out:
  // the client's ten seconds for the service's registration and answers
  // must stay longer than a busy machine needs to serve them. On the fast
  // clock they are a tenth of a second, and a late answer takes the road
  // elsewhere.
  static void RoadClock() { platform::UseScaledClock(2.0); }

  testsupport::ScopedPlatformRoot root_;
  testsupport::ScopedEnvironment token_{platform::kTokenVariable,
                                        servicedouble::kAdministratorToken};
  std::optional<servicedouble::LogonServiceDouble> service_;
  zandrel::IPCLogonClient client_;
};
