// The fixture of the information page tests: a platform root of its own,
// the virtual clock that the modal loops move on when idle, a 1024 x 768
// screen, the module's style provider and a controller over the catalogue
// page factory; and a check that no window or timer outlives a test.
#pragma once

#include <gtest/gtest.h>

#include "logonui/support/CataloguePageFactory.h"
#include "support/ScopedPlatformRoot.h"

namespace logonuitest {

class InformationPageTest : public ::testing::Test {
 protected:
  InformationPageTest();
  ~InformationPageTest() override;

  testsupport::ScopedPlatformRoot root_;
  CatalogueAppController controller_;

 private:
  std::size_t windowsBefore_;
};

}  // namespace logonuitest
