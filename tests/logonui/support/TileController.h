// The controller of the tile tests: the catalogue page factory (which hands
// out the real tile), a mock engine for the service calls, and the wizard
// entry recorded instead of run. The process's token names an ordinary
// user unless a test gives the SYSTEM account.
#pragma once

#include "fakepages/MockEngine.h"
#include "fakepages/RecordedWizard.h"
#include "logonui/support/CatalogueAppController.h"
#include "platform/ProcessToken.h"
#include "support/ScopedEnvironment.h"

namespace logonuitest {

inline constexpr char kUserToken[] = "user=S-1-5-21-1-2-3-1001;group=WD";
inline constexpr char kSystemToken[] = "user=S-1-5-18;group=WD";

class TileController : public fakepages::RecordedWizard<CatalogueAppController> {
 public:
  explicit TileController(const char* token = kUserToken)
      : token_(platform::kTokenVariable, token) {
    ON_CALL(engine, Ready()).WillByDefault(::testing::Return(true));
    ON_CALL(engine, IsEnrolled(::testing::_)).WillByDefault(::testing::Return(true));
  }

  zandrel::WinLogonEngine* GetEngine() override { return &engine; }

  ::testing::NiceMock<fakepages::MockEngine> engine;

 private:
  testsupport::ScopedEnvironment token_;
};

}  // namespace logonuitest
