/*
 * Checks that named objects, access lists and handles work across a process boundary, with the
 * helper program as the other process. A child reports on standard output and, where the test must
 * act midway, waits for a line on standard input. That exchange orders the steps: the test reads
 * the report before it touches the child's object, and sends a cue only when its own part is done.
 * No step relies on sleeping.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/kernel/KernelTest.h"
#include "platform/ObjectNamespace.h"
#include "platform/ProcessToken.h"
#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "platform/WinProcess.h"
#include "platform/WinSynch.h"
#include "support/ChildProcess.h"

namespace {

using testsupport::ChildProcess;

class CrossProcessTest : public KernelTest {};

// How the child that owns the mutex ends.
enum class Ending { kReturn, kExit, kKilled };

class AbandonedMutexTest : public CrossProcessTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(AbandonedMutexTest, AMutexHeldByAChildThatEndsIsAbandonedToTheNextWaiter) {
  const Ending ending = GetParam();
  // The killed case also passes "return", which has no effect there: the child acts on the
  // argument only after a cue, and that case sends none.
  ChildProcess child(ChildProgram(),
                     {"hold-mutex", "Local\\held", ending == Ending::kExit ? "exit" : "return"});
  ASSERT_EQ(child.ReadLine(), "ready");
  HANDLE mutex = Keep(OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\held"));
  ASSERT_NE(mutex, nullptr);
  // Proves the child still owns the mutex, so the abandonment seen below can only come from its
  // ending.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);

  if (ending == Ending::kKilled) {
    child.Kill();
  } else {
    child.WriteLine("end");
  }
  // The child ends at its own pace, hence the long timeout. An abandoned wait still grants
  // ownership, which is why the release after it succeeds.
  EXPECT_EQ(WaitForSingleObject(mutex, 60'000), WAIT_ABANDONED_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  // Abandonment is reported once; after a proper release the mutex is acquired normally again.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  ReleaseMutex(mutex);
  child.Wait();
}

INSTANTIATE_TEST_SUITE_P(Endings, AbandonedMutexTest,
                         ::testing::Values(Ending::kReturn, Ending::kExit, Ending::kKilled));

TEST_F(CrossProcessTest, AProcessWhoseTokenLacksTheSidCannotOpenTheEvent) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      L"D:(A;;0x1f0003;;;S-1-5-21-1-2-3-1001)", SDDL_REVISION_1, &descriptor, nullptr));
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
  ASSERT_NE(Keep(CreateEventW(&attributes, FALSE, FALSE, L"Local\\for-1001")), nullptr);
  // Freed before either child opens the event, so the checks below cannot depend on the caller's
  // copy of the descriptor.
  LocalFree(descriptor);

  ChildProcess admitted(ChildProgram(), {"open-event", "Local\\for-1001"},
                        {{platform::kTokenVariable, "user=S-1-5-21-1-2-3-1001;group=WD"}});
  EXPECT_EQ(admitted.ReadLine(), "ok");
  // This token differs from the admitted one only in its last number, 1002 for 1001. Both carry
  // the group WD, which the list does not name, so the user SID alone decides. Error 5 is
  // ERROR_ACCESS_DENIED.
  ChildProcess refused(ChildProgram(), {"open-event", "Local\\for-1001"},
                       {{platform::kTokenVariable, "user=S-1-5-21-1-2-3-1002;group=WD"}});
  EXPECT_EQ(refused.ReadLine(), "error 5");
}

TEST_F(CrossProcessTest, AHandleDuplicatedOutOfAnotherProcessRefersToTheSameObject) {
  ChildProcess child(ChildProgram(), {"publish-event"});
  std::istringstream published(child.ReadLine());
  DWORD pid = 0;
  std::uintptr_t value = 0;
  ASSERT_TRUE(published >> pid >> value);
  // The number means something only in the child's handle table, so here it serves just as the
  // source argument of DuplicateHandle.
  HANDLE childEvent = reinterpret_cast<HANDLE>(value);

  HANDLE process = Keep(OpenProcess(PROCESS_DUP_HANDLE, FALSE, pid));
  ASSERT_NE(process, nullptr);
  HANDLE duplicate = nullptr;
  ASSERT_TRUE(DuplicateHandle(process, childEvent, GetCurrentProcess(), &duplicate, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  Keep(duplicate);
  ASSERT_TRUE(SetEvent(duplicate));
  // The child's event is manual-reset, so the signal set here lasts until the child looks at it
  // with a zero timeout.
  child.WriteLine("check");
  EXPECT_EQ(child.ReadLine(), "signalled");

  // What the other process does not hold, or its handle does not allow.
  HANDLE other = nullptr;
  EXPECT_FALSE(DuplicateHandle(process, reinterpret_cast<HANDLE>(value + 4000), GetCurrentProcess(),
                               &other, 0, FALSE, DUPLICATE_SAME_ACCESS));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // Closing the source inside another process is refused outright, though the same duplication
  // without that flag succeeded above.
  EXPECT_FALSE(DuplicateHandle(process, childEvent, GetCurrentProcess(), &other, 0, FALSE,
                               DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  HANDLE queryOnly = Keep(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid));
  EXPECT_FALSE(DuplicateHandle(queryOnly, childEvent, GetCurrentProcess(), &other, 0, FALSE,
                               DUPLICATE_SAME_ACCESS));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(child.Wait(), 0);
  // Must follow the wait for the child: its pid then names no process, even though this test still
  // holds an earlier handle to it.
  EXPECT_EQ(OpenProcess(PROCESS_DUP_HANDLE, FALSE, pid), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(CrossProcessTest, CyclesOfTwoProcessesOnSharedNamesLeaveTheNamespaceEmpty) {
  // Both children get the same prefix and take the cycle number modulo 4, so they collide on
  // cycle-0 to cycle-3, each visited 250 times by each child.
  ChildProcess first(ChildProgram(), {"cycles", "Local\\cycle-", "1000"});
  ChildProcess second(ChildProgram(), {"cycles", "Local\\cycle-", "1000"});
  EXPECT_EQ(first.ReadLine(), "done");
  EXPECT_EQ(second.ReadLine(), "done");
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);

  // Checked only after both children have ended, when no reference of theirs should be left,
  // neither as a counted object nor as a page file.
  EXPECT_EQ(platform::LiveObjectCount(), 0u);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root_.Path() + "/objects")) {
    files += entry.path().filename().string().starts_with("section-") ? 1 : 0;
  }
  EXPECT_EQ(files, 0);
}

}  // namespace
