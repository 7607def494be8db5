// The UI thread: the controller's tile loop, run again after every end
// until the UI-stop flag is set.
#include <utility>

#include "controller/LogonAppController.h"
#include "credentialprovider/WorkerThreads.h"
#include "threads/CGlimraWorkerThread.h"

namespace zandrel {

namespace {

class CGlimraUIThread final : public CGlimraWorkerThread {
 public:
  CGlimraUIThread(LogonAppController& controller, std::shared_ptr<ThreadEnding> ending)
      : CGlimraWorkerThread(controller, std::move(ending),
                            {"CGlimraUIThread::OnIdle", "Exit the thread on exception"}) {}

 private:
  bool IsStopRequested() const override { return Controller().IsStopRequested(); }
  void RequestStop() const override { Controller().RequestStop(); }
  void RunWork() override { Controller().VistaLogon(); }
};

}  // namespace

CWinThread* MakeUIThread(LogonAppController& controller, std::shared_ptr<ThreadEnding> ending) {
  return new CGlimraUIThread(controller, std::move(ending));
}

}  // namespace zandrel
