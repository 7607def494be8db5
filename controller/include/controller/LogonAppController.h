// The logon controller: every flow of the logon tool runs as its code and
// every page calls back into it. It holds the state that flows and pages
// share (stop flags, the locked account, the capture's state, the last
// recognition's matches, one pending error record) and hands out the
// collaborators of a flow: page factory, logon engine, face capture control
// and settings profiler.
//
// One thread at a time runs flows on a controller; only the stop flags and
// the UI loop state are written by other threads, and the XP wrap record by
// the dialog procedures and the wrap thread under the controller's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controller/FaceCaptureControl.h"
#include "controller/LogonRecords.h"
#include "controller/WinLogonEngine.h"
#include "controller/XPWrapRecord.h"
#include "controller/pages/LogonUIProvider.h"
#include "unmanaged/accounts/WinAccount.h"
#include "unmanaged/exceptions/ExceptionFamily.h"
#include "unmanaged/exceptions/ExceptionRecords.h"
#include "unmanaged/exceptions/Message.h"
#include "unmanaged/kernel/WinCriticalSection.h"
#include "unmanaged/settings/SettingsProfiler.h"

namespace zandrel {

class LogonAppController {
 public:
  // Hands a recognised account's credentials to the current logon provider.
  virtual void OnLogonCredentials(LogonCredentials credentials) = 0;
  virtual ~LogonAppController() = default;

  virtual bool IsStopRequested();
  virtual bool IsStopOrWrapStopRequested();
  virtual LogonUIProvider* GetLogonUIProvider() = 0;
  virtual WinLogonEngine* GetEngine() = 0;
  virtual FaceCaptureControl* GetFaceCaptureControl() = 0;
  virtual SettingsProfiler* GetSettingsProfiler() = 0;
  virtual void SetXPUserName(const std::wstring& userName);

  // A page of the factory, handed back to the factory's DestroyUI when the
  // last holder lets go of it.
  struct SharedLogonUI {
    template <typename Page>
    struct LogonUIDeleter {
      LogonUIProvider* factory;
      void operator()(Page* page) const { factory->DestroyUI(page); }
    };
  };
  template <typename Page>
  std::shared_ptr<Page> HoldPage(Page* page) {
    return std::shared_ptr<Page>(page, SharedLogonUI::LogonUIDeleter<Page>{GetLogonUIProvider()});
  }

  // Set by the thread control from any thread; noticed by the flows at each
  // loop pass and by the pages once a second.
  void RequestStop() noexcept { uiStop_ = 1; }
  void RequestWrapStop() noexcept { wrapStop_ = 1; }
  // Cleared by the thread control as it starts a thread.
  void ClearStop() noexcept { uiStop_ = 0; }
  void ClearWrapStop() noexcept { wrapStop_ = 0; }
  std::int32_t GetUILoopState() const noexcept { return uiLoopState_; }
  void SetUILoopState(std::int32_t state) noexcept { uiLoopState_ = state; }

  // The record shared with the XP wrap window, read and changed under the
  // controller's lock: a copy, or `update` run on it while the lock is held.
  XPWrapRecord GetXPWrapRecord() const {
    ScopedLock guard(lock_);
    return xpWrap_;
  }
  template <typename Update>
  void UpdateXPWrapRecord(Update update) {
    ScopedLock guard(lock_);
    update(xpWrap_);
  }

  // The unlock mode: a logon, or the unlock of a locked workstation. Setting
  // it forgets the account to verify.
  static constexpr std::int32_t kLogonScenario = 0;
  static constexpr std::int32_t kUnlockScenario = 1;
  void SetUnlockMode(std::int32_t mode);
  std::int32_t GetUnlockMode() const noexcept { return unlockMode_; }
  void SetAccountToVerify(const WinAccount& account);
  // Makes no lookup: the SID stays unknown until IsCurrentAccountEnrolled
  // asks the service.
  void SetAccountToVerifyByName(const std::wstring& userName);
  const WinAccount& GetAccountToVerify() const noexcept { return accountToVerify_; }
  std::wstring GetAccountName() const { return accountName_; }

  // Whether the process runs under an ordinary user account rather than on
  // the secure desktop; determined once per process.
  bool InTest();
  // Whether the account to verify has a face profile; false when the
  // service knows no such account.
  bool IsCurrentAccountEnrolled();
  // Shows the pending error record, if any, and forgets it.
  void ShowPendingException();
  const std::shared_ptr<Message>& GetPendingException() const noexcept { return pending_; }

  // Waits until the logon service answers ready, a stop is requested or the
  // time-out passes, asking every 500 ms.
  bool WaitForServiceStarted(std::uint32_t timeoutMs);
  // The tile loop of the logon and lock screens; a stop already asked for
  // ends it at once.
  void VistaLogon();
  // The wizard entry from the tile; 1 when a stop was requested by its end.
  std::int32_t VistaLogonMain_OnWizard(std::int32_t startType);

  // The flows of the modal entry points, run in the user's session.
  void EditFaceSettingsBasic();
  void RunManagerFromStartMenu();
  void RunStartUp();

  // What the face capture pages serve: 0 identification for logon,
  // 1 enrolment, 2 verification of the account chosen on the manager's
  // logon page. Set by the flow before it opens a capture page.
  static constexpr std::int32_t kCaptureForLogon = 0;
  static constexpr std::int32_t kCaptureForEnrolment = 1;
  static constexpr std::int32_t kCaptureForManagerLogon = 2;
  void SetCaptureMode(std::int32_t mode) noexcept { captureMode_ = mode; }
  std::int32_t GetCaptureMode() const noexcept { return captureMode_; }

  // Handlers of the two capture pages, called on the page's events; each
  // answers a page result and lets no exception of the family reach the
  // page.
  std::int32_t FaceCapture_OnOpen(LogonUI_FaceCapture& page);
  std::int32_t FaceCapture_OnRefreshCameras(LogonUI_FaceCapture& page);
  std::int32_t FaceCapture_OnCameraSelected(LogonUI_FaceCapture& page);
  // Around a help command: the capture pauses while the help page is open.
  std::int32_t FaceCapture_OnCommandBegin(LogonUI_FaceCapture& page);
  std::int32_t FaceCapture_OnCommandEnd(LogonUI_FaceCapture& page);
  // Every 40 ms while the capture runs.
  std::int32_t FaceCapture_OnCaptureTimer(LogonUI_FaceCapture& page);
  std::int32_t FaceCapture_OnOK(LogonUI_FaceCapture& page);

  // The inner flows of the manager wizard. They catch only the refusals of
  // credentials; every other failure reaches the wizard's caller.
  //
  // Recognises the face in front of the camera (verifies the locked
  // account in unlock mode), lets the user choose among several matching
  // accounts and makes sure the service's password for the chosen one
  // works. 3 when an account was chosen: GetSelectedMatch then names it.
  // The caller holds the capture and has set capture mode 0.
  std::int32_t IdentifyForLogon();
  // The manager's gate: the user proves an account of kind 0 (face
  // management) or 1 (face settings) by password or by face. 3 with
  // `credentials` filled when proved.
  std::int32_t Logon(std::int32_t kind, LogonCredentials& credentials);
  // Captures, confirms and registers a new face profile for the proved
  // account; 3 when registered. The caller has set capture mode 1.
  std::int32_t EnrollFaceProfile(const LogonCredentials& credentials);

  // The account chosen among the last recognition's matches.
  const LogonCredentials& GetSelectedMatch() const { return matches_.at(selectedMatch_); }

  // The manage page's buttons: capture a new face (always 3), delete the
  // selected face (3, or 0 to stay while no face is selected).
  std::int32_t ProfileMgr_Manage_OnCaptureFace(LogonUI_ProfileMgr_Manage& page);
  std::int32_t ProfileMgr_Manage_OnDeleteFace(LogonUI_ProfileMgr_Manage& page);

 protected:
  LogonAppController() = default;

  // Guards the XP wrap record and what a final class shares with the
  // XP dialogs; the owning thread may take it again.
  WinLockObject& ControllerLock() const noexcept { return lock_; }

  // The profile manager wizard from the given start type (1 face logon,
  // 2 manager, 3 after the start-up welcome, 4 face settings; any other
  // runs nothing).
  virtual void ManagerWizardLoop(std::int32_t startType);

  // Inside a handler of a flow: logs the caught exception for the flow,
  // clears the trace and keeps its record for ShowPendingException.
  void KeepCaughtException(const SourceSite& site);

  // The accounts found by the last recognition and the profile id of each.
  std::vector<LogonCredentials> matches_;
  std::vector<std::int32_t> matchIds_;
  std::size_t selectedMatch_ = 0;
  std::shared_ptr<Message> pending_;

 private:
  // The wizard's passes and operations, kept apart from the controller's
  // other flows.
  friend class ManagerWizard;

  void LockAfterSettingAppMode(std::int32_t appMode, const char* function);

  // The capture page's operation: paused while the user does something
  // else on the page, resumed when he is done.
  void PauseCapture(LogonUI_FaceCapture& page);
  void ResumeCapture(LogonUI_FaceCapture& page);
  // A capture failure the service reported as a LogonException, already
  // logged: shown at once, or the camera list reset, or the page closed.
  std::int32_t FaceCapture_OnLogonException(LogonUI_FaceCapture& page,
                                            const LogonException& failure);
  // Inside a page handler's catch: keeps the failure for the flow to show
  // and closes the page with back.
  std::int32_t KeepPageException(const Exception& failure);
  // The completed capture recognised by the capture mode and the unlock
  // mode; true when it matched.
  bool RecogniseCapture();
  // One pass of the manager's logon with the typed password: true when
  // the service took it; otherwise the refusal is kept for the page's
  // return.
  bool LogonByPassword(const ProfileMgrLogonData& data, LogonCredentials& credentials);
  // One pass of the manager's logon by face verification of the chosen
  // account; answers the pass's result and sets `done` when the logon has
  // its outcome in `credentials`.
  std::int32_t LogonByFace(const LogonAccount& account, LogonCredentials& credentials, bool& done);
  // While the service's password of `match` no longer works: asks for a
  // new one until the service takes it (3, `match` updated) or the user
  // leaves (that result, `match` unchanged). Refusals are logged for
  // `function` and shown at once.
  std::int32_t AskForNewPassword(LogonCredentials& match, const char* function);

  std::atomic<std::int32_t> uiLoopState_{0};
  std::atomic<std::int32_t> uiStop_{0};
  std::atomic<std::int32_t> wrapStop_{0};
  std::int32_t captureMode_ = 0;
  bool savedRunning_ = false;
  bool running_ = false;
  bool livenessOn_ = false;
  // SID text of the account chosen for face verification on the manager's
  // logon page.
  std::wstring managerAccountSid_;
  std::int32_t unlockMode_ = 0;
  WinAccount accountToVerify_;
  std::wstring accountName_;
  // 0 not yet determined, 1 no, 2 yes.
  std::int32_t inTestState_ = 0;
  XPWrapRecord xpWrap_;
  mutable WinCriticalSection lock_;
};

}  // namespace zandrel
