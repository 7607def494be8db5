/*
 * Exercises events, mutexes, critical sections, their names and the waits on them, partly on one
 * thread and partly with helper threads. Most checks probe an object with a wait of no duration,
 * and such a probe changes auto-reset events and mutexes, so the statements of a test depend on
 * their order. Mutex and critical section ownership belongs to a thread, which is why other
 * threads are started to see an object as a non-owner does. The time-out tests switch the platform
 * clock and measure with that same clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/KernelTest.h"
#include "platform/Clock.h"
#include "platform/ObjectNamespace.h"
#include "platform/WinError.h"
#include "platform/WinFileMapping.h"
#include "platform/WinSynch.h"

namespace {

using std::chrono::milliseconds;

// Waits are measured on the platform's monotonic clock, which the tests can scale or make virtual.
// Host time would not match their time-outs.
milliseconds PlatformNow() {
  return std::chrono::duration_cast<milliseconds>(platform::ReadClock().monotonic);
}

// This is a real wait: success resets an auto-reset event and takes a mutex. A failed wait also
// gives false, so a false result alone does not prove that the handle was good.
bool IsSignalled(HANDLE handle) { return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; }

class SyncTest : public KernelTest {};

TEST_F(SyncTest, CreatingAnExistingEventOpensTheSameObject) {
  HANDLE first = Keep(CreateEventW(nullptr, TRUE, FALSE, L"Local\\ready"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  // Without a prefix a name is the session's, as with "Local\".
  HANDLE second = Keep(CreateEventW(nullptr, FALSE, TRUE, L"ready"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_NE(second, first);

  EXPECT_FALSE(IsSignalled(second));  // the existing object keeps its state
  ASSERT_TRUE(SetEvent(first));
  EXPECT_TRUE(IsSignalled(second));
  EXPECT_TRUE(IsSignalled(second));  // manual reset, as first created
}

TEST_F(SyncTest, NamesTellScopesAndCaseAndEmptyNamesMakeUnnamedObjects) {
  HANDLE local = Keep(CreateEventW(nullptr, TRUE, TRUE, L"Local\\name"));
  HANDLE global = Keep(CreateEventW(nullptr, TRUE, FALSE, L"Global\\name"));
  HANDLE upper = Keep(CreateEventW(nullptr, TRUE, FALSE, L"NAME"));
  ASSERT_NE(local, nullptr);
  ASSERT_NE(global, nullptr);
  ASSERT_NE(upper, nullptr);
  // No ERROR_ALREADY_EXISTS after the last creation means that "NAME" did not open the session's
  // "name". The differing initial states below confirm that the objects are separate.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_FALSE(IsSignalled(global));
  EXPECT_FALSE(IsSignalled(upper));

  // An empty name and a null one could be taken for one shared name. One event starts set and the
  // other unset, so sharing would show in the probes.
  HANDLE first = Keep(CreateEventW(nullptr, TRUE, TRUE, L""));
  HANDLE second = Keep(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_TRUE(IsSignalled(first));
  EXPECT_FALSE(IsSignalled(second));
}

struct NameErrorCase {
  std::wstring name;
  DWORD error;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second test base
// class beside the one SyncTest already has.
class NameErrorTest : public SyncTest, public ::testing::WithParamInterface<NameErrorCase> {};

TEST_P(NameErrorTest, IsReportedByCreateAndOpen) {
  const NameErrorCase& c = GetParam();
  EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, c.name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), c.error);
  EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, c.name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), c.error);
}

// The cases are a prefix with an unknown path, a prefix with nothing after it, a name longer than
// MAX_PATH, and a high surrogate without its partner. Creating and opening have to agree on the
// error for each.
INSTANTIATE_TEST_SUITE_P(Names, NameErrorTest,
                         ::testing::Values(NameErrorCase{L"Session\\1\\x", ERROR_PATH_NOT_FOUND},
                                           NameErrorCase{L"Global\\", ERROR_INVALID_NAME},
                                           NameErrorCase{std::wstring(MAX_PATH + 1, L'n'),
                                                         ERROR_FILENAME_EXCED_RANGE},
                                           NameErrorCase{L"Local\\\xD800", ERROR_INVALID_NAME}));

TEST_F(SyncTest, ANameHoldsOneKindOfObject) {
  // The event has to stay open during the checks, because a name is free again once its last
  // handle closes.
  ASSERT_NE(Keep(CreateEventW(nullptr, FALSE, FALSE, L"taken")), nullptr);
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, L"taken"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, L"taken"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, L"taken"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // A name nobody holds gives a different error from a name held by another kind of object, and
  // opening without a name is a bad argument.
  EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, L"missing"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(SyncTest, AnObjectGoesWithItsLastHandle) {
  // Both handles are closed by the test itself. One live object remains after the first close,
  // which shows that the two handles share it and that either one keeps the name.
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, L"brief");
  HANDLE again = OpenEventW(SYNCHRONIZE, FALSE, L"brief");
  ASSERT_TRUE(CloseHandle(event));
  EXPECT_EQ(platform::LiveObjectCount(), 1u);
  ASSERT_TRUE(CloseHandle(again));
  EXPECT_EQ(platform::LiveObjectCount(), 0u);
  EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, L"brief"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // The handle was closed above, so a second close finds nothing to release.
  EXPECT_FALSE(CloseHandle(again));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(SyncTest, AFullNamespaceRefusesNewObjectsUntilOneGoes) {
  // The loop below creates unnamed events until creation returns null, so the vector holds just
  // the handles that were really made.
  std::vector<HANDLE> events;
  while (HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr)) events.push_back(event);
  EXPECT_EQ(GetLastError(), ERROR_NO_SYSTEM_RESOURCES);
  EXPECT_EQ(platform::LiveObjectCount(), 1024u);
  ASSERT_TRUE(CloseHandle(events.back()));
  // A mutex takes the place of the closed event, so the limit of 1024 counts objects of different
  // kinds together.
  events.back() = Keep(CreateMutexW(nullptr, FALSE, nullptr));
  EXPECT_NE(events.back(), nullptr);
  // The mutex went through Keep, so it leaves the list before the loop closes the handles that did
  // not.
  events.pop_back();
  for (HANDLE event : events) CloseHandle(event);
}

TEST_F(SyncTest, HandlesAreSmallMultiplesOfFour) {
  HANDLE event = Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  const auto value = reinterpret_cast<std::uintptr_t>(event);
  EXPECT_EQ(value % 4, 0u);
  // A value below 2^32 survives being stored in 32 bits and widened again.
  EXPECT_LT(value, std::uintptr_t{1} << 32);
}

TEST_F(SyncTest, AnAutoResetEventReleasesOneWaitAndAManualOneAll) {
  HANDLE automatic = Keep(CreateEventW(nullptr, FALSE, TRUE, nullptr));
  // The event starts set. This probe succeeds and resets it, so the same probe fails right after.
  EXPECT_TRUE(IsSignalled(automatic));
  EXPECT_FALSE(IsSignalled(automatic));

  HANDLE manual = Keep(CreateEventW(nullptr, TRUE, TRUE, nullptr));
  EXPECT_TRUE(IsSignalled(manual));
  EXPECT_TRUE(IsSignalled(manual));
  ASSERT_TRUE(ResetEvent(manual));
  EXPECT_FALSE(IsSignalled(manual));
}

TEST_F(SyncTest, EventRightsFollowTheHandle) {
  Keep(CreateEventW(nullptr, FALSE, FALSE, L"rights"));
  // Both handles open the same auto-reset event, each with one right. The rights are checked per
  // handle, so what one is refused the other may do.
  HANDLE waitOnly = Keep(OpenEventW(SYNCHRONIZE, FALSE, L"rights"));
  HANDLE setOnly = Keep(OpenEventW(EVENT_MODIFY_STATE, FALSE, L"rights"));
  EXPECT_FALSE(SetEvent(waitOnly));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(SetEvent(setOnly));
  EXPECT_EQ(WaitForSingleObject(setOnly, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // The refused wait through the other handle must not have consumed the signal, or this probe
  // would find the event unset.
  EXPECT_TRUE(IsSignalled(waitOnly));
}

TEST_F(SyncTest, WaitingForAnyTakesTheLowestSignalledIndex) {
  HANDLE events[3] = {Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
                      Keep(CreateEventW(nullptr, FALSE, TRUE, nullptr)),
                      Keep(CreateEventW(nullptr, FALSE, TRUE, nullptr))};
  // Events 1 and 2 are set. The first wait takes and resets only index 1, the second then finds
  // index 2, and the third finds nothing left.
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
}

TEST_F(SyncTest, WaitingForAllTakesAllTogetherOrNone) {
  HANDLE mutex = Keep(CreateMutexW(nullptr, FALSE, nullptr));
  HANDLE objects[2] = {Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr)), mutex};
  // The thread owns the mutex once when its wait for both times out. Had that wait added a second
  // ownership, the single ReleaseMutex would leave the mutex owned when the thread ends, and the
  // next wait would report it abandoned.
  std::thread([&] {
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, objects, TRUE, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetEvent(objects[0]));
    ASSERT_TRUE(ReleaseMutex(mutex));
  }).join();
  // The other thread ended without owning the mutex: nothing is abandoned.
  EXPECT_EQ(WaitForMultipleObjects(2, objects, TRUE, 0), WAIT_OBJECT_0);
  // Success took both objects, so the auto-reset event is unset again and the mutex needs a
  // release.
  EXPECT_FALSE(IsSignalled(objects[0]));
  EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST_F(SyncTest, WaitsRefuseBadHandleSets) {
  HANDLE event = Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  HANDLE mapping =
      Keep(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr));
  // The same handle twice is refused when waiting for all but accepted when waiting for any, where
  // it merely times out on the unset event.
  HANDLE twice[2] = {event, event};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The array is one longer than allowed and holds only null handles. The expected parameter
  // error, not a handle error, shows that the number is judged before the handles.
  HANDLE many[MAXIMUM_WAIT_OBJECTS + 1] = {};
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, many, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The mapping is open and valid, but it is not an object that can be waited for.
  EXPECT_EQ(WaitForSingleObject(mapping, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x7FFC), 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(SyncTest, AWaitEndsWhenAnotherThreadSetsTheEvent) {
  HANDLE event = Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  // The setter may run before or after the wait begins. An auto-reset event stays set until a wait
  // takes it, so the signal is not lost either way.
  std::thread setter([&] { SetEvent(event); });
  EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
  setter.join();
}

TEST_F(SyncTest, TimeOutsRunOnTheScaledClock) {
  platform::UseScaledClock(1000);
  HANDLE events[2] = {Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
                      Keep(CreateEventW(nullptr, TRUE, FALSE, nullptr))};
  // The start is not renewed between the waits, so the second bound is the sum 10,000 + 20,000 =
  // 30,000 ms.
  const milliseconds start = PlatformNow();
  EXPECT_EQ(WaitForSingleObject(events[0], 10'000), WAIT_TIMEOUT);
  EXPECT_GE(PlatformNow() - start, milliseconds(10'000));
  EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 20'000), WAIT_TIMEOUT);
  EXPECT_GE(PlatformNow() - start, milliseconds(30'000));
}

TEST_F(SyncTest, OnTheVirtualClockATimeOutPassesAtOnce) {
  platform::UseVirtualClock();
  HANDLE event = Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  const milliseconds start = PlatformNow();
  EXPECT_EQ(WaitForSingleObject(event, 3000), WAIT_TIMEOUT);
  // The virtual clock allows an exact comparison: the timed-out wait moves it by 3000 ms. The
  // later wait finds the event set and adds nothing, so the difference is still 3000.
  EXPECT_EQ(PlatformNow() - start, milliseconds(3000));
  ASSERT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 3000), WAIT_OBJECT_0);
  EXPECT_EQ(PlatformNow() - start, milliseconds(3000));
}

TEST_F(SyncTest, AMutexIsRecursiveAndReleasedOnlyByItsOwner) {
  HANDLE mutex = Keep(CreateMutexW(nullptr, TRUE, L"owned"));
  ASSERT_NE(mutex, nullptr);
  // Creation already gave this thread ownership, so this wait makes it two. Two releases succeed
  // below and the third is refused.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  std::thread([&] {
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  }).join();
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

  // Opening an existing mutex does not take it, whatever the creator asks.
  HANDLE again = Keep(CreateMutexW(nullptr, TRUE, L"owned"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Both handles name one mutex, now owned by nobody. The refusal proves that asking for initial
  // ownership had no effect on the existing object.
  EXPECT_FALSE(ReleaseMutex(again));
}

TEST_F(SyncTest, AMutexWhoseOwningThreadEndsIsReportedAbandonedOnce) {
  HANDLE mutex = Keep(CreateMutexW(nullptr, FALSE, nullptr));
  HANDLE event = Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  // The thread ends while it owns the mutex, and the join makes sure that this has happened before
  // the wait below.
  std::thread([&] { ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); }).join();

  HANDLE objects[2] = {event, mutex};
  // The mutex has index 1, hence the + 1. An abandoned mutex is still handed to the waiter, so it
  // must be released, and after that a wait reports plain success.
  EXPECT_EQ(WaitForMultipleObjects(2, objects, FALSE, INFINITE), WAIT_ABANDONED_0 + 1);
  ASSERT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  ASSERT_TRUE(ReleaseMutex(mutex));
}

TEST_F(SyncTest, AWaiterLearnsOfAnOwnerThatEndsWhileItWaits) {
  HANDLE mutex = Keep(CreateMutexW(nullptr, FALSE, nullptr));
  HANDLE owned = Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  HANDLE end = Keep(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  std::thread owner([&] {
    WaitForSingleObject(mutex, 0);
    SetEvent(owned);
    WaitForSingleObject(end, INFINITE);
  });
  // Waiting for this event ensures that the owner has the mutex before the waiter starts.
  // Otherwise the waiter could take it first and get WAIT_OBJECT_0.
  ASSERT_EQ(WaitForSingleObject(owned, INFINITE), WAIT_OBJECT_0);
  std::thread waiter([&] { EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_ABANDONED_0); });
  SetEvent(end);
  owner.join();
  waiter.join();
}

TEST_F(SyncTest, ACriticalSectionIsRecursive) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  LeaveCriticalSection(&section);
  // The probe needs another thread, because the owner could simply enter again. The section was
  // entered twice and left once, so it is still held. After the second leave the same probe
  // succeeds.
  std::thread([&] { EXPECT_FALSE(TryEnterCriticalSection(&section)); }).join();
  LeaveCriticalSection(&section);
  std::thread([&] {
    ASSERT_TRUE(TryEnterCriticalSection(&section));
    LeaveCriticalSection(&section);
  }).join();
  DeleteCriticalSection(&section);
}

}  // namespace
