// A program that ends while platform threads still run, as a host does that
// returns from main with a module loaded whose threads are alive.
//
// Its last static to go stops and joins a user-interface thread with a
// window, a timer and a value in a fiber-local slot, as a module's static
// controller does: the static is made before main and the platform's own
// statics after it, so they go first and the thread ends among their
// remains. A second thread works on until the process is gone, writing
// debugger output and reading the clock. One argument says how it ends:
//   return   main returns
//   exit     the working thread calls exit while main waits on an event
// It writes "running" once both threads run, and "joined <exit code>" once
// the static has seen the user-interface thread end.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/WinDiagnostics.h"
#include "platform/WinFiberStorage.h"
#include "platform/WinHandle.h"
#include "platform/WinProcess.h"
#include "platform/WinSynch.h"
#include "platform/WinThreads.h"
#include "platform/WinTime.h"
#include "platform/mfc/WinThread.h"

namespace {

constexpr int kWindowThreadExitCode = 7;

// Straight to the descriptor: the standard streams may be gone.
void Say(std::string_view line) {
  const std::string text = std::string(line) + "\n";
  (void)!::write(STDOUT_FILENO, text.data(), text.size());
}

void DeleteThreadValue(LPVOID value) { delete static_cast<int*>(value); }

class WindowThread : public CWinThread {
 public:
  // `ready` is set once the thread has its window, timer and value.
  explicit WindowThread(HANDLE ready) : ready_(ready) { m_bAutoDelete = TRUE; }

  BOOL InitInstance() override {
    window_ = CreateWindowExW(0, L"STATIC", L"exiting", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              64, 48, nullptr, nullptr, nullptr, nullptr);
    if (window_ == nullptr || SetTimer(window_, 1, 10, nullptr) == 0) return FALSE;
    const DWORD slot = FlsAlloc(&DeleteThreadValue);
    if (slot == FLS_OUT_OF_INDEXES || !FlsSetValue(slot, new int(1))) return FALSE;
    return SetEvent(ready_);
  }

  // The window stays: the thread's end destroys it, with its timer.
  int ExitInstance() override {
    OutputDebugStringA("the window thread ends\n");
    return kWindowThreadExitCode;
  }

 private:
  HANDLE ready_;
  HWND window_ = nullptr;
};

// Made before main, so destroyed after every static the platform makes
// once main runs. Its constructor touches no platform state.
class ThreadStopper {
 public:
  ~ThreadStopper() {
    if (thread_ == nullptr) return;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    DWORD exitCode = 0;
    if (WaitForSingleObject(thread_, INFINITE) == WAIT_OBJECT_0 &&
        GetExitCodeThread(thread_, &exitCode)) {
      Say("joined " + std::to_string(exitCode));
    }
    CloseHandle(thread_);
  }

  // True once the thread runs its loop.
  bool Start(HANDLE ready) {
    auto* thread = new WindowThread(ready);
    if (!thread->CreateThread(CREATE_SUSPENDED)) return false;
    // The object deletes itself, and its handle with it, when its thread ends.
    if (!DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &thread_, 0,
                         FALSE, DUPLICATE_SAME_ACCESS)) {
      return false;
    }
    threadId_ = thread->m_nThreadID;
    thread->ResumeThread();
    const HANDLE awaited[] = {ready, thread_};
    return WaitForMultipleObjects(2, awaited, FALSE, INFINITE) == WAIT_OBJECT_0;
  }

 private:
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
} stopper;

// Works until the process is gone, or, given `exitCue`, ends the process
// once the event is set.
DWORD Work(LPVOID exitCue) {
  if (exitCue != nullptr && WaitForSingleObject(exitCue, INFINITE) == WAIT_OBJECT_0) {
    std::exit(EXIT_SUCCESS);
  }
  for (;;) {
    OutputDebugStringA("working\n");
    Sleep(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string how = argc == 2 ? argv[1] : "";
  if (how != "return" && how != "exit") return 2;
  if (!stopper.Start(CreateEventW(nullptr, TRUE, FALSE, nullptr))) return 3;
  const HANDLE exitCue = how == "exit" ? CreateEventW(nullptr, TRUE, FALSE, nullptr) : nullptr;
  if (CreateThread(nullptr, 0, &Work, exitCue, 0, nullptr) == nullptr) return 4;
  Say("running");
  if (exitCue == nullptr) return EXIT_SUCCESS;
  // Main waits for ever; the working thread ends the process meanwhile.
  const HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetEvent(exitCue);
  WaitForSingleObject(never, INFINITE);
  return 5;
}
