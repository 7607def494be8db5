// The XP wrap thread and its start: the start holds its caller until the
// wrap window names itself, at most 20 polls of 300 ms; the window is made
// anew whenever its modal run ends without a stop; an exception ends the
// thread with the wrap thread's own records and stop flag. The window here
// is a stand-in whose modal run lasts until the test ends it, so platform
// time moves only by the start's polls.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "controller/ServiceTest.h"
#include "credentialprovider/GlimraClientAppController.h"
#include "credentialprovider/control/ThreadWindows.h"
#include "fakepages/FakePageFactory.h"
#include "platform/Clock.h"
#include "platform/WinProcess.h"
#include "platform/WinSynch.h"
#include "platform/WinThreads.h"
#include "platform/WinTime.h"
#include "platform/mfc/Dialog.h"
#include "support/LogRecordCapture.h"

namespace {

// What the stand-in wrap windows do and saw, for the one test that runs.
struct WrapScript {
  std::atomic<int> runs{0};
  // Whether every run found no window named in the record as it began.
  std::atomic<bool> recordClearAtEachRun{true};
  std::atomic<bool> throws{false};
  // Set by the test to end the current run; each set ends one run.
  HANDLE endRun = CreateEventW(nullptr, FALSE, FALSE, nullptr);
};
WrapScript* script = nullptr;

class HeldWrapWindow : public CDialog {
 public:
  explicit HeldWrapWindow(zandrel::LogonAppController* controller) : controller_(controller) {}

  INT_PTR DoModal() override {
    ++script->runs;
    if (controller_->GetXPWrapRecord().wrapWindow != nullptr) script->recordClearAtEachRun = false;
    if (script->throws) throw std::runtime_error("wrap window failed");
    // No time-out: the virtual clock moves only by the start's polls.
    WaitForSingleObject(script->endRun, INFINITE);
    return 0;
  }

 private:
  zandrel::LogonAppController* controller_;
};

struct HeldWrapFactory : fakepages::FakePageFactory {
  static std::unique_ptr<CDialog> CreateXPLogonWrap(zandrel::LogonAppController* controller) {
    return std::make_unique<HeldWrapWindow>(controller);
  }
};

class XPWrapThreadTest : public ServiceTest {
 protected:
  XPWrapThreadTest() {
    script = &script_;
    platform::UseVirtualClock();
    platform::SetIdleClockAdvance(false);
  }
  ~XPWrapThreadTest() override {
    controller_.StopXPWrapThread();
    SetEvent(script_.endRun);
    EndedThreadCode();
    platform::SetIdleClockAdvance(true);
    CloseHandle(script_.endRun);
    script = nullptr;
  }

  // Waits, in host time, for the held thread to end by itself, and lets it
  // go; its exit code.
  DWORD EndedThreadCode() {
    HANDLE thread = controller_.XPWrapThreadHandle();
    if (thread == nullptr) return STILL_ACTIVE;
    EXPECT_EQ(platform::WaitForThreadEnd(thread, 10000), WAIT_OBJECT_0);
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    controller_.WaitXPWrapThread();
    return code;
  }

  WrapScript script_;
  zandrel::GlimraClientAppController<HeldWrapFactory> controller_;
};

TEST_F(XPWrapThreadTest, AStartWithoutAWrapWindowReturnsAfterTwentyPollsOrAtAStop) {
  struct Case {
    bool uiStopAsked;
    ULONGLONG heldForMs;
    int windowRuns;
  };
  // A UI stop ends the poll at once, and the thread makes no window.
  for (const Case& c : {Case{false, 6000, 1}, Case{true, 300, 0}}) {
    script_.runs = 0;
    if (c.uiStopAsked) controller_.RequestStop();
    const ULONGLONG before = GetTickCount64();
    controller_.StartXPWrapThread();
    EXPECT_EQ(GetTickCount64() - before, c.heldForMs) << c.uiStopAsked;
    EXPECT_TRUE(controller_.HoldsXPWrapThread());
    // The polls take no host time; the thread may not have begun its run.
    EXPECT_TRUE(cptest::Eventually([&] { return script_.runs == c.windowRuns; }));

    controller_.StopXPWrapThread();
    SetEvent(script_.endRun);
    EXPECT_EQ(EndedThreadCode(), 0u);
    EXPECT_FALSE(controller_.HoldsXPWrapThread());
    EXPECT_EQ(script_.runs, c.windowRuns) << c.uiStopAsked;
    controller_.ClearStop();
  }
}

// The new window finds no window of the ended run in the record, but still
// msgina's dialog and its place, over which it lays itself at once.
TEST_F(XPWrapThreadTest, AWrapWindowWhoseRunEndsWithoutAStopIsMadeAgain) {
  controller_.StartXPWrapThread();
  ASSERT_TRUE(cptest::Eventually([&] { return script_.runs == 1; }));
  // A window of the ended run stays named until the next run begins.
  const HWND stale = platform::CreateMessageWindow();
  const HWND dialog = platform::CreateMessageWindow();
  constexpr RECT kDialogPlace{200, 150, 600, 350};
  constexpr RECT kField{300, 200, 500, 220};
  controller_.UpdateXPWrapRecord([&](zandrel::XPWrapRecord& record) {
    record.wrapWindow = stale;
    record.msginaDialog = dialog;
    record.msginaDialogRect = kDialogPlace;
    record.userNameRect = kField;
  });

  SetEvent(script_.endRun);
  ASSERT_TRUE(cptest::Eventually([&] { return script_.runs == 2; }));
  EXPECT_TRUE(script_.recordClearAtEachRun);
  const zandrel::XPWrapRecord record = controller_.GetXPWrapRecord();
  EXPECT_EQ(record.wrapWindow, nullptr);
  EXPECT_EQ(record.msginaDialog, dialog);
  const auto same = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  EXPECT_TRUE(same(record.msginaDialogRect, kDialogPlace));
  EXPECT_TRUE(same(record.userNameRect, kField));

  controller_.StopXPWrapThread();
  SetEvent(script_.endRun);
  EXPECT_EQ(EndedThreadCode(), 0u);
  EXPECT_EQ(script_.runs, 2);
  DestroyWindow(dialog);
  DestroyWindow(stale);
}

TEST_F(XPWrapThreadTest, AnExceptionEndsTheThreadWithItsRecordsAndTheWrapStop) {
  testsupport::LogRecordCapture log(root_.Path() + "/records.log");
  script_.throws = true;
  controller_.StartXPWrapThread();
  EXPECT_EQ(EndedThreadCode(), 0u);
  EXPECT_TRUE(controller_.IsStopOrWrapStopRequested());
  EXPECT_FALSE(controller_.IsStopRequested());
  EXPECT_EQ(script_.runs, 1);

  std::vector<std::string> threadRecords;
  for (const std::string& record : log.Records()) {
    if (record.find("[CGlimraXPLogonWrapThread::OnIdle]: ") != std::string::npos) {
      threadRecords.push_back(record);
    }
  }
  ASSERT_EQ(threadRecords.size(), 2u);
  EXPECT_NE(threadRecords[0].find("]: EXCEPTION CATCHED: \n"), std::string::npos);
  EXPECT_NE(threadRecords[0].find("wrap window failed"), std::string::npos);
  EXPECT_NE(threadRecords[1].find("]: Exit the thread"), std::string::npos);
}

}  // namespace
