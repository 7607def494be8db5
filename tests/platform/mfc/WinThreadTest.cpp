// User-interface threads: idle processing, the end on WM_QUIT and the
// object that deletes itself.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/Clock.h"
#include "platform/WinHandle.h"
#include "platform/WinProcess.h"
#include "platform/WinSynch.h"
#include "platform/mfc/WinThread.h"

namespace {

constexpr UINT kWork = WM_APP + 1;
constexpr WPARAM kQuit = 1;

// What the thread did, for the test thread to read once it has ended.
struct Journal {
  std::mutex mutex;
  std::vector<LONG> idleCounts;
  HANDLE restedEvent = nullptr;  // set each time OnIdle answers FALSE
  std::atomic<bool> deleted{false};
};
Journal* journal = nullptr;

class IdleThread : public CWinThread {
  DECLARE_DYNCREATE(IdleThread)

 public:
  ~IdleThread() override { journal->deleted = true; }
  BOOL InitInstance() override { return TRUE; }

  BOOL OnIdle(LONG count) override {
    CWinThread::OnIdle(count);
    const bool more = count < 2;
    {
      std::lock_guard lock(journal->mutex);
      journal->idleCounts.push_back(count);
    }
    if (!more) SetEvent(journal->restedEvent);
    return more;
  }

  BOOL PreTranslateMessage(MSG* message) override {
    if (message->message == kWork && message->wParam == kQuit) PostQuitMessage(0);
    return message->message == kWork;
  }
};

IMPLEMENT_DYNCREATE(IdleThread, CWinThread)

class WinThreadTest : public ::testing::Test {
 protected:
  WinThreadTest() {
    // The thread waits for real messages; waits here only end early.
    platform::UseRealClock();
    journal_.restedEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    journal = &journal_;
  }
  ~WinThreadTest() override {
    CloseHandle(journal_.restedEvent);
    journal = nullptr;
  }

  Journal journal_;
};

TEST_F(WinThreadTest, OnIdleCountsUpUntilFalseAndTheThreadEndsOnQuitAndDeletesItself) {
  CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(IdleThread), 0, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(thread->m_bAutoDelete);
  // The object's own handle goes with the object: wait on a copy.
  HANDLE ended = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &ended,
                              0, FALSE, DUPLICATE_SAME_ACCESS));
  const DWORD threadId = thread->m_nThreadID;
  thread->ResumeThread();

  ASSERT_EQ(WaitForSingleObject(journal_.restedEvent, 10000), WAIT_OBJECT_0);
  // A message that is not an idle one starts the count again.
  ASSERT_TRUE(PostThreadMessageW(threadId, kWork, 0, 0));
  ASSERT_EQ(WaitForSingleObject(journal_.restedEvent, 10000), WAIT_OBJECT_0);
  ASSERT_TRUE(PostThreadMessageW(threadId, kWork, kQuit, 0));
  ASSERT_EQ(WaitForSingleObject(ended, 10000), WAIT_OBJECT_0);

  DWORD exitCode = 99;
  EXPECT_TRUE(GetExitCodeThread(ended, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(journal_.deleted);
  std::lock_guard lock(journal_.mutex);
  const std::vector<LONG> expected{0, 1, 2, 0, 1, 2};
  EXPECT_EQ(std::vector<LONG>(journal_.idleCounts.begin(), journal_.idleCounts.begin() + 6),
            expected);
  CloseHandle(ended);
}

TEST_F(WinThreadTest, AClassWithoutAFactoryMakesNoThread) {
  EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CWinThread)), nullptr);
}

}  // namespace
