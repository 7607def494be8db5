// Fiber-local slots: values per thread, cleaned up at each thread's end, by
// FlsFree for every thread, and by FreeLibrary for a module's own slots, so
// that no callback runs in a module once it is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinFiberStorage.h"
#include "platform/WinModule.h"
#include "support/ScopedPlatformRoot.h"

namespace {

// What the callbacks deleted, in order.
std::mutex deletedLock;
std::vector<int> deleted;

void RecordDeleted(int value) {
  const std::lock_guard held(deletedLock);
  deleted.push_back(value);
}

std::vector<int> Deleted() {
  const std::lock_guard held(deletedLock);
  return deleted;
}

void DeleteInt(LPVOID value) {
  RecordDeleted(*static_cast<int*>(value));
  delete static_cast<int*>(value);
}

class FiberStorageTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::lock_guard held(deletedLock);
    deleted.clear();
  }
  void TearDown() override {
    if (slot_ != FLS_OUT_OF_INDEXES) FlsFree(slot_);
  }

  DWORD slot_ = FlsAlloc(&DeleteInt);
};

// A thread that has set its value and waits until the test lets it end.
class HoldingThread {
 public:
  HoldingThread(DWORD slot, int value)
      : thread_([this, slot, value, end = end_.get_future()] {
          set_.set_value(FlsSetValue(slot, new int(value)));
          end.wait();
        }) {
    EXPECT_TRUE(set_.get_future().get());
  }
  ~HoldingThread() { End(); }

  void End() {
    if (!thread_.joinable()) return;
    end_.set_value();
    thread_.join();
  }

 private:
  std::promise<BOOL> set_;
  std::promise<void> end_;
  std::thread thread_;
};

TEST_F(FiberStorageTest, EachThreadHasItsOwnValueCleanedUpAtItsEnd) {
  ASSERT_NE(slot_, FLS_OUT_OF_INDEXES);
  int mine = 1;
  ASSERT_TRUE(FlsSetValue(slot_, &mine));
  HoldingThread other(slot_, 2);
  EXPECT_EQ(FlsGetValue(slot_), &mine);
  EXPECT_TRUE(Deleted().empty());
  other.End();
  EXPECT_EQ(Deleted(), std::vector<int>{2});
  EXPECT_EQ(FlsGetValue(slot_), &mine);
  ASSERT_TRUE(FlsSetValue(slot_, nullptr));
}

// A callback that makes its thread's object again each time, as code that
// logs while its per-thread objects go may do: each new one is cleaned up
// in the next pass, the last pass refuses the next, so that none is left
// without its callback, and after the thread's end none is taken.
DWORD againSlot = FLS_OUT_OF_INDEXES;
std::atomic<int> refusedGeneration{0};
std::atomic<DWORD> errorOfRefusal{0};
std::atomic<BOOL> setAfterTheEnd{TRUE};
std::atomic<DWORD> errorAfterTheEnd{0};

void DeleteSettingAgain(LPVOID value) {
  const int generation = *static_cast<int*>(value);
  delete static_cast<int*>(value);
  RecordDeleted(generation);
  auto next = std::make_unique<int>(generation + 1);
  if (FlsSetValue(againSlot, next.get())) {
    next.release();
  } else {
    refusedGeneration = *next;
    errorOfRefusal = GetLastError();
  }
}

struct TriesAfterTheEnd {
  ~TriesAfterTheEnd() {
    static int tooLate = 0;
    setAfterTheEnd = FlsSetValue(againSlot, &tooLate);
    errorAfterTheEnd = GetLastError();
  }
};

TEST_F(FiberStorageTest, ValuesSetWhileAThreadEndsAreCleanedUpUntilTheLastPassRefusesThem) {
  againSlot = FlsAlloc(&DeleteSettingAgain);
  ASSERT_NE(againSlot, FLS_OUT_OF_INDEXES);
  std::thread([] {
    // Made first, so destroyed after the thread's slots are done.
    thread_local TriesAfterTheEnd late;
    static_cast<void>(&late);
    FlsSetValue(againSlot, new int(1));
  }).join();
  EXPECT_EQ(Deleted(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(refusedGeneration, 5);
  EXPECT_EQ(errorOfRefusal, ERROR_INVALID_FUNCTION);
  EXPECT_FALSE(setAfterTheEnd);
  EXPECT_EQ(errorAfterTheEnd, ERROR_INVALID_FUNCTION);
  EXPECT_TRUE(FlsFree(againSlot));
}

TEST_F(FiberStorageTest, FreeCleansUpEveryThreadsValueAndRetiresTheSlot) {
  HoldingThread first(slot_, 1), second(slot_, 2);
  ASSERT_TRUE(FlsSetValue(slot_, new int(3)));
  ASSERT_TRUE(FlsFree(slot_));
  std::vector<int> seen = Deleted();
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(FlsGetValue(slot_), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(FlsSetValue(slot_, &seen));
  EXPECT_FALSE(FlsFree(slot_));
  first.End();
  second.End();
  EXPECT_EQ(Deleted().size(), 3u);  // nothing left for the threads' ends

  // The slot comes back empty on every thread.
  slot_ = FlsAlloc(&DeleteInt);
  EXPECT_EQ(FlsGetValue(slot_), nullptr);
}

// FlsFree returns only once a callback that another thread's end started
// has returned: after it the module that holds the callback may go. The
// callback is held until FlsFree has found it running and waits for it, so
// a FlsFree that did not wait would return before it, every time.
std::atomic<bool> callbackReleased{false};
std::atomic<bool> callbackReturned{false};
std::promise<void> callbackStarted;

TEST_F(FiberStorageTest, FreeWaitsForACallbackRunningAtAnotherThreadsEnd) {
  callbackReleased = false;
  callbackReturned = false;
  callbackStarted = std::promise<void>();
  const DWORD slot = FlsAlloc([](LPVOID) {
    callbackStarted.set_value();
    while (!callbackReleased) std::this_thread::yield();
    callbackReturned = true;
  });
  platform::ArmFaultSeam(platform::FaultSeam::kFiberCallbackAwaited,
                         {1, platform::SeamScope::kThisThread, 0, [] { callbackReleased = true; }});
  std::thread ending([slot] { FlsSetValue(slot, &callbackReleased); });
  callbackStarted.get_future().wait();
  EXPECT_TRUE(FlsFree(slot));
  EXPECT_TRUE(callbackReturned);
  platform::DisarmFaultSeam(platform::FaultSeam::kFiberCallbackAwaited);
  callbackReleased = true;
  ending.join();
}

TEST_F(FiberStorageTest, SlotsRunOutAndBadIndexesFailLeavingSuccessesSilent) {
  std::vector<DWORD> taken;
  for (DWORD slot; (slot = FlsAlloc(nullptr)) != FLS_OUT_OF_INDEXES;) taken.push_back(slot);
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
  EXPECT_LT(taken.size(), FLS_MAXIMUM_AVAILABLE);  // the fixture holds one
  for (const DWORD slot : taken) EXPECT_TRUE(FlsFree(slot));

  for (const DWORD bad : {taken.front(), FLS_MAXIMUM_AVAILABLE, FLS_OUT_OF_INDEXES}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(FlsGetValue(bad), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << bad;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(FlsSetValue(bad, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << bad;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(FlsFree(bad));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << bad;
  }

  // A failure being reported keeps its code through the slots' use.
  SetLastError(ERROR_FILE_NOT_FOUND);
  int value = 0;
  const DWORD slot = FlsAlloc(nullptr);
  EXPECT_TRUE(FlsSetValue(slot, &value));
  EXPECT_EQ(FlsGetValue(slot), &value);
  EXPECT_TRUE(FlsFree(slot));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// The module keeps an object for each thread that called it. Freeing the
// module deletes every one with the module's own callback, while it is
// still mapped, and then unmaps it: the threads' ends find nothing to run.
TEST_F(FiberStorageTest, FreeingAModuleCleansUpItsValuesOnEveryThreadAndUnmapsIt) {
  const testsupport::ScopedPlatformRoot root;
  const HMODULE module = LoadLibraryW(L"PlatformTestModule.dll");
  ASSERT_NE(module, nullptr) << GetLastError();
  using Keep = BOOL (*)(void (*)(int), int);
  const auto keep =
      reinterpret_cast<Keep>(GetProcAddress(module, "PlatformTestModuleKeepForThread"));
  ASSERT_NE(keep, nullptr);
  ASSERT_TRUE(keep(&RecordDeleted, 1));
  std::promise<void> kept;
  std::promise<void> end;
  std::thread holder([&, ended = end.get_future()] {
    keep(&RecordDeleted, 2);
    kept.set_value();
    ended.wait();
  });
  kept.get_future().wait();

  EXPECT_TRUE(FreeLibrary(module));
  std::vector<int> seen = Deleted();
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(GetModuleHandleW(L"PlatformTestModule.dll"), nullptr);
  end.set_value();
  holder.join();
  EXPECT_EQ(Deleted().size(), 2u);
}

}  // namespace
