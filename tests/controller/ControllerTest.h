// Controller tests: a controller over the fake pages, and the service double
// when a test starts it.
#pragma once

#include <string>
#include <vector>

#include "controller/ServiceTest.h"
#include "fakepages/TestAppController.h"
#include "platform/WinTime.h"
#include "support/AccountDatabaseFile.h"

class ControllerTest : public ServiceTest {
 protected:
  ControllerTest() { testsupport::SeedAccounts(root_.Path(), servicedouble::kTokenAccounts); }

  void StartService() { service_.emplace(); }

  // The operations the double was asked for, without the registration.
  std::vector<std::string> Operations() const { return servicedouble::Operations(*service_); }

  fakepages::TestAppController controller_;
};
