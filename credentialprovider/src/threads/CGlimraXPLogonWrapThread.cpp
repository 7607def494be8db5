// The XP wrap thread: the wrap window over msgina's logon dialog, made anew
// after every end of its modal run until either stop flag is set.
#include <utility>

#include "controller/LogonAppController.h"
#include "credentialprovider/WorkerThreads.h"
#include "threads/CGlimraWorkerThread.h"

namespace zandrel {

namespace {

class CGlimraXPLogonWrapThread final : public CGlimraWorkerThread {
 public:
  CGlimraXPLogonWrapThread(LogonAppController& controller, std::shared_ptr<ThreadEnding> ending,
                           RunXPLogonWrapWindow runWindow)
      : CGlimraWorkerThread(controller, std::move(ending),
                            {"CGlimraXPLogonWrapThread::OnIdle", "Exit the thread"}),
        runWindow_(runWindow) {}

 private:
  // A UI stop alone ends the wrap loop too, at its next check, so that no
  // wrap window is made again over a logon screen whose tile is gone.
  bool IsStopRequested() const override { return Controller().IsStopOrWrapStopRequested(); }
  void RequestStop() const override { Controller().RequestWrapStop(); }
  // A new window names itself in the record; until it does, nothing of an
  // earlier window may be found there. What the record says of msgina's
  // dialog stays: a window made again over a dialog that has settled lays
  // itself over it at once, as the first window did when the dialog
  // settled, instead of waiting hidden for the dialog to move.
  void RunWork() override {
    Controller().UpdateXPWrapRecord([](XPWrapRecord& record) { record.wrapWindow = nullptr; });
    runWindow_(Controller());
  }

  RunXPLogonWrapWindow runWindow_;
};

}  // namespace

CWinThread* MakeXPLogonWrapThread(LogonAppController& controller,
                                  std::shared_ptr<ThreadEnding> ending,
                                  RunXPLogonWrapWindow runWindow) {
  return new CGlimraXPLogonWrapThread(controller, std::move(ending), runWindow);
}

}  // namespace zandrel
