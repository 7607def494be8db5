#include <atomic>

#include "platform/user32/UserTest.h"
#include "platform/WinError.h"
#include "platform/WinHandle.h"
#include "platform/WinSynch.h"
#include "platform/WinThreads.h"

namespace {

LRESULT CALLBACK QuitOnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  if (message == WM_APP) return static_cast<LRESULT>(wParam + static_cast<WPARAM>(lParam));
  return DefWindowProcW(window, message, wParam, lParam);
}

// A thread message that ends the loop below with kLoopEnded.
constexpr UINT kEndLoop = WM_APP + 1;
constexpr DWORD kLoopEnded = 99;

// A thread with one window and a message loop; it hands out its window and
// returns WM_QUIT's code.
struct LoopThread {
  const wchar_t* windowClass;
  std::atomic<HWND> window{nullptr};

  static DWORD Run(LPVOID parameter) {
    auto* self = static_cast<LoopThread*>(parameter);
    self->window = CreateWindowExW(0, self->windowClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (message.hwnd == nullptr && message.message == kEndLoop) return kLoopEnded;
      DispatchMessageW(&message);
    }
    return static_cast<DWORD>(message.wParam);
  }
};

class ThreadWindowTest : public UserTest {
 protected:
  HANDLE Start(LoopThread& loop) {
    const HANDLE thread = CreateThread(nullptr, 0, LoopThread::Run, &loop, 0, nullptr);
    while (loop.window == nullptr) Sleep(0);
    return thread;
  }
};

TEST_F(ThreadWindowTest, SendsAndPostsCrossThreadsAndWMQuitEndsTheLoopWithZero) {
  LoopThread loop{ClassWith(QuitOnDestroy)};
  const HANDLE thread = Start(loop);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(SendMessageW(loop.window, WM_APP, 2, 3), 5);
  // Only the window's own thread may destroy it; a posted WM_CLOSE asks it to.
  EXPECT_FALSE(DestroyWindow(loop.window));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(PostMessageW(loop.window, WM_CLOSE, 0, 0));
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 1;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(platform::WaitForThreadEnd(thread, INFINITE), WAIT_OBJECT_0);

  SetLastError(0);
  EXPECT_FALSE(PostMessageW(loop.window, WM_APP, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(SendMessageW(loop.window, WM_APP, 2, 3), 0);
  CloseHandle(thread);
}

TEST_F(ThreadWindowTest, AWMQuitPostedToTheThreadEndsItsLoopWithTheMessagesCode) {
  LoopThread loop{ClassWith(DefWindowProcW)};
  const HANDLE thread = Start(loop);
  ASSERT_NE(thread, nullptr);
  const DWORD threadId = GetWindowThreadProcessId(loop.window, nullptr);
  ASSERT_TRUE(PostThreadMessageW(threadId, WM_QUIT, 9, 0));
  // Behind the quit, for a loop that took WM_QUIT for a message of its own;
  // a loop that ended on it has no queue left to take it.
  PostThreadMessageW(threadId, kEndLoop, 0, 0);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 9u);
  CloseHandle(thread);
}

TEST_F(ThreadWindowTest, ATerminatedThreadReportsOneAnswersNothingAndLosesItsWindows) {
  LoopThread loop{ClassWith(DefWindowProcW)};
  const HANDLE thread = Start(loop);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 500), WAIT_TIMEOUT);
  ASSERT_TRUE(TerminateThread(thread, 1));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 1u);
  // A send to a thread that no longer answers returns at once.
  EXPECT_EQ(SendMessageW(loop.window, WM_APP, 2, 3), 0);
  ASSERT_EQ(platform::WaitForThreadEnd(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_FALSE(IsWindow(loop.window));
  CloseHandle(thread);
}

TEST_F(ThreadWindowTest, HandlesThatNameNoWindowFailWith1400) {
  const HWND stale = reinterpret_cast<HWND>(0x4242);
  RECT rect{};
  MSG message{};
  const auto expectStale = [](bool failed) {
    EXPECT_TRUE(failed);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    SetLastError(0);
  };
  expectStale(!PostMessageW(stale, WM_APP, 0, 0));
  expectStale(SendMessageW(stale, WM_APP, 0, 0) == 0);
  expectStale(!GetWindowRect(stale, &rect));
  expectStale(!SetWindowPos(stale, nullptr, 0, 0, 1, 1, 0));
  expectStale(!DestroyWindow(stale));
  expectStale(!SetWindowTextW(stale, L"x"));
  expectStale(GetMessageW(&message, stale, 0, 0) == -1);
  expectStale(!InvalidateRect(stale, nullptr, TRUE));
  expectStale(GetParent(stale) == nullptr);
}

}  // namespace
