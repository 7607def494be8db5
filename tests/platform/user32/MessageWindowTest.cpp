// Windows that take posted messages: the queue of the thread that made them,
// filters, handles that name nothing, and the queue's limit.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/WinError.h"
#include "platform/WinUser.h"

namespace {

// A window of the test's thread, destroyed with the test.
class MessageWindowTest : public ::testing::Test {
 protected:
  ~MessageWindowTest() override {
    for (HWND window : {first_, second_}) DestroyWindow(window);
  }

  // The numbers of the messages the thread takes for the window, in order.
  static std::vector<UINT> TakeAll(HWND window, UINT first = 0, UINT last = 0) {
    std::vector<UINT> taken;
    MSG message{};
    while (PeekMessageW(&message, window, first, last, PM_REMOVE)) taken.push_back(message.message);
    return taken;
  }

  HWND first_ = platform::CreateMessageWindow();
  HWND second_ = platform::CreateMessageWindow();
};

TEST_F(MessageWindowTest, PostedMessagesWaitInOrderWithTheirValues) {
  ASSERT_NE(first_, nullptr);
  ASSERT_NE(first_, second_);
  EXPECT_TRUE(PostMessageW(first_, WM_APP + 1, 7, -9));
  EXPECT_TRUE(PostMessageW(second_, WM_APP + 2, 0, 0));
  EXPECT_TRUE(PostMessageW(first_, WM_APP + 3, 0, 0));

  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.hwnd, first_);
  EXPECT_EQ(message.message, WM_APP + 1);
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_EQ(message.lParam, -9);
  // Left in the queue: the next look finds it again.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_APP + 1);

  EXPECT_EQ(TakeAll(first_, WM_APP + 2, WM_APP + 3), std::vector<UINT>{WM_APP + 3});
  EXPECT_EQ(TakeAll(second_), std::vector<UINT>{WM_APP + 2});
  EXPECT_EQ(TakeAll(nullptr), std::vector<UINT>{WM_APP + 1});
}

TEST_F(MessageWindowTest, ADestroyedWindowTakesItsMessagesAndHandleWithIt) {
  EXPECT_TRUE(PostMessageW(first_, WM_APP, 0, 0));
  EXPECT_TRUE(IsWindow(first_));
  ASSERT_TRUE(DestroyWindow(first_));
  EXPECT_FALSE(IsWindow(first_));
  EXPECT_TRUE(TakeAll(nullptr).empty());

  MSG message{};
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(PostMessageW(first_, WM_APP, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(PeekMessageW(&message, first_, 0, 0, PM_REMOVE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(DestroyWindow(first_));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // A new window never takes the old handle.
  const HWND next = platform::CreateMessageWindow();
  EXPECT_NE(next, first_);
  DestroyWindow(next);
}

TEST_F(MessageWindowTest, MessagesFromAnotherThreadWaitForTheWindowsThread) {
  BOOL posted = FALSE;
  BOOL seenThere = TRUE;
  BOOL destroyedThere = TRUE;
  DWORD destroyError = ERROR_SUCCESS;
  std::thread other([&] {
    posted = PostMessageW(first_, WM_APP + 5, 1, 2);
    MSG message{};
    seenThere = PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
    destroyedThere = DestroyWindow(first_);
    destroyError = GetLastError();
  });
  other.join();
  EXPECT_TRUE(posted);
  EXPECT_FALSE(seenThere);
  EXPECT_FALSE(destroyedThere);
  EXPECT_EQ(destroyError, ERROR_ACCESS_DENIED);
  EXPECT_EQ(TakeAll(first_), std::vector<UINT>{WM_APP + 5});
}

TEST_F(MessageWindowTest, AThreadThatNeverReadsHoldsTenThousandMessagesAtMost) {
  for (int i = 0; i < 10'000; ++i) ASSERT_TRUE(PostMessageW(first_, WM_APP, 0, 0)) << i;
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(PostMessageW(second_, WM_APP, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
  // Reading makes room again.
  EXPECT_EQ(TakeAll(first_, WM_APP, WM_APP).size(), 10'000u);
  EXPECT_TRUE(PostMessageW(second_, WM_APP, 0, 0));
}

}  // namespace
