// The tile loop and the XP logon-dialog state it shares with msgina's
// logon dialog: the loop marks its start (1) only over the dialog's 0, so
// that a restart of the loop after an error never takes back the 2 the
// dialog reached meanwhile, which the XP wrap window follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakepages/MockEngine.h"
#include "support/ScopedPlatformRoot.h"
#include "unmanaged/exceptions/ExceptionFamily.h"

namespace {

constexpr std::int32_t kGeometrySettled = 2;

TEST(TileLoopStateTest, ARestartOfTheLoopKeepsTheSettledDialogState) {
  testsupport::ScopedPlatformRoot root;
  fakepages::MockEngineController controller;
  ON_CALL(controller.engine, Ready()).WillByDefault(::testing::Return(true));
  std::int32_t stateOnTheFirstTile = -1;
  auto& pages = controller.Pages();
  pages.Script("VistaLogon", [&](zandrel::LogonAppController& tile, void*) -> std::int32_t {
    stateOnTheFirstTile = tile.GetUILoopState();
    // The logon dialog's second tick comes while the tile shows.
    tile.SetUILoopState(kGeometrySettled);
    throw zandrel::LogonException::AccessDenied();
  });
  pages.Script("VistaLogon", zandrel::kPageExit);
  controller.VistaLogon();
  EXPECT_EQ(stateOnTheFirstTile, 1);
  EXPECT_EQ(controller.GetUILoopState(), kGeometrySettled);
  EXPECT_EQ(pages.Messages(), std::vector<std::string>{"Exception::LogonException::AccessDenied"});
}

}  // namespace
