/*
 * Plays the logon pages from scripts instead of windows. A test queues steps under a page kind;
 * the factory creates and records pages, and RunModal takes the next step of its kind and calls it
 * once per tick, after the page's own work, until something returns a result other than kPageStay.
 * Steps act on the controller, which calls back into the page, and both sides write to the
 * factory's record, so the record shows the order of events. A script has to be queued before its
 * page runs, because RunModal asks for it only once.
 */
#include "fakepages/FakePageFactory.h"

#include <gtest/gtest.h>

#include "fakepages/FakePages.h"

namespace fakepages {

namespace {

// A page that never ends is a broken script, not a hung test.
constexpr int kTickLimit = 10000;

}  // namespace

template <typename Interface>
std::int32_t FakePage<Interface>::RunModal() {
  factory_.Record("run " + kind_);
  // Taken before Open, so a page that ends while opening still uses up its script and the next
  // page of this kind gets the following one.
  const PageStep step = factory_.NextStep(kind_);
  if (const std::int32_t opened = Open(); opened != zandrel::kPageStay) return opened;
  for (int tick = 0; tick < kTickLimit; ++tick) {
    // Checked ahead of the own tick and the script, so neither runs again once the page is closed
    // or a stop is requested.
    if (closed_ || controller_.IsStopRequested()) return zandrel::kPageExit;
    if (const std::int32_t own = OwnTick(); own != zandrel::kPageStay) return own;
    // A page without a script still gets one own tick before it exits.
    if (!step) return zandrel::kPageExit;
    if (const std::int32_t result = step(controller_, data_); result != zandrel::kPageStay) {
      return result;
    }
  }
  // Reached when every tick returned kPageStay. The failure is recorded without throwing or
  // returning by itself, and the exit result lets the controller unwind.
  ADD_FAILURE_AT(__FILE__, __LINE__);
  return zandrel::kPageExit;
}

std::int32_t FakeTilePage::Open() {
  if (controller_.GetUnlockMode() == zandrel::LogonAppController::kLogonScenario) {
    return zandrel::kPageStay;
  }
  try {
    // Only whether this throws matters here; the answer is dropped. A throw keeps the page open
    // but stops OwnTick from starting a wizard.
    controller_.IsCurrentAccountEnrolled();
  } catch (...) {
    enrolmentCheckFailed_ = true;
  }
  return zandrel::kPageStay;
}

// Polls the engine's application mode, which is how a request for the manager or start-up wizard
// reaches the tile page. Outside the logon scenario the controller must therefore have an engine.
std::int32_t FakeTilePage::OwnTick() {
  if (controller_.GetUnlockMode() == zandrel::LogonAppController::kLogonScenario ||
      enrolmentCheckFailed_) {
    return zandrel::kPageStay;
  }
  zandrel::WinLogonEngine& engine = *controller_.GetEngine();
  const std::int32_t mode = engine.GetAppMode();
  if (mode == zandrel::kAppModeManager || mode == zandrel::kAppModeStartUp) {
    factory_.Record("appmode " + std::to_string(mode));
    // Cleared before the wizard starts, so that neither a later tick nor a tile page run within
    // the wizard takes the same request twice. The local copy still tells the wizard which mode
    // was asked for.
    engine.SetAppMode(zandrel::kAppModeNone);
    controller_.VistaLogonMain_OnWizard(mode);
  }
  return zandrel::kPageStay;
}

// A press on a disabled button does nothing and leaves no record. When the controller keeps the
// page open, the button is disabled, so another press needs a new EnableOK first.
std::int32_t FakeCapturePage::PressOK() {
  if (!okEnabled_) return zandrel::kPageStay;
  factory_.Record("press OK");
  const std::int32_t result = controller_.FaceCapture_OnOK(*this);
  if (result == zandrel::kPageStay) DisableOK();
  return result;
}

// Brackets the help page between the controller's begin and end calls, so a test can see in the
// record what the controller does on either side of it.
std::int32_t FakeCapturePage::PressHelp() {
  factory_.Record("press help");
  controller_.FaceCapture_OnCommandBegin(*this);
  factory_.Record("help page");
  controller_.FaceCapture_OnCommandEnd(*this);
  return zandrel::kPageStay;
}

// Asks the controller for cameras only while the list is empty; a filled list just drops down.
std::int32_t FakeCapturePage::DropDownCameras() {
  factory_.Record("drop down cameras");
  return cameraNames_.empty() ? controller_.FaceCapture_OnRefreshCameras(*this)
                              : zandrel::kPageStay;
}

// A negative index clears the selection without telling the controller.
std::int32_t FakeCapturePage::ChooseCamera(std::int32_t index) {
  selected_ = index;
  return index >= 0 ? controller_.FaceCapture_OnCameraSelected(*this) : zandrel::kPageStay;
}

void FakeCapturePage::ResetCameraList() {
  factory_.Record("ResetCameraList");
  cameraNames_.clear();
  selected_ = -1;
  // Set directly rather than through DisableOK, so the record holds only the reset.
  okEnabled_ = false;
}

// Appends to the names already there, so a refill has to follow ResetCameraList or the cameras
// appear twice.
void FakeCapturePage::AddCameraNames(std::int32_t count) {
  factory_.Record("AddCameraNames " + std::to_string(count));
  for (std::int32_t i = 0; i < count; ++i) {
    cameraNames_.push_back(
        controller_.GetFaceCaptureControl()->GetCameraName(static_cast<std::size_t>(i)));
  }
}

// Sets a flag only: while it is on, OwnTick calls the controller's timer handler once per tick,
// before the script's step.
void FakeCapturePage::StartCaptureTimer() {
  factory_.Record("StartCaptureTimer");
  timerRunning_ = true;
}

void FakeCapturePage::StopCaptureTimer() {
  factory_.Record("StopCaptureTimer");
  timerRunning_ = false;
}

// Keeps the face data and the liveness flag for the test to inspect; the bitmap is dropped.
void FakeCapturePage::SetPicture(zandrel::FaceDetectionData face, zandrel::SharedBitmap,
                                 bool livenessOn) {
  factory_.Record("SetPicture");
  shownFace_ = face;
  shownLiveness_ = livenessOn;
}

void FakeCapturePage::EnableOK() {
  factory_.Record("EnableOK");
  okEnabled_ = true;
}

void FakeCapturePage::DisableOK() {
  factory_.Record("DisableOK");
  okEnabled_ = false;
}

std::int32_t FakeCapturePage::OwnTick() {
  return timerRunning_ ? controller_.FaceCapture_OnCaptureTimer(*this) : zandrel::kPageStay;
}

// Joins steps into one that runs a different step on each call. Three steps cover three ticks if
// the first two return kPageStay; a fourth call fails the test and exits the page. The position is
// stored in the closure, so a copy counts on by itself.
PageStep Sequence(std::vector<PageStep> steps) {
  return [steps = std::move(steps), next = std::size_t{0}](zandrel::LogonAppController& controller,
                                                           void* data) mutable -> std::int32_t {
    if (next == steps.size()) {
      ADD_FAILURE() << "the page outlived its script";
      return zandrel::kPageExit;
    }
    return steps[next++](controller, data);
  };
}

// Scripts of one kind queue up in order: the first serves the first page of that kind to run, the
// second the next one.
void FakePageFactory::Script(const std::string& kind, PageStep step) {
  scripts_[kind].push_back(std::move(step));
}

// Ends the page on its first scripted tick, unless the result is kPageStay, which would keep it
// going up to the tick limit.
void FakePageFactory::Script(const std::string& kind, std::int32_t result) {
  Script(kind, [result](zandrel::LogonAppController&, void*) { return result; });
}

// Removes the step it returns. An unknown kind gets an empty queue and, like a used-up one, yields
// an empty step, which callers must test before calling.
PageStep FakePageFactory::NextStep(const std::string& kind) {
  std::deque<PageStep>& queue = scripts_[kind];
  if (queue.empty()) return {};
  PageStep step = std::move(queue.front());
  queue.pop_front();
  return step;
}

// Messages have no page or loop: a step queued under "Message" is called once and its result
// returned as it is, otherwise the answer is OK. The step receives the message as its data pointer
// and should only read it, since the const is cast away.
std::int32_t FakePageFactory::ShowMessage(const zandrel::Message& message,
                                          zandrel::LogonAppController* controller) {
  Record("message " + std::string(message.Name().begin(), message.Name().end()));
  const PageStep step = NextStep("Message");
  return step ? step(*controller, const_cast<zandrel::Message*>(&message)) : zandrel::kPageOK;
}

// The kind is both the name in the record and the key for Script, so the two strings must match.
// The page keeps data as an untyped pointer for its steps, which have to cast it back to the type
// that the Create method received.
template <typename Page>
Page* FakePageFactory::Make(const std::string& kind, zandrel::LogonAppController* controller,
                            void* data) {
  Record("create " + kind);
  auto* page = new Page(*this, kind, *controller, data);
  ++livePages_;
  return page;
}

zandrel::LogonUI_VistaLogon* FakePageFactory::CreateVistaLogon(
    std::int32_t* result, zandrel::LogonAppController* controller) {
  return Make<FakeTilePage>("VistaLogon", controller, result);
}
zandrel::LogonUI_FaceCapture* FakePageFactory::CreateFaceIdentification(
    zandrel::LogonAppController* controller) {
  return Make<FakeCapturePage>("FaceIdentification", controller, nullptr);
}
zandrel::LogonUI_FaceCapture* FakePageFactory::CreateFaceEnrollment(
    zandrel::LogonAppController* controller) {
  return Make<FakeCapturePage>("FaceEnrollment", controller, nullptr);
}
zandrel::LogonUI_ProfileMgr_SelectOperation* FakePageFactory::CreateProfileMgr_SelectOperation(
    zandrel::OperationChoice* choice, zandrel::LogonAppController* controller) {
  return Make<FakePage<zandrel::LogonUI_ProfileMgr_SelectOperation>>("ProfileMgr_SelectOperation",
                                                                     controller, choice);
}
zandrel::LogonUI_ProfileMgr_Confirm* FakePageFactory::CreateProfileMgr_Confirm(
    zandrel::ProfileMgrConfirmData* data, zandrel::LogonAppController* controller) {
  return Make<FakePage<zandrel::LogonUI_ProfileMgr_Confirm>>("ProfileMgr_Confirm", controller,
                                                             data);
}
zandrel::LogonUI_ProfileMgr_Logon* FakePageFactory::CreateProfileMgr_Logon(
    zandrel::ProfileMgrLogonData* data, zandrel::LogonAppController* controller) {
  return Make<FakePage<zandrel::LogonUI_ProfileMgr_Logon>>("ProfileMgr_Logon", controller, data);
}
zandrel::LogonUI_ProfileMgr_SelectAccount* FakePageFactory::CreateProfileMgr_SelectAccount(
    zandrel::ProfileMgrSelectAccountData* data, zandrel::LogonAppController* controller) {
  return Make<FakePage<zandrel::LogonUI_ProfileMgr_SelectAccount>>("ProfileMgr_SelectAccount",
                                                                   controller, data);
}
zandrel::LogonUI_SelectAccountForLogon* FakePageFactory::CreateSelectAccountForLogon(
    zandrel::SelectAccountForLogonData* data, zandrel::LogonAppController* controller) {
  return Make<FakePage<zandrel::LogonUI_SelectAccountForLogon>>("SelectAccountForLogon", controller,
                                                                data);
}
zandrel::LogonUI_SetNewPassword* FakePageFactory::CreateSetNewPassword(
    zandrel::LogonCredentials* credentials, zandrel::LogonAppController* controller) {
  return Make<FakePage<zandrel::LogonUI_SetNewPassword>>("SetNewPassword", controller, credentials);
}
zandrel::LogonUI_ProfileMgr_Manage* FakePageFactory::CreateProfileMgr_Manage(
    zandrel::ProfileMgrManageData* data, zandrel::LogonAppController* controller) {
  return Make<FakeManagePage>("ProfileMgr_Manage", controller, data);
}
zandrel::LogonUI_FaceSettingsBasic* FakePageFactory::CreateFaceSettingsBasic(
    zandrel::FaceSettingsBasic* settings, zandrel::LogonAppController* controller) {
  return Make<FakePage<zandrel::LogonUI_FaceSettingsBasic>>("FaceSettingsBasic", controller,
                                                            settings);
}
zandrel::LogonUI_StartUp* FakePageFactory::CreateStartUp(zandrel::StartUpData* data,
                                                         zandrel::LogonAppController* controller) {
  return Make<FakePage<zandrel::LogonUI_StartUp>>("StartUp", controller, data);
}

// The counterpart of Make: it lowers the count of live pages and ignores null. The kind is read
// before the page is deleted, and a page that is not one of the fakes makes the cast throw with
// the count unchanged.
void FakePageFactory::DestroyUI(zandrel::LogonUIWindow* page) {
  if (page == nullptr) return;
  Record("destroy " + dynamic_cast<FakePageIdentity&>(*page).Kind());
  --livePages_;
  delete page;
}

}  // namespace fakepages
