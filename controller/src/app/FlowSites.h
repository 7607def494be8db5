// The function names under which the flows write their records.
#pragma once

namespace zandrel::flowsites {

// These names are plain literals, so renaming a method leaves its records under the old name until
// the string here is changed too.
inline constexpr char kVistaLogon[] = "zandrel::LogonAppController::VistaLogon";
inline constexpr char kWaitForServiceStarted[] =
    "zandrel::LogonAppController::WaitForServiceStarted";
inline constexpr char kVistaLogonMainOnWizard[] =
    "zandrel::LogonAppController::VistaLogonMain_OnWizard";
inline constexpr char kEditFaceSettingsBasic[] =
    "zandrel::LogonAppController::EditFaceSettingsBasic";
// LockAfterSettingAppMode takes this name as an argument, so a failed LockWorkStation is thrown
// under the flow that asked for the lock, not under the helper.
inline constexpr char kRunManagerFromStartMenu[] =
    "zandrel::LogonAppController::RunManagerFromStartMenu";
inline constexpr char kRunStartUp[] = "zandrel::LogonAppController::RunStartUp";
// Also handed to AskForNewPassword, which serves two flows, so a refused new password is recorded
// under the flow that asked for it.
inline constexpr char kIdentifyForLogon[] = "zandrel::LogonAppController::IdentifyForLogon";
// LogonByFace reports refused credentials under this name, not its own.
inline constexpr char kLogon[] = "zandrel::LogonAppController::Logon";
inline constexpr char kFaceCaptureOnOpen[] = "zandrel::LogonAppController::FaceCapture_OnOpen";
inline constexpr char kFaceCaptureOnRefreshCameras[] =
    "zandrel::LogonAppController::FaceCapture_OnRefreshCameras";
inline constexpr char kFaceCaptureOnCameraSelected[] =
    "zandrel::LogonAppController::FaceCapture_OnCameraSelected";
inline constexpr char kFaceCaptureOnCaptureTimer[] =
    "zandrel::LogonAppController::FaceCapture_OnCaptureTimer";

}  // namespace zandrel::flowsites

// Inside the handler of an outer flow.
#define ZANDREL_KEEP_CAUGHT(function) \
  KeepCaughtException(::zandrel::SourceSite{__FILE__, __LINE__, function})
