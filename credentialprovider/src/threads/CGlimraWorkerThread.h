// What the UI thread and the XP wrap thread share: a message loop whose idle
// moments run the thread's work until its stop flag is set, and the one
// place where an exception ends the thread.
#pragma once

#include <memory>
#include <utility>

#include "credentialprovider/ThreadEnding.h"
#include "platform/mfc/ModuleState.h"
#include "platform/mfc/WinThread.h"

namespace zandrel {

class LogonAppController;

class CGlimraWorkerThread : public CWinThread {
 public:
  // A new thread works with the program's module state; the thread takes
  // on its creator's (the module's, inside an entry point), so that its
  // pages find the module's dialogs and strings.
  BOOL InitInstance() override {
    AfxSetModuleState(creatorState_);
    return TRUE;
  }
  // Runs the work while the stop flag is clear; once it is set, takes the
  // stop (its slot then knows the thread ends) and asks the loop to quit
  // with 0. An exception that reaches here is logged with the thread's exit
  // record, sets the thread's stop flag and ends the thread, since the work
  // would only meet it again.
  BOOL OnIdle(LONG count) override;

 protected:
  // The names the thread's catch records carry.
  struct RecordNames {
    const char* function;  // "CGlimraUIThread::OnIdle"
    const char* exitText;  // "Exit the thread on exception"
  };

  CGlimraWorkerThread(LogonAppController& controller, std::shared_ptr<ThreadEnding> ending,
                      RecordNames names)
      : controller_(controller), ending_(std::move(ending)), names_(names) {}

  LogonAppController& Controller() const noexcept { return controller_; }

 private:
  virtual bool IsStopRequested() const = 0;
  virtual void RequestStop() const = 0;
  // One run of the thread's work, returning when it ends.
  virtual void RunWork() = 0;

  LogonAppController& controller_;
  const std::shared_ptr<ThreadEnding> ending_;
  RecordNames names_;
  AFX_MODULE_STATE* creatorState_ = AfxGetModuleState();
};

}  // namespace zandrel
