// The frame of every export: the module's state is current while the export
// runs, so that its dialogs and strings are found in the module, and
// nothing leaves it as an exception. What is caught is logged with the
// framework's catch record, which also clears the thread's trace.
#pragma once

#include "platform/mfc/ModuleState.h"
#include "unmanaged/exceptions/ExceptionRecords.h"

namespace zandrel {

template <typename Work>
void RunExport(const SourceSite& site, Work work) noexcept {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  try {
    work();
  } catch (...) {
    ReportCaughtException(site);
  }
}

}  // namespace zandrel

#define GLIMRA_EXPORT_SITE(function) (::zandrel::SourceSite{__FILE__, __LINE__, function})
