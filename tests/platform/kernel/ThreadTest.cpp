/*
 * Starts threads and follows them through suspension, normal end and TerminateThread, checking
 * wait results, exit codes and last errors. Termination here marks a thread and signals its handle
 * at once, while the start routine goes on until it returns by itself. For that reason the tests
 * use an ordinary wait to see the signal and platform::WaitForThreadEnd to know that the routine
 * is done.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/kernel/KernelTest.h"
#include "platform/WinError.h"
#include "platform/WinProcess.h"
#include "platform/WinSynch.h"
#include "platform/WinThreads.h"

namespace {

class ThreadTest : public KernelTest {};

// The number travels inside the pointer value and comes back as the exit code, so no memory has to
// outlive the caller.
DWORD ReturnParameter(LPVOID parameter) {
  return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(parameter));
}

// Runs until TerminateThread marks it, as a loop that checks its stop would.
DWORD LoopUntilTerminated(LPVOID started) {
  // The flag tells the test that the routine is running, so termination meets a live loop and not
  // a thread that has yet to start.
  static_cast<std::atomic<bool>*>(started)->store(true);
  while (!platform::IsCurrentThreadTerminated()) Sleep(0);
  return 0;
}

TEST_F(ThreadTest, ASuspendedThreadRunsOnlyOnceResumed) {
  std::atomic<bool> ran{false};
  DWORD id = 0;
  HANDLE thread = Keep(CreateThread(
      nullptr, 0,
      [](LPVOID flag) -> DWORD {
        static_cast<std::atomic<bool>*>(flag)->store(true);
        return 7;
      },
      &ran, CREATE_SUSPENDED, &id));
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // The flag is still false only because the thread is suspended. Without CREATE_SUSPENDED this
  // check would be a race.
  EXPECT_FALSE(ran);

  // The result is the suspend count before the call: 1 for the suspended thread, and 0 below once
  // it has been resumed and has ended.
  EXPECT_EQ(ResumeThread(thread), 1u);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(ran);
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(ResumeThread(thread), 0u);
}

TEST_F(ThreadTest, ADuplicatedHandleNamesTheSameThread) {
  HANDLE thread =
      Keep(CreateThread(nullptr, 0, ReturnParameter, reinterpret_cast<LPVOID>(42), 0, nullptr));
  ASSERT_NE(thread, nullptr);
  HANDLE copy = nullptr;
  // With DUPLICATE_SAME_ACCESS the requested access of 0 is ignored and the copy gets the rights
  // of the source.
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  Keep(copy);
  ASSERT_EQ(WaitForSingleObject(copy, INFINITE), WAIT_OBJECT_0);
  ASSERT_EQ(platform::WaitForThreadEnd(copy, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(copy, &code));
  EXPECT_EQ(code, 42u);
}

TEST_F(ThreadTest, TerminateSignalsAtOnceAndTheThreadStillEndsByItself) {
  std::atomic<bool> started{false};
  HANDLE thread = Keep(CreateThread(nullptr, 0, LoopUntilTerminated, &started, 0, nullptr));
  ASSERT_NE(thread, nullptr);
  while (!started) Sleep(0);
  // The switch comes after the thread has started. The 5000 ms below then pass on the virtual
  // clock, and the time-out shows that the loop is still running.
  platform::UseVirtualClock();
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_TIMEOUT);

  ASSERT_TRUE(TerminateThread(thread, 1));
  // The handle is signalled although the loop may not have noticed the mark yet. Only
  // WaitForThreadEnd below shows that the routine has returned its 0.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 1u);
  ASSERT_EQ(platform::WaitForThreadEnd(thread, INFINITE), WAIT_OBJECT_0);
  // What the start routine returned does not replace the recorded code.
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 1u);
  SetLastError(0);
  EXPECT_FALSE(TerminateThread(thread, 1));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// A thread that blocks in one of the platform's waits until TerminateThread
// marks it, then finds its next wait and sleep ending at once too.
struct Blocked {
  // A plain function pointer accepts only lambdas without captures, so whatever a case needs comes
  // through the argument or static storage.
  DWORD (*block)(HANDLE neverSet);
  HANDLE neverSet = nullptr;
  DWORD result = 0;
  DWORD error = 0;
  DWORD nextWait = 0;
  std::atomic<bool> started{false};
};

DWORD BlockUntilTerminated(LPVOID parameter) {
  auto& blocked = *static_cast<Blocked*>(parameter);
  // This says that the routine was entered, not that it is blocked. Termination may arrive before
  // or during the wait, and the result has to be the same.
  blocked.started = true;
  blocked.result = blocked.block(blocked.neverSet);
  // The error is saved at once, before the following sleep and wait can replace it.
  blocked.error = GetLastError();
  // An endless sleep returns only because the thread is marked, so reaching the next line is
  // itself part of the check.
  Sleep(INFINITE);
  blocked.nextWait = WaitForSingleObject(blocked.neverSet, INFINITE);
  return 0;
}

TEST_F(ThreadTest, TerminateEndsTheThreadsWaitsAndSleepsAtOnce) {
  HANDLE neverSet = Keep(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  HANDLE alsoNeverSet = Keep(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_NE(neverSet, nullptr);
  ASSERT_NE(alsoNeverSet, nullptr);
  // The "wait for all" case cannot capture local handles, so it reads them from this static array.
  static HANDLE pair[2];
  pair[0] = neverSet;
  pair[1] = alsoNeverSet;
  const struct {
    const char* name;
    DWORD (*block)(HANDLE);
    DWORD result;
    DWORD error;
  } cases[] = {
      {"single wait", [](HANDLE h) { return WaitForSingleObject(h, INFINITE); }, WAIT_FAILED,
       ERROR_OPERATION_ABORTED},
      {"wait for all", [](HANDLE) { return WaitForMultipleObjects(2, pair, TRUE, INFINITE); },
       WAIT_FAILED, ERROR_OPERATION_ABORTED},
      {"wait with a long time-out",
       [](HANDLE h) { return WaitForSingleObject(h, 24 * 60 * 60 * 1000); }, WAIT_FAILED,
       ERROR_OPERATION_ABORTED},
      {"endless sleep",
       [](HANDLE) -> DWORD {
         // Sleep returns no result. Clearing the last error first lets the case show that an
         // interrupted sleep leaves it at 0.
         SetLastError(0);
         Sleep(INFINITE);
         return 0;
       },
       0, 0},
      {"long sleep",
       [](HANDLE) -> DWORD {
         SetLastError(0);
         // This is 86,400,000 ms, far beyond the 60,000 ms guard, so the test passes only if
         // termination cuts the sleep short.
         Sleep(24 * 60 * 60 * 1000);
         return 0;
       },
       0, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // The thread writes its results here until it ends, so they are read only after
    // WaitForThreadEnd has succeeded.
    Blocked blocked;
    blocked.block = test.block;
    blocked.neverSet = neverSet;
    HANDLE thread = Keep(CreateThread(nullptr, 0, BlockUntilTerminated, &blocked, 0, nullptr));
    ASSERT_NE(thread, nullptr);
    while (!blocked.started) Sleep(0);
    ASSERT_TRUE(TerminateThread(thread, 1));
    // A host-time guard only: the thread ends at once, or the fault shows.
    ASSERT_EQ(platform::WaitForThreadEnd(thread, 60'000), WAIT_OBJECT_0);
    EXPECT_EQ(blocked.result, test.result);
    EXPECT_EQ(blocked.error, test.error);
    EXPECT_EQ(blocked.nextWait, WAIT_FAILED);
  }
}

TEST_F(ThreadTest, HandlesOfOtherObjectsAndBadArgumentsAreRefused) {
  HANDLE event = Keep(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  DWORD code = 0;
  SetLastError(0);
  EXPECT_FALSE(GetExitCodeThread(event, &code));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // Failure is -1 as a DWORD, because 0 is a valid earlier suspend count.
  EXPECT_EQ(ResumeThread(nullptr), static_cast<DWORD>(-1));
  EXPECT_EQ(platform::WaitForThreadEnd(event, 0), WAIT_FAILED);
  SetLastError(0);
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The start routine is valid this time, so the refusal comes from the creation flags 0x10.
  EXPECT_EQ(CreateThread(nullptr, 0, ReturnParameter, nullptr, 0x10, nullptr), nullptr);
}

}  // namespace
