// What the module's controller shares with the XP logon dialog and the wrap
// window: the record, the thread control and the XP user name, which
// reaches msgina's dialog as a posted message.
#include <gtest/gtest.h>

#include <vector>

#include "credentialprovider/GlimraClientAppController.h"
#include "fakepages/FakePageFactory.h"

namespace {

using zandrel::XPWrapRecord;

using ModuleController = zandrel::GlimraClientAppController<fakepages::FakePageFactory>;

// The messages waiting for the window, taken out.
std::vector<MSG> TakeMessages(HWND window) {
  std::vector<MSG> taken;
  MSG message{};
  while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) taken.push_back(message);
  return taken;
}

bool IsZero(const RECT& rect) {
  return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

class XPWrapTest : public ::testing::Test {
 protected:
  ~XPWrapTest() override {
    for (HWND window : {dialog_, wrap_}) DestroyWindow(window);
  }

  // The wrap thread's part: msgina's dialog found and measured.
  void DialogOpened() {
    controller_.UpdateXPWrapRecord([this](XPWrapRecord& record) {
      record.msginaDialog = dialog_;
      record.msginaDialogRect = RECT{10, 20, 410, 320};
      record.userNameRect = RECT{100, 120, 300, 140};
      record.wrapWindow = wrap_;
    });
  }

  HWND dialog_ = platform::CreateMessageWindow();
  HWND wrap_ = platform::CreateMessageWindow();
  ModuleController controller_;
};

TEST_F(XPWrapTest, ABuiltControllerHoldsNothingOfTheDialogsOrThreads) {
  const XPWrapRecord record = controller_.GetXPWrapRecord();
  EXPECT_EQ(record.msginaDialog, nullptr);
  EXPECT_EQ(record.wrapWindow, nullptr);
  EXPECT_TRUE(IsZero(record.msginaDialogRect));
  EXPECT_TRUE(IsZero(record.userNameRect));
  EXPECT_FALSE(controller_.HoldsUIThread());
  EXPECT_FALSE(controller_.HoldsXPWrapThread());
  EXPECT_EQ(controller_.GetXPUserName(), L"");
  EXPECT_EQ(controller_.GetUILoopState(), 0);
}

TEST_F(XPWrapTest, TheRecordKeepsWhatTheWrapThreadWrote) {
  DialogOpened();
  const XPWrapRecord record = controller_.GetXPWrapRecord();
  EXPECT_EQ(record.msginaDialog, dialog_);
  EXPECT_EQ(record.wrapWindow, wrap_);
  EXPECT_EQ(record.msginaDialogRect.right, 410);
  EXPECT_EQ(record.userNameRect.top, 120);
}

TEST_F(XPWrapTest, TheUserNameIsKeptAndMsginasDialogToldOfItOnly) {
  zandrel::LogonAppController& base = controller_;
  // No dialog yet: the name waits for it.
  base.SetXPUserName(L"ann");
  EXPECT_EQ(controller_.GetXPUserName(), L"ann");
  EXPECT_TRUE(TakeMessages(nullptr).empty());

  DialogOpened();
  base.SetXPUserName(L"bob");
  base.SetXPUserName(L"carol");
  EXPECT_EQ(controller_.GetXPUserName(), L"carol");
  EXPECT_TRUE(TakeMessages(wrap_).empty());
  const std::vector<MSG> told = TakeMessages(dialog_);
  ASSERT_EQ(told.size(), 2u);
  for (const MSG& message : told) {
    EXPECT_EQ(message.message, 0x840Bu);
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_EQ(message.lParam, 0);
  }
}

TEST_F(XPWrapTest, ADialogThatHasClosedStillLetsTheNameBeKept) {
  DialogOpened();
  ASSERT_TRUE(DestroyWindow(dialog_));
  EXPECT_NO_THROW(controller_.SetXPUserName(L"ann"));
  EXPECT_EQ(controller_.GetXPUserName(), L"ann");
}

}  // namespace
