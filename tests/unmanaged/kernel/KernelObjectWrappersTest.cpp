/*
 * Checks the wrappers for events, mutexes, critical sections, shared memory and wait sets. Named
 * objects go through one factory, WinKernelObject::Create, which adds a namespace to the name,
 * calls the virtual CreateObject or OpenObject of the wrapper, and retries with pauses before it
 * throws. RecordingEvent overrides those two calls to show what the factory asked for. Tests that
 * run into pauses or timeouts switch the platform to a virtual or scaled clock and measure time on
 * that same clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "unmanaged/WrapperTest.h"
#include "platform/WinError.h"
#include "platform/WinFileMapping.h"
#include "platform/WinSynch.h"
#include "unmanaged/kernel/WinCriticalSection.h"
#include "unmanaged/kernel/WinEvent.h"
#include "unmanaged/kernel/WinMultySync.h"
#include "unmanaged/kernel/WinMutex.h"
#include "unmanaged/kernel/WinSharedMemory.h"

namespace {

using namespace zandrel;
using std::chrono::milliseconds;

// Reads the platform's clock, not the system's, so that pauses made on a virtual or scaled clock
// show up in the difference of two readings.
milliseconds PlatformNow() {
  return std::chrono::duration_cast<milliseconds>(platform::ReadClock().monotonic);
}

// An event that records the calls the factory makes, as "create <name>" or
// "open <name>", before making them.
class RecordingEvent : public WinEvent {
 public:
  std::vector<std::wstring> calls;

 protected:
  HANDLE CreateObject(DWORD flags, const wchar_t* name, SECURITY_ATTRIBUTES* attributes) override {
    calls.push_back(L"create " + Name(name));
    return WinEvent::CreateObject(flags, name, attributes);
  }
  HANDLE OpenObject(DWORD flags, const wchar_t* name) override {
    calls.push_back(L"open " + Name(name));
    return WinEvent::OpenObject(flags, name);
  }

 private:
  // An unnamed object arrives as a null pointer, from which a std::wstring must not be built.
  static std::wstring Name(const wchar_t* name) { return name != nullptr ? name : L"(unnamed)"; }
};

class KernelObjectWrappersTest : public WrapperTest {};

// Comparing the cases shows the flags: 0x01 creates, 0x04 opens, and 0x08 turns the prefix from
// Local into Global. Thus 0x0C opens "Global\ready", and without a name no prefix is added.
TEST_F(KernelObjectWrappersTest, NamesGetTheirNamespaceAndAnEmptyNameStaysUnnamed) {
  struct Case {
    DWORD flags;
    const wchar_t* name;
    std::wstring call;
  };
  // Each object lives on, so that the last one finds the global one.
  std::vector<RecordingEvent> events;
  for (const Case& c :
       {Case{0x09, nullptr, L"create (unnamed)"}, Case{0x01, L"ready", L"create Local\\ready"},
        Case{0x09, L"ready", L"create Global\\ready"},
        Case{0x0C, L"ready", L"open Global\\ready"}}) {
    // The reference is good only for this round, because the next emplace_back may move the
    // elements to new storage.
    RecordingEvent& event = events.emplace_back();
    WinKernelObject::Create(WinSecurityAttributes(), event, c.flags, c.name);
    EXPECT_FALSE(event.IsEmpty());
    EXPECT_EQ(event.calls, std::vector<std::wstring>{c.call});
  }
  // The constructors pass an empty name as none.
  WinEvent first(L"", 0x09);
  WinEvent second(L"", 0x09);
  // If the empty name had been given a prefix, both wrappers would share one event and this signal
  // would end the wait on the second.
  first.Set();
  EXPECT_FALSE(second.Wait(0));
}

TEST_F(KernelObjectWrappersTest, CreatingAnExistingObjectOpensItWithoutAnOpenCall) {
  WinEvent existing(L"existing", objectflags::kCreate | objectflags::kEventManualReset);
  RecordingEvent event;
  WinKernelObject::Create(WinSecurityAttributes(), event, objectflags::kCreate, L"existing");
  EXPECT_EQ(event.calls, std::vector<std::wstring>{L"create Local\\existing"});
  // The signal set through one wrapper reaches the other, so both refer to the same event.
  existing.Set();
  EXPECT_TRUE(event.Wait(0));
}

// One way for the factory to fail: the flags passed, the error code and function name expected in
// the exception, and the calls made over all attempts.
struct FailureCase {
  DWORD flags;
  DWORD error;
  const char* reportedName;
  std::vector<std::wstring> calls;
};

class FactoryFailureTest : public KernelObjectWrappersTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FactoryFailureTest, ThreeAttemptsAHundredMillisecondsApartThenAThrow) {
  const FailureCase& c = GetParam();
  // A mutex holds the name, so that an event can be neither made nor opened.
  const WinHandle taken(CreateMutexW(nullptr, FALSE, L"Local\\taken"));
  ASSERT_FALSE(taken.IsEmpty());
  // On the virtual clock the elapsed time can be compared exactly.
  platform::UseVirtualClock();
  const milliseconds start = PlatformNow();
  RecordingEvent event;
  // A name that nothing holds makes the open fail as not found; the name held by the mutex makes
  // the create fail as an invalid handle.
  const wchar_t* name = c.error == ERROR_FILE_NOT_FOUND ? L"missing" : L"taken";
  ExpectWinApiFailure(
      [&] { WinKernelObject::Create(WinSecurityAttributes(), event, c.flags, name); }, c.error,
      c.reportedName);
  // Three attempts give 300 ms, so a pause follows the last failure as well as the first two.
  EXPECT_EQ(PlatformNow() - start, milliseconds(300));
  // With the create flag an attempt is a create followed by an open, which makes six calls in
  // three attempts; with the open flag alone there are three.
  EXPECT_EQ(event.calls, c.calls);
  EXPECT_TRUE(event.IsEmpty());
  EXPECT_EQ(TraceEntries(), 2u);  // the throw site and the factory's catch-all
}

INSTANTIATE_TEST_SUITE_P(
    Flags, FactoryFailureTest,
    ::testing::Values(
        FailureCase{objectflags::kOpenExisting,
                    ERROR_FILE_NOT_FOUND,
                    "OpenSynchronizationObject",
                    {L"open Local\\missing", L"open Local\\missing", L"open Local\\missing"}},
        // With the create flag the create's error is remembered.
        FailureCase{objectflags::kCreate,
                    ERROR_INVALID_HANDLE,
                    "CreateSynchronizationObject",
                    {L"create Local\\taken", L"open Local\\taken", L"create Local\\taken",
                     L"open Local\\taken", L"create Local\\taken", L"open Local\\taken"}}));

TEST_F(KernelObjectWrappersTest, RetriesSleepOnTheScaledClock) {
  platform::UseScaledClock(1000);
  const milliseconds start = PlatformNow();
  EXPECT_THROW(WinEvent(L"missing", objectflags::kOpenExisting), WinAPIException);
  // The scaled clock keeps running beside the pauses, so only a lower bound can be checked.
  EXPECT_GE(PlatformNow() - start, milliseconds(300));
}

TEST_F(KernelObjectWrappersTest, AnObjectThatAppearsBetweenAttemptsIsOpened) {
  class AppearingEvent : public RecordingEvent {
   protected:
    HANDLE OpenObject(DWORD flags, const wchar_t* name) override {
      HANDLE handle = RecordingEvent::OpenObject(flags, name);
      // The base call has just recorded the first attempt, so this holds once. The event is made
      // after that attempt has failed and is kept in a member, as it would vanish with its last
      // handle before the second attempt.
      if (handle == nullptr && calls.size() == 1)
        created_ = WinEvent(L"late", objectflags::kCreate);
      return handle;
    }

   private:
    WinEvent created_;
  };
  platform::UseVirtualClock();
  const milliseconds start = PlatformNow();
  AppearingEvent event;
  WinKernelObject::Create(WinSecurityAttributes(), event, objectflags::kOpenExisting, L"late");
  // One failed attempt costs one pause of 100 ms, and the second attempt succeeds.
  EXPECT_EQ(PlatformNow() - start, milliseconds(100));
  EXPECT_EQ(event.calls.size(), 2u);
}

TEST_F(KernelObjectWrappersTest, EventsSetResetAndWait) {
  WinEvent automatic(L"", objectflags::kCreate);
  // The copy refers to the same event, so setting it ends a wait on the original. The event resets
  // itself when that wait succeeds, and the next wait fails.
  WinEvent copy = automatic;
  copy.Set();
  EXPECT_TRUE(automatic.Wait(0));
  EXPECT_FALSE(automatic.Wait(0));

  WinEvent manual(
      L"", objectflags::kCreate | objectflags::kEventManualReset | objectflags::kEventSignalled);
  // A manual-reset event stays signalled through any number of waits, until Reset is called.
  EXPECT_TRUE(manual.Wait(0));
  EXPECT_TRUE(manual.Wait(0));
  manual.Reset();
  platform::UseScaledClock(1000);
  const milliseconds start = PlatformNow();
  EXPECT_FALSE(manual.Wait(10'000));
  EXPECT_GE(PlatformNow() - start, milliseconds(10'000));
}

TEST_F(KernelObjectWrappersTest, EventOperationsOnNoEventThrowFromTheirSiteOnly) {
  WinEvent none;
  ExpectWinApiFailure([&] { none.Set(); }, ERROR_INVALID_HANDLE, "SetEvent");
  ExpectWinApiFailure([&] { none.Reset(); }, ERROR_INVALID_HANDLE, "ResetEvent");
  ExpectWinApiFailure([&] { none.Wait(0); }, ERROR_INVALID_HANDLE, "WaitForSingleObject");
  // One entry for each of the three throws. These operations have no catch-all of their own,
  // whereas a failure in the factory leaves two entries.
  EXPECT_EQ(TraceEntries(), 3u);
}

TEST_F(KernelObjectWrappersTest, TheMutexOfTheServiceIsOpenedGloballyAndLocked) {
  // Made without an owner, so the wrapper can take it at once. The wrapper gets the bare name and
  // must find it under "Global\".
  HANDLE service = CreateMutexW(nullptr, FALSE, L"Global\\service-mutex");
  ASSERT_NE(service, nullptr);
  WinMutex mutex(L"service-mutex");
  {
    ScopedLock lock(mutex);
    // The check needs another thread: a mutex lets its owner in again, so a wait on this one would
    // succeed although the mutex is locked.
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(service, 0), WAIT_TIMEOUT); }).join();
  }
  std::thread([&] {
    EXPECT_EQ(WaitForSingleObject(service, 0), WAIT_OBJECT_0);
    // Ends owning the mutex.
  }).join();
  mutex.Lock();  // abandoned, and locked all the same
  mutex.Unlock();
  CloseHandle(service);

  // Opening by an empty name also goes through the retries, and the virtual clock spares the real
  // pauses.
  platform::UseVirtualClock();
  ExpectWinApiFailure([] { WinMutex(L""); }, ERROR_INVALID_PARAMETER, "OpenSynchronizationObject");
}

// Two threads add to a plain int, each through its own copy of the wrapper. The total of 20,000 is
// assured only if both copies lock the same section, and the inner lock would block its own thread
// if the section were not recursive.
TEST_F(KernelObjectWrappersTest, ACriticalSectionIsRecursiveAndSharedByItsCopies) {
  WinCriticalSection section;
  WinCriticalSection copy = section;
  int counter = 0;
  auto count = [&](WinLockObject& lock) {
    for (int i = 0; i < 10'000; ++i) {
      ScopedLock outer(lock);
      ScopedLock inner(lock);
      ++counter;
    }
  };
  std::thread other([&] { count(copy); });
  count(section);
  other.join();
  EXPECT_EQ(counter, 20'000);
}

struct MemoryFlagsCase {
  DWORD flags;
  DWORD protection;
  DWORD access;
};

class MemoryFlagsTest : public ::testing::TestWithParam<MemoryFlagsCase> {};

// Both functions are static and work on the flags alone, so no memory object is made.
TEST_P(MemoryFlagsTest, ChooseProtectionAndAccess) {
  const MemoryFlagsCase& c = GetParam();
  EXPECT_EQ(WinSharedMemory::CreateProtection(c.flags), c.protection);
  EXPECT_EQ(WinSharedMemory::OpenAccess(c.flags), c.access);
}

// Bit 0x40 gives read and write, and without it both results are read-only. Bit 0x10 adds
// SEC_COMMIT and 0x20 adds SEC_RESERVE, as in 0x21. In 0x71 all three are set, and commit wins
// over reserve.
INSTANTIATE_TEST_SUITE_P(
    Flags, MemoryFlagsTest,
    ::testing::Values(MemoryFlagsCase{1, PAGE_READONLY, FILE_MAP_READ},
                      MemoryFlagsCase{12, PAGE_READONLY, FILE_MAP_READ},
                      MemoryFlagsCase{65, PAGE_READWRITE, FILE_MAP_READ | FILE_MAP_WRITE},
                      MemoryFlagsCase{73, PAGE_READWRITE, FILE_MAP_READ | FILE_MAP_WRITE},
                      MemoryFlagsCase{76, PAGE_READWRITE, FILE_MAP_READ | FILE_MAP_WRITE},
                      MemoryFlagsCase{0x11, PAGE_READONLY | SEC_COMMIT, FILE_MAP_READ},
                      MemoryFlagsCase{0x21, PAGE_READONLY | SEC_RESERVE, FILE_MAP_READ},
                      MemoryFlagsCase{0x71, PAGE_READWRITE | SEC_COMMIT,
                                      FILE_MAP_READ | FILE_MAP_WRITE}));

TEST_F(KernelObjectWrappersTest, SharedMemoryIsWrittenThroughOneViewAndReadThroughAnother) {
  WinSharedMemoryMap view;
  {
    // 73 is 0x49: create, global, read and write. The 12 used below is 0x0C: open, global, read
    // only. That is why a writing view of the opened memory is denied.
    WinSharedMemory created(L"exchange", 4096, 73);
    EXPECT_EQ(created.MaximumSizeLow(), 4096u);
    const WinSharedMemoryMap writer(created, FILE_MAP_READ | FILE_MAP_WRITE, 0, 4096);
    std::strcpy(static_cast<char*>(writer.GetBaseAddress()), "request");

    const WinSharedMemory opened(L"exchange", 0, 12);
    ExpectWinApiFailure([&] { WinSharedMemoryMap(opened, FILE_MAP_WRITE, 0, 4096); },
                        ERROR_ACCESS_DENIED, "MapViewOfFile");
    // A failed mapping leaves only its throw site; no catch-all adds a second entry.
    EXPECT_EQ(TraceEntries(), 1u);
    view = WinSharedMemoryMap(opened, FILE_MAP_READ, 0, 0);
  }
  // The view keeps its memory open after the memory objects are gone.
  EXPECT_STREQ(static_cast<const char*>(view.GetBaseAddress()), "request");
  // Opening by name still succeeds as well, although both memory objects of the inner block are
  // destroyed.
  EXPECT_NO_THROW(WinSharedMemory(L"exchange", 0, 12));
}

TEST_F(KernelObjectWrappersTest, AWaitSetReportsTheObjectThatEndedTheWait) {
  WinEvent first(L"", objectflags::kCreate);
  WinEvent second(L"", objectflags::kCreate | objectflags::kEventManualReset);
  WinMultySync set({first, second});
  // Until a wait has succeeded there is no index to report.
  EXPECT_EQ(set.SignaledIndex(), WinMultySync::kNoIndex);

  second.Set();
  EXPECT_TRUE(set.WaitForAny(0));
  EXPECT_EQ(set.SignaledIndex(), 1u);
  // The second event is manual-reset and still signalled, so now both are; the wait reports the
  // lower index, 0. It also resets the first event, so after the Reset below nothing is signalled.
  first.Set();
  EXPECT_TRUE(set.WaitForAny(0));
  EXPECT_EQ(set.SignaledIndex(), 0u);
  second.Reset();
  platform::UseScaledClock(1000);
  EXPECT_FALSE(set.WaitForAny(40'000));
  // A timeout replaces the index of the earlier wait, so an old result cannot be taken for a new
  // one.
  EXPECT_EQ(set.SignaledIndex(), WinMultySync::kNoIndex);
}

TEST_F(KernelObjectWrappersTest, AnAbandonedMutexInAWaitSetThrows) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  // The thread takes the mutex and ends without releasing it, which leaves it abandoned.
  // WinMutex::Lock accepts that state, but the wait set throws.
  std::thread([&] { WaitForSingleObject(mutex, 0); }).join();
  WinMultySync set({WinHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr)), WinHandle(mutex)});
  EXPECT_THROW(set.WaitForAny(0), WinAPIException);
  EXPECT_EQ(TraceEntries(), 1u);

  WinMultySync empty;
  // A set without handles is refused by the wait itself as an invalid parameter; it does not count
  // as a timeout.
  ExpectWinApiFailure([&] { empty.WaitForAny(0); }, ERROR_INVALID_PARAMETER,
                      "WaitForMultipleObjects");
}

}  // namespace
