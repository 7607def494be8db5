/*
 * Checks that named events and shared memory made by a child process can be opened and used by the
 * parent. The two sides take turns over text lines: the child says when its objects exist, and the
 * parent tells it when to signal and when to end.
 */
#include <gtest/gtest.h>

#include <string>

#include "unmanaged/WrapperTest.h"
#include "platform/WinFileMapping.h"
#include "support/ChildProcess.h"
#include "unmanaged/kernel/WinEvent.h"
#include "unmanaged/kernel/WinMultySync.h"
#include "unmanaged/kernel/WinSharedMemory.h"

namespace {

using namespace zandrel;

class CrossProcessWrappersTest : public WrapperTest {};

TEST_F(CrossProcessWrappersTest, TheParentReadsWhatTheChildWroteAndWaitsForItsSignal) {
  testsupport::ChildProcess child(KERNEL_CHILD_PROGRAM,
                                  {"share-text", "Local\\written", "Local\\text", "hello, parent"});
  // The objects are opened as existing ones, so the child must have made them first.
  ASSERT_EQ(child.ReadLine(), "ready");

  // The name has no prefix here; the wrapper adds the "Local\" that the child spells out.
  const WinEvent written(L"written", objectflags::kOpenExisting);
  const WinSharedMemory text(L"text", 0, objectflags::kOpenExisting);
  const WinSharedMemoryMap view(text, FILE_MAP_READ, 0, 0);
  EXPECT_STREQ(static_cast<const char*>(view.GetBaseAddress()), "hello, parent");

  const WinEvent other(L"", objectflags::kCreate);
  WinMultySync events({other, written});
  EXPECT_FALSE(events.WaitForAny(0));
  child.WriteLine("signal");
  EXPECT_TRUE(events.WaitForAny(60'000));
  // The child's event is second in the set, hence index 1.
  EXPECT_EQ(events.SignaledIndex(), 1u);
  child.WriteLine("end");
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
