// The open dialogs of a thread: the newest is the next page's parent, a
// dialog removes its own entry whatever the order, and threads never see
// each other's dialogs.
#include <gtest/gtest.h>

#include <thread>

#include "dialogs/OpenDialogStack.h"
#include "platform/mfc/Wnd.h"

namespace logonuitest {
namespace {

namespace open_dialogs = zandrel::open_dialogs;

TEST(OpenDialogStackTest, TheNewestDialogIsTheNextParent) {
  EXPECT_EQ(open_dialogs::Newest(), nullptr);
  CWnd first, second;
  open_dialogs::Push(&first);
  EXPECT_EQ(open_dialogs::Newest(), &first);
  open_dialogs::Push(&second);
  EXPECT_EQ(open_dialogs::Newest(), &second);
  open_dialogs::Remove(&second);
  EXPECT_EQ(open_dialogs::Newest(), &first);
  open_dialogs::Remove(&first);
  EXPECT_EQ(open_dialogs::Newest(), nullptr);
}

TEST(OpenDialogStackTest, DialogsRemovedOutOfOrderLeaveTheRestInPlace) {
  CWnd first, second, third;
  for (CWnd* dialog : {&first, &second, &third}) open_dialogs::Push(dialog);
  open_dialogs::Remove(&second);
  EXPECT_EQ(open_dialogs::Newest(), &third);
  open_dialogs::Remove(&third);
  EXPECT_EQ(open_dialogs::Newest(), &first);
  open_dialogs::Remove(&first);
  EXPECT_EQ(open_dialogs::Newest(), nullptr);
}

TEST(OpenDialogStackTest, EachThreadSeesOnlyItsOwnDialogs) {
  CWnd here, there;
  open_dialogs::Push(&here);
  CWnd* seenThereFirst = &here;
  CWnd* seenThereAfterPush = nullptr;
  std::thread other([&] {
    seenThereFirst = open_dialogs::Newest();
    open_dialogs::Push(&there);
    seenThereAfterPush = open_dialogs::Newest();
    open_dialogs::Remove(&there);
  });
  other.join();
  EXPECT_EQ(seenThereFirst, nullptr);
  EXPECT_EQ(seenThereAfterPush, &there);
  EXPECT_EQ(open_dialogs::Newest(), &here);
  open_dialogs::Remove(&here);
}

}  // namespace
}  // namespace logonuitest
