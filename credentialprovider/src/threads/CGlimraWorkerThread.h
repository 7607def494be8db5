// What the UI thread and the XP wrap thread share: a message loop whose idle
// moments run the thread's work until its stop flag is set, and the one
// place where an exception ends the thread.
#pragma once

#include "platform/mfc/WinThread.h"

namespace zandrel {

class LogonAppController;

class CGlimraWorkerThread : public CWinThread {
 public:
  BOOL InitInstance() override { return TRUE; }
  // Runs the work while the stop flag is clear; once it is set, asks the
  // loop to quit with 0. An exception that reaches here is logged with the
  // thread's exit record, sets the thread's stop flag and ends the thread,
  // since the work would only meet it again.
  BOOL OnIdle(LONG count) override;

 protected:
  // The names the thread's catch records carry.
  struct RecordNames {
    const char* function;  // "CGlimraUIThread::OnIdle"
    const char* exitText;  // "Exit the thread on exception"
  };

  CGlimraWorkerThread(LogonAppController& controller, RecordNames names)
      : controller_(controller), names_(names) {}

  LogonAppController& Controller() const noexcept { return controller_; }

 private:
  virtual bool IsStopRequested() const = 0;
  virtual void RequestStop() const = 0;
  // One run of the thread's work, returning when it ends.
  virtual void RunWork() = 0;

  LogonAppController& controller_;
  RecordNames names_;
};

}  // namespace zandrel
