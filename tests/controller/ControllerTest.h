// Controller tests: a controller over the fake pages, and the service double
// when a test starts it.
#pragma once

#include <string>
#include <vector>

#include "controller/ServiceTest.h"
#include "fakepages/TestAppController.h"
#include "platform/WinTime.h"
#include "support/AccountDatabaseFile.h"

// The accounts of the tests' tokens.
inline constexpr char kControllerTestAccounts[] =
    "user:GLIMRA-PC:ann:S-1-5-21-1-2-34::\n"
    "user:GLIMRA-PC:bob:S-1-5-21-1-2-345::\n"
    "user:GLIMRA-PC:admin:S-1-5-21-1-2-3-500:Administrators:\n";

class ControllerTest : public ServiceTest {
 protected:
  ControllerTest() { testsupport::SeedAccounts(root_.Path(), kControllerTestAccounts); }

  void StartService() { service_.emplace(); }

  // The operations the double was asked for, without the registration.
  std::vector<std::string> Operations() const {
    std::vector<std::string> operations;
    for (const auto& request : service_->Requests()) {
      const std::size_t cut = request.tag.rfind('_');
      operations.push_back(request.tag.substr(cut + 1));
    }
    return operations;
  }

  fakepages::TestAppController controller_;
};
