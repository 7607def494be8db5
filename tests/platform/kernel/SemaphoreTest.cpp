/*
 * Checks semaphores by moving a small known count and comparing return values, the last error and
 * the reported previous count. A wait with a time-out of 0 serves as a probe, but it also takes a
 * count when it succeeds, so the order of waits and releases within a test decides what each later
 * line expects. The last test reaches one object through two handles with the same name.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/kernel/KernelTest.h"
#include "platform/WinError.h"
#include "platform/WinSynch.h"

namespace {

class SemaphoreTest : public KernelTest {};

TEST_F(SemaphoreTest, CountsAndMaximumAreChecked) {
  struct Case {
    LONG initial;
    LONG maximum;
  } const refused[] = {{0, 0}, {-1, 3}, {4, 3}, {0, -2}};
  // A maximum has to be above 0, and the initial count has to lie from 0 to the maximum, so {4, 3}
  // fails by one.
  for (const Case& c : refused) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateSemaphoreW(nullptr, c.initial, c.maximum, nullptr), nullptr)
        << c.initial << "/" << c.maximum;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }

  HANDLE semaphore = Keep(CreateSemaphoreW(nullptr, 1, 3, nullptr));
  ASSERT_NE(semaphore, nullptr);
  // No release can report -1, so finding it unchanged later shows that refused releases write no
  // previous count.
  LONG previous = -1;
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, &previous));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // 1 + 3 would be 4, above the maximum of 3. The release is refused whole, not cut down to the 2
  // that fit.
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 3, &previous));
  EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
  EXPECT_EQ(previous, -1);
  ASSERT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
  EXPECT_EQ(previous, 1);
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);

  HANDLE event = Keep(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  EXPECT_FALSE(ReleaseSemaphore(event, 1, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(SemaphoreTest, EachWaitTakesOneCount) {
  HANDLE semaphore = Keep(CreateSemaphoreW(nullptr, 2, 5, nullptr));
  ASSERT_NE(semaphore, nullptr);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
  LONG previous = -1;
  ASSERT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(previous, 0);

  // Waiting for all takes one count of each object together.
  HANDLE event = Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  const HANDLE both[] = {semaphore, event};
  // The count is 1 but the event is unset. This failed wait must leave that count alone, or the
  // next one could not succeed.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
}

TEST_F(SemaphoreTest, AReleaseOnAnotherThreadEndsAWait) {
  HANDLE semaphore = Keep(CreateSemaphoreW(nullptr, 0, 1, nullptr));
  ASSERT_NE(semaphore, nullptr);
  std::thread releaser([semaphore] { ReleaseSemaphore(semaphore, 1, nullptr); });
  EXPECT_EQ(WaitForSingleObject(semaphore, INFINITE), WAIT_OBJECT_0);
  releaser.join();
}

TEST_F(SemaphoreTest, ANamedSemaphoreIsSharedAndKeepsItsCount) {
  HANDLE first = Keep(CreateSemaphoreW(nullptr, 1, 2, L"Local\\slots"));
  ASSERT_NE(first, nullptr);
  // The initial count 0 and maximum 9 are ignored because the name exists: the count is still 1,
  // and taking it through one handle empties the other.
  HANDLE second = Keep(CreateSemaphoreW(nullptr, 0, 9, L"Local\\slots"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT);
  EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, L"Local\\slots"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
