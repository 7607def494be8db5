// The controller of the tile tests: the catalogue page factory (which hands
// out the real tile), a mock engine for the service calls, and the wizard
// entry recorded instead of run. The process's token names an ordinary
// user unless a test gives the SYSTEM account.
#pragma once

#include <functional>
#include <vector>

#include "fakepages/MockEngine.h"
#include "logonui/support/CatalogueAppController.h"
#include "platform/ProcessToken.h"
#include "support/ScopedEnvironment.h"

namespace logonuitest {

inline constexpr char kUserToken[] = "user=S-1-5-21-1-2-3-1001;group=WD";
inline constexpr char kSystemToken[] = "user=S-1-5-18;group=WD";

class TileController : public CatalogueAppController {
 public:
  explicit TileController(const char* token = kUserToken)
      : token_(platform::kTokenVariable, token) {
    ON_CALL(engine, Ready()).WillByDefault(::testing::Return(true));
    ON_CALL(engine, IsEnrolled(::testing::_)).WillByDefault(::testing::Return(true));
  }

  zandrel::WinLogonEngine* GetEngine() override { return &engine; }

  ::testing::NiceMock<fakepages::MockEngine> engine;
  // The start types the wizard entry ran, and what a test does inside.
  std::vector<std::int32_t> wizardStarts;
  std::function<void(std::int32_t)> wizard;

 protected:
  void ManagerWizardLoop(std::int32_t startType) override {
    wizardStarts.push_back(startType);
    if (wizard) wizard(startType);
  }

 private:
  testsupport::ScopedEnvironment token_;
};

}  // namespace logonuitest
