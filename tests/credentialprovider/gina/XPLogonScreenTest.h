// The fixture of the tests of the logon screen below Windows 6: Winlogon
// (the test host, in this process) with the module as its GINA over the
// fake msgina, the logon service double as a process of its own in the
// same machine, and the watch over msgina's dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "credentialprovider/gina/GinaHost.h"
#include "credentialprovider/gina/MsginaDialogWatch.h"
#include "logonservice/WizardStore.h"
#include "platform/ProcessToken.h"
#include "support/logonservice/ServiceDoubleChild.h"

namespace ginatest {

class XPLogonScreenTest : public ::testing::Test {
 protected:
  XPLogonScreenTest() {
    EXPECT_TRUE(gina_.Loaded());
    EXPECT_TRUE(gina_.Host().Initialize(reinterpret_cast<HANDLE>(0x50)));
  }

  // A command line of the service double (ServiceDoubleProgram.cpp).
  void Command(const std::string& line) { service_.Command(line); }

  int LoggedOutSas(HANDLE* token) { return gina_.Host().LoggedOutSas(token); }
  int LoggedOutSas() {
    HANDLE token = nullptr;
    return LoggedOutSas(&token);
  }

  GinaHost gina_{FAKE_MSGINA};
  // Started once the machine's platform root is in place, so that the
  // module finds it there; it creates global objects as an administrator.
  testsupport::ServiceDoubleChild service_{
      {}, {{platform::kTokenVariable, servicedouble::kAdministratorToken}}};
  MsginaDialogWatch watch_;
};

}  // namespace ginatest
