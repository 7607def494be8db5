#include "gina/GlimraGinaImpl.h"

#include <atomic>
#include <new>

#include "app/ModuleController.h"
#include "gina/SubstituteDispatchTable.h"
#include "unmanaged/exceptions/ExceptionRecords.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

namespace {

GlimraGinaImpl theGina;
std::atomic<Gina*> currentGina{nullptr};

}  // namespace

GlimraGinaImpl& TheGina() { return theGina; }

Gina* CurrentGina() noexcept { return currentGina; }

bool LoadGina() noexcept {
  try {
    if (!theGina.Load()) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  currentGina = &theGina;
  return true;
}

void LeaveGinaMode() noexcept {
  currentGina = nullptr;
  theGina.Unload();
}

GlimraGinaImpl::~GlimraGinaImpl() { LeaveGinaMode(); }

void GlimraGinaImpl::Unload() noexcept {
  std::map<LPVOID, std::shared_ptr<GlimraDTInterceptor>> contexts;
  {
    std::lock_guard lock(contextsMutex_);
    contexts.swap(contexts_);
  }
  for (const auto& entry : contexts)
    WinLogonDTInterceptor::Register(entry.second->Handle(), nullptr);
  contexts.clear();
  GinaDLLWrapper::Unload();
}

BOOL GlimraGinaImpl::WlxInitialize(LPWSTR windowStation, HANDLE wlx, LPVOID reserved,
                                   LPVOID winlogonFunctions, LPVOID* context) try {
  auto interceptor = std::make_shared<GlimraDTInterceptor>(
      wlx, static_cast<const WLX_DISPATCH_VERSION_1_4*>(winlogonFunctions));
  WinLogonDTInterceptor::Register(wlx, interceptor.get());
  // Until the context map owns the interceptor it lives only here: on any
  // way out before that (a refusal or an exception) the handle map must not
  // keep it. Declared after the interceptor, so it runs first.
  struct Unregister {
    HANDLE wlx;
    bool armed = true;
    ~Unregister() {
      if (armed) WinLogonDTInterceptor::Register(wlx, nullptr);
    }
  } unregister{wlx};
  // msgina only reads the table; the interface passes it untyped.
  auto* substitute = const_cast<WLX_DISPATCH_VERSION_1_4*>(&SubstituteDispatchTable());
  const BOOL accepted =
      GinaDLLWrapper::WlxInitialize(windowStation, wlx, reserved, substitute, context);
  if (accepted) {
    std::lock_guard lock(contextsMutex_);
    contexts_[*context] = std::move(interceptor);
    unregister.armed = false;
  }
  return accepted;
}
ZANDREL_CATCH_ALL_TRACE

int GlimraGinaImpl::WlxLoggedOutSAS(LPVOID context, DWORD sasType, PLUID authenticationId,
                                    PSID logonSid, DWORD* options, HANDLE* token,
                                    PWLX_MPR_NOTIFY_INFO mprNotifyInfo, LPVOID* profile) try {
  // The logon dialog the threads served is gone on every way out, an
  // exception's too; the threads end with it.
  struct EndThreads {
    ~EndThreads() { TheController().EndThreads(); }
  } endThreads;
  const int action = GinaDLLWrapper::WlxLoggedOutSAS(context, sasType, authenticationId, logonSid,
                                                     options, token, mprNotifyInfo, profile);
  if (action == WLX_SAS_ACTION_LOGON) {
    if (const auto interceptor = InterceptorOf(context)) interceptor->SetLastLoggedOnToken(*token);
  }
  return action;
}
ZANDREL_CATCH_ALL_TRACE

int GlimraGinaImpl::WlxWkstaLockedSAS(LPVOID context, DWORD sasType) try {
  const int action = GinaDLLWrapper::WlxWkstaLockedSAS(context, sasType);
  ModuleController& controller = TheController();
  controller.StopUIThread();
  controller.WaitUIThread(ModuleController::kThreadEndWaitMs);
  return action;
}
ZANDREL_CATCH_ALL_TRACE

std::shared_ptr<GlimraDTInterceptor> GlimraGinaImpl::InterceptorOf(LPVOID context) const {
  std::lock_guard lock(contextsMutex_);
  const auto found = contexts_.find(context);
  return found != contexts_.end() ? found->second : nullptr;
}

}  // namespace zandrel
