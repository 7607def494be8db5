// A machine on which the real module can run: its own platform root with
// the user's account, the user's token, and the service double as a process
// of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/ProcessToken.h"
#include "support/AccountDatabaseFile.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedPlatformRoot.h"
#include "support/logonservice/ServiceDoubleChild.h"

namespace launchertest {

// An administrator that may create global objects, as the service double
// needs, and known to the machine's account database.
inline constexpr char kUserSid[] = "S-1-5-21-1-2-3-1001";
inline constexpr char kUserToken[] =
    "user=S-1-5-21-1-2-3-1001;group=WD;group=BA;group=S-1-5-5-0-42:0xC0000007;"
    "privilege=SeCreateGlobalPrivilege";
inline constexpr char kAccounts[] =
    "user:GLIMRA-PC:alice:S-1-5-21-1-2-3-1001:Administrators,Users:Alice Liddell\n";

struct ServiceMachine {
  ServiceMachine() { testsupport::SeedAccounts(root.Path(), kAccounts); }

  testsupport::ScopedPlatformRoot root;
  testsupport::ScopedEnvironment token{platform::kTokenVariable, kUserToken};
  testsupport::ServiceDoubleChild service;
};

}  // namespace launchertest
