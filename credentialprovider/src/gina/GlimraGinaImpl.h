// The module's GINA: msgina behind GinaDLLWrapper, with three calls taken
// over. WlxInitialize hands msgina the substitute dispatch table, behind
// which a GlimraDTInterceptor watches msgina's dialogs; WlxLoggedOutSAS
// keeps the token of a logon for the unlock screen and stops the logon
// threads; WlxWkstaLockedSAS stops the UI thread after an unlock attempt.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "gina/GinaDLLWrapper.h"
#include "gina/GlimraDTInterceptor.h"

namespace zandrel {

class GlimraGinaImpl final : public GinaDLLWrapper {
 public:
  ~GlimraGinaImpl() override;

  // What unloading the module does: the interceptors go, with their
  // handles, and msgina is let go.
  void Unload() noexcept;

  BOOL WlxInitialize(LPWSTR windowStation, HANDLE wlx, LPVOID reserved, LPVOID winlogonFunctions,
                     LPVOID* context) override;
  int WlxLoggedOutSAS(LPVOID context, DWORD sasType, PLUID authenticationId, PSID logonSid,
                      DWORD* options, HANDLE* token, PWLX_MPR_NOTIFY_INFO mprNotifyInfo,
                      LPVOID* profile) override;
  int WlxWkstaLockedSAS(LPVOID context, DWORD sasType) override;

  // The interceptor entered for msgina's context; null for none.
  std::shared_ptr<GlimraDTInterceptor> InterceptorOf(LPVOID context) const;

 private:
  // msgina's context to the interceptor made for it; the interceptors live
  // until the module is unloaded.
  mutable std::mutex contextsMutex_;
  std::map<LPVOID, std::shared_ptr<GlimraDTInterceptor>> contexts_;
};

// The module's one GINA object.
GlimraGinaImpl& TheGina();
// The GINA the exports forward to: TheGina() in GINA mode, else null.
Gina* CurrentGina() noexcept;
// The GINA part of the module's start in winlogon.exe: loads msgina and
// makes the GINA object current. An msgina that cannot be loaded or lacks a required
// entry point leaves the module out of GINA mode; false then.
bool LoadGina() noexcept;
// The module's end in winlogon.exe: out of GINA mode, msgina freed.
void LeaveGinaMode() noexcept;

}  // namespace zandrel
