// The boundary of every COM method and export of the module. The module's
// state is current inside it, so that whatever it starts (the UI thread
// takes on its creator's state) finds its dialogs and strings in the module
// rather than in the host program. No exception leaves it: an exception is
// logged with its catch record and answered as E_OUTOFMEMORY when memory
// ran out, else E_FAIL. Calls into the system's objects go through it too,
// so that a component that throws looks like one that failed.
#pragma once

#include <new>

#include "platform/WinError.h"
#include "platform/mfc/ModuleState.h"
#include "unmanaged/exceptions/ExceptionRecords.h"
#include "unmanaged/exceptions/ThrowSiteTrace.h"

namespace zandrel {

template <typename Body>
HRESULT GuardComCall(const SourceSite& site, Body&& body) noexcept {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  try {
    return body();
  } catch (const std::bad_alloc&) {
    PushThrowSite(site.file, site.line);
    ReportCaughtException(site);
    return E_OUTOFMEMORY;
  } catch (...) {
    PushThrowSite(site.file, site.line);
    ReportCaughtException(site);
    return E_FAIL;
  }
}

}  // namespace zandrel

#define GLIMRA_COM_SITE(function) \
  ::zandrel::SourceSite { __FILE__, __LINE__, function }
