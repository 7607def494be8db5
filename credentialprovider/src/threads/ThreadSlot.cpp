#include "credentialprovider/ThreadSlot.h"

#include <utility>

#include "platform/WinError.h"
#include "platform/WinModuleEx.h"
#include "platform/WinProcess.h"
#include "platform/WinSynch.h"
#include "platform/WinThreads.h"
#include "platform/WinTime.h"
#include "platform/mfc/WinThread.h"
#include "unmanaged/exceptions/ExceptionRecords.h"
#include "unmanaged/exceptions/WinApiFailure.h"

namespace zandrel {

namespace {

constexpr char kStartFunction[] = "zandrel::ThreadSlot::Start";
constexpr char kWaitFunction[] = "zandrel::ThreadSlot::Wait";
// The host time between two looks at the platform clock while a thread
// winds up.
constexpr DWORD kRealEndSliceMs = 10;

bool HasEnded(HANDLE thread) { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }

// Waits for the thread to return from its start routine until
// `milliseconds` of platform time have passed; false when it has not by
// then. The waiting is done in host-time slices, so that on the virtual
// clock the bound passes only as the clock is moved.
bool AwaitRealEnd(HANDLE thread, DWORD milliseconds) {
  const ULONGLONG start = GetTickCount64();
  while (platform::WaitForThreadEnd(thread, kRealEndSliceMs) != WAIT_OBJECT_0) {
    if (GetTickCount64() - start >= milliseconds) return false;
  }
  return true;
}

// A thread let go before it ended may still run this module's code and use
// its objects: the module stays mapped, and its objects stay, until the
// process ends.
void GiveUp(const SourceSite& site, const char* text) {
  LogSiteText(site, text);
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                          reinterpret_cast<LPCWSTR>(&GiveUp), &module)) {
    LogSiteText(site, "The module could not be kept loaded");
  }
}

}  // namespace

ThreadSlot::~ThreadSlot() {
  if (thread_ != nullptr) CloseHandle(thread_);
}

bool ThreadSlot::Start(MakeThread make, LogonAppController& controller, ClearStop clearStop) {
  std::lock_guard<std::mutex> guard(lock_);
  if (thread_ == nullptr) {
    (controller.*clearStop)();
  } else {
    const bool ending = ending_->ClearStop([&] { (controller.*clearStop)(); });
    if (!ending && !HasEnded(thread_)) return false;
    // A thread that has taken its stop only winds up; the slot holds one
    // thread at a time, so the next one starts once it is gone.
    if (!AwaitRealEnd(thread_, kThreadEndWaitMs)) {
      GiveUp(SourceSite{__FILE__, __LINE__, kStartFunction},
             "The ending thread did not end in time");
    }
    CloseHandle(thread_);
    thread_ = nullptr;
    ending_.reset();
  }
  auto ending = std::make_shared<ThreadEnding>();
  CWinThread* thread = make(controller, ending);
  thread->m_bAutoDelete = TRUE;
  if (!thread->CreateThread(CREATE_SUSPENDED)) {
    const DWORD error = GetLastError();
    delete thread;
    ZANDREL_THROW_WINAPI(kStartFunction, error, "CreateThread");
  }
  HANDLE kept = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &kept, 0,
                       FALSE, DUPLICATE_SAME_ACCESS)) {
    // Without a kept handle nothing could wait for or stop the thread, so
    // it must not run. Terminated while suspended, it ends without entering
    // its routine; that routine would have deleted the object, so it is
    // deleted here once the thread is gone.
    const DWORD error = GetLastError();
    if (TerminateThread(thread->m_hThread, 1)) {
      platform::WaitForThreadEnd(thread->m_hThread, INFINITE);
      delete thread;
    }
    ZANDREL_THROW_WINAPI(kStartFunction, error, "DuplicateHandle");
  }
  thread_ = kept;
  ending_ = std::move(ending);
  thread->ResumeThread();
  return true;
}

void ThreadSlot::Wait(DWORD milliseconds) {
  HANDLE thread = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    thread = std::exchange(thread_, nullptr);
    ending_.reset();
  }
  if (thread == nullptr) return;
  if (WaitForSingleObject(thread, milliseconds) != WAIT_OBJECT_0) TerminateThread(thread, 1);
  // Termination is cooperative: a thread blocked outside the platform's
  // waits may never wind up, and must not hold the caller (an unload among
  // them) for ever. Past the module's thread time-out it is given up.
  if (!AwaitRealEnd(thread, kThreadEndWaitMs)) {
    GiveUp(SourceSite{__FILE__, __LINE__, kWaitFunction},
           "The terminated thread did not end in time");
  }
  CloseHandle(thread);
}

bool ThreadSlot::Holds() const {
  std::lock_guard<std::mutex> guard(lock_);
  return thread_ != nullptr;
}

HANDLE ThreadSlot::Handle() const {
  std::lock_guard<std::mutex> guard(lock_);
  return thread_;
}

bool ThreadSlot::Runs() const {
  std::lock_guard<std::mutex> guard(lock_);
  return thread_ != nullptr && !HasEnded(thread_);
}

}  // namespace zandrel
