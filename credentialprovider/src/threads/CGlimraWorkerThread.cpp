/*
 * Implements the idle step that repeats a worker thread's work and ends its loop.
 */
#include "threads/CGlimraWorkerThread.h"

#include "unmanaged/exceptions/ExceptionRecords.h"

namespace zandrel {

BOOL CGlimraWorkerThread::OnIdle(LONG) {
  try {
    if (!IsStopRequested()) RunWork();
    // TRUE asks for another idle call, so work that returned runs again without a new message.
    if (!ending_->TakeStop([this] { return IsStopRequested(); })) return TRUE;
  } catch (...) {
    const SourceSite site{__FILE__, __LINE__, names_.function};
    ReportCaughtException(site);
    LogSiteText(site, names_.exitText);
    ending_->End([this] { RequestStop(); });
  }
  PostQuitMessage(0);
  return FALSE;
}

}  // namespace zandrel
