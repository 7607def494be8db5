// The open dialogs of a thread: the newest is the next page's parent, a
// dialog removes its own entry whatever the order, and threads never see
// each other's dialogs.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "dialogs/OpenDialogStack.h"
#include "platform/mfc/Wnd.h"

namespace logonuitest {
namespace {

namespace open_dialogs = zandrel::open_dialogs;

// An entry lasts as long as its object: the inner scope ends the second one, which makes the first
// dialog the newest again, and with no entry left the answer is null.
TEST(OpenDialogStackTest, TheNewestDialogIsTheNextParent) {
  EXPECT_EQ(open_dialogs::Newest(), nullptr);
  CWnd first, second;
  {
    const open_dialogs::Entry firstEntry(&first);
    EXPECT_EQ(open_dialogs::Newest(), &first);
    {
      const open_dialogs::Entry secondEntry(&second);
      EXPECT_EQ(open_dialogs::Newest(), &second);
    }
    EXPECT_EQ(open_dialogs::Newest(), &first);
  }
  EXPECT_EQ(open_dialogs::Newest(), nullptr);
}

// The optionals let each entry end at a chosen moment instead of in reverse order of creation.
// Removing the middle one must not disturb the third, and removing the third must lead to the
// first, not to the entry already gone.
TEST(OpenDialogStackTest, DialogsRemovedOutOfOrderLeaveTheRestInPlace) {
  CWnd first, second, third;
  std::optional<open_dialogs::Entry> entries[3];
  entries[0].emplace(&first);
  entries[1].emplace(&second);
  entries[2].emplace(&third);
  entries[1].reset();
  EXPECT_EQ(open_dialogs::Newest(), &third);
  entries[2].reset();
  EXPECT_EQ(open_dialogs::Newest(), &first);
  entries[0].reset();
  EXPECT_EQ(open_dialogs::Newest(), nullptr);
}

TEST(OpenDialogStackTest, EachThreadSeesOnlyItsOwnDialogs) {
  CWnd here, there;
  const open_dialogs::Entry hereEntry(&here);
  // Starts as a non-null pointer, so the null expected later can only have been written by the
  // other thread. Both results are read after join.
  CWnd* seenThereFirst = &here;
  CWnd* seenThereAfterPush = nullptr;
  std::thread other([&] {
    seenThereFirst = open_dialogs::Newest();
    const open_dialogs::Entry thereEntry(&there);
    seenThereAfterPush = open_dialogs::Newest();
  });
  other.join();
  EXPECT_EQ(seenThereFirst, nullptr);
  EXPECT_EQ(seenThereAfterPush, &there);
  EXPECT_EQ(open_dialogs::Newest(), &here);
}

}  // namespace
}  // namespace logonuitest
