/*
 * Lets callers run the module's modal flows, and start, stop and wait for its UI thread, through
 * plain functions. Each body runs inside RunExport, so a failure ends in the log and the caller,
 * who gets no result, is not told. Settings are initialised before the controller is fetched, and
 * a logon provider is set before a flow or the thread starts. The start, stop and wait calls meet
 * only in the controller that TheController returns.
 */
#include "credentialprovider/FlatExports.h"

#include "app/ModuleController.h"
#include "credentialprovider/LogonProviders.h"
#include "exports/ExportGuard.h"

namespace {

using zandrel::LogonAppController;

// A modal flow under its application name, with the null provider.
void RunModalFlow(const wchar_t* application, void (LogonAppController::*flow)()) {
  zandrel::InitializeModuleSettings(L"Glimra", application);
  zandrel::ModuleController& controller = zandrel::TheController();
  controller.SetLogonProvider(&zandrel::GlimraLogonProviderNull::Instance());
  (controller.*flow)();
}

}  // namespace

void RunModalManagerFromStartMenu() {
  zandrel::RunExport(GLIMRA_EXPORT_SITE("RunModalManagerFromStartMenu"), [] {
    RunModalFlow(L"GlimraManager", &LogonAppController::RunManagerFromStartMenu);
  });
}

void RunModalStartUp() {
  zandrel::RunExport(GLIMRA_EXPORT_SITE("RunModalStartUp"),
                     [] { RunModalFlow(L"GlimraStartUp", &LogonAppController::RunStartUp); });
}

void RunModalEditFaceSettingsBasic() {
  zandrel::RunExport(GLIMRA_EXPORT_SITE("RunModalEditFaceSettingsBasic"), [] {
    RunModalFlow(L"GlimraSettings", &LogonAppController::EditFaceSettingsBasic);
  });
}

void StartVistaLogonUIThread() {
  zandrel::RunExport(GLIMRA_EXPORT_SITE("StartVistaLogonUIThread"), [] {
    zandrel::InitializeModuleSettings(L"GlimraTest", L"GlimraCredentialProvider");
    zandrel::ModuleController& controller = zandrel::TheController();
    // The test provider is in place before the thread starts, so the thread does not begin with
    // one left by an earlier call.
    controller.SetLogonProvider(&zandrel::GlimraLogonProviderTest::Instance());
    controller.StartUIThread();
  });
}

void StopUIThread() {
  zandrel::RunExport(GLIMRA_EXPORT_SITE("StopUIThread"),
                     [] { zandrel::TheController().StopUIThread(); });
}

void WaitOnStopUIThread(DWORD milliseconds) {
  zandrel::RunExport(GLIMRA_EXPORT_SITE("WaitOnStopUIThread"),
                     [milliseconds] { zandrel::TheController().WaitUIThread(milliseconds); });
}
