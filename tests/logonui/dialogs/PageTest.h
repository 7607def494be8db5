// The fixture of the page tests: a platform root of its own, the virtual
// clock that the modal loops move on when idle, a 1024 x 768 screen, the
// test pages' resources, the module's style provider and a controller over
// the fake page factory; and a check that no window or timer outlives a test.
#pragma once

#include <gtest/gtest.h>

#include "fakepages/TestAppController.h"
#include "logonui/dialogs/TestPages.h"
#include "support/ScopedPlatformRoot.h"

namespace logonuitest {

class PageTest : public ::testing::Test {
 protected:
  PageTest();
  ~PageTest() override;

  testsupport::ScopedPlatformRoot root_;
  TestPageResources resources_;
  fakepages::TestAppController controller_;

 private:
  std::size_t windowsBefore_;
};

}  // namespace logonuitest
