// The two capture pages run modally on the virtual clock against the
// scripted camera: the camera list's events, the Start button's state, the
// capture timer, the titles and liveness texts, the controller's handling
// of camera and service failures, the help around a running capture, and
// the pages as a person sees them, in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controller/LogonAppController.h"
#include "logonui/dialogs/PageTest.h"
#include "logonui/support/ModalScript.h"
#include "logonui/support/PageResources.h"
#include "logonui/support/ScriptedCapture.h"
#include "messages/ResourceStrings.h"
#include "pages/capture/CLogonUIMFC_FaceCapture.h"
#include "platform/WinUserControls.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"
#include "unmanaged/accounts/WinAccount.h"

namespace logonuitest {
namespace {

using platform::ui::PixelOf;
using platform::ui::TextOf;
using zandrel::LogonAppController;

constexpr int kCameraList = 1043;
constexpr int kFaceView = 1011;
constexpr int kHelpButton = 1057;
// The colour counted under the face by TextPixelsUnderTheFace, which matches it exactly, so a
// blended pixel does not count.
constexpr COLORREF kGreen = RGB(0, 255, 0);

enum class Kind { kIdentification, kEnrolment };

class CapturePagesTest : public PageTest {
 protected:
  using Steps = std::vector<ModalScript::Step>;

  // Runs the page of the kind with the steps, one per 20 ms tick; the last
  // step must end the page.
  std::int32_t Run(Kind kind, Steps steps) {
    // page_ is set before the modal loop starts, because the steps reach the window through it.
    // Each Run replaces it, so Page() and Control() refer to the page run last.
    page_ = kind == Kind::kEnrolment ? Pages().CreateFaceEnrollment(&app_)
                                     : Pages().CreateFaceIdentification(&app_);
    // The script has to exist before RunModal, which does not return until the page ends. Its
    // steps run inside that loop.
    ModalScript script(std::move(steps));
    const std::int32_t result = app_.HoldPage(page_)->RunModal();
    // Fails if the page ended before all its steps had run, which would otherwise skip their
    // checks silently. With an empty list the page has to end by itself.
    EXPECT_TRUE(script.Done());
    return result;
  }

  // The cast is unchecked, so it relies on CaptureAppController using a RecordingPageFactory as
  // its provider.
  RecordingPageFactory& Pages() {
    return static_cast<RecordingPageFactory&>(*app_.GetLogonUIProvider());
  }
  HWND Page() const { return page_->GetHandle(); }
  HWND Control(int id) const { return GetDlgItem(Page(), id); }
  LRESULT ToList(UINT message, WPARAM wParam = 0) const {
    return SendMessageW(Control(kCameraList), message, wParam, 0);
  }
  // What the list tells its page when the user opens or closes it.
  void ListNotifies(WORD code) const {
    // WM_COMMAND carries the control id in the low word and the notification code in the high
    // word. For CBN_DROPDOWN, which is 7, that gives 1043 + 7 * 65536 = 459795.
    SendMessageW(Page(), WM_COMMAND, static_cast<WPARAM>(kCameraList | (code << 16)),
                 reinterpret_cast<LPARAM>(Control(kCameraList)));
  }
  bool StartEnabled() const { return IsWindowEnabled(Control(IDOK)) != FALSE; }
  // Compares whole strings, argument included, so "SetCaptureCamera 0" and "SetCaptureCamera 1"
  // are counted apart.
  std::size_t Calls(const std::string& call) const {
    const auto& calls = app_.capture.calls;
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
  }
  // Captures the fixture and not the window, so the step can be put into a list before Run has
  // created the page. The handle is looked up when the step runs.
  ModalScript::Step Cancel() const {
    return [this] { ClickControl(Page(), IDCANCEL); };
  }
  // Pixels of the face's colour in the rows under a face of the default
  // frame (64 x 48 shown five times larger, the face ending at row 200).
  int TextPixelsUnderTheFace() const {
    // Scans rows 201 to 221 and columns 80 to 239, the middle half of a picture 64 * 5 = 320
    // pixels wide. Starting below row 200 keeps the face's own frame out of the count.
    int count = 0;
    for (int y = 201; y < 222; ++y) {
      for (int x = 80; x < 240; ++x) count += PixelOf(Control(kFaceView), {x, y}) == kGreen;
    }
    return count;
  }

  // Declared before app_, so the resources are in place when the controller is built and are
  // released only after it is destroyed.
  PageResources english_{Language::kEnglish};
  CaptureAppController app_;
  zandrel::LogonUI_FaceCapture* page_ = nullptr;
};

TEST_F(CapturePagesTest, OpeningTheCameraListRefreshesItOnlyWhenEmpty) {
  const Steps steps{
      [&] {
        // The list already holds two cameras here, so opening it must leave the running capture
        // alone. Once it has been emptied, the same notification stops the capture and fills the
        // list with two entries again.
        ListNotifies(CBN_DROPDOWN);
        EXPECT_EQ(Calls("Stop"), 0u);
        EXPECT_EQ(ToList(CB_GETCOUNT), 2);
        ToList(CB_RESETCONTENT);
        ListNotifies(CBN_DROPDOWN);
        EXPECT_EQ(Calls("Stop"), 1u);
        EXPECT_EQ(ToList(CB_GETCOUNT), 2);
      },
      Cancel()};
  EXPECT_EQ(Run(Kind::kIdentification, steps), zandrel::kPageBack);
}

TEST_F(CapturePagesTest, ClosingTheCameraListSelectsOnlyWithAnEntryChosen) {
  const Steps steps{
      [&] {
        // The page chose the first camera by itself when it opened, before any notification from
        // the list.
        EXPECT_EQ(Calls("SetCaptureCamera 0"), 1u);
        // An index of -1 clears the selection. Changing it by message sends the page no
        // notification, which is why the closing is reported by hand.
        ToList(CB_SETCURSEL, static_cast<WPARAM>(-1));
        ListNotifies(CBN_CLOSEUP);
        // rfind with position 0 matches only at the start of the string, so npos means that the
        // latest call was not a camera selection.
        EXPECT_EQ(app_.capture.calls.back().rfind("SetCaptureCamera", 0), std::string::npos);
        ToList(CB_SETCURSEL, 1);
        ListNotifies(CBN_CLOSEUP);
        EXPECT_EQ(Calls("SetCaptureCamera 1"), 1u);
      },
      Cancel()};
  Run(Kind::kIdentification, steps);
}

TEST_F(CapturePagesTest, TheStartButtonFollowsOnlyThePagesOwnRecordOfIt) {
  const Steps steps{
      [&] {
        page_->StopCaptureTimer();
        page_->EnableOK();
        EXPECT_TRUE(StartEnabled());
        // A second EnableOK finds it enabled already and does nothing.
        EnableWindow(Control(IDOK), FALSE);
        page_->EnableOK();
        EXPECT_FALSE(StartEnabled());
        // The window is already disabled, so what changes here is the page's record. The next
        // lines enable the window behind the page's back to see whether DisableOK then leaves it
        // alone.
        page_->DisableOK();
        // Nor does DisableOK while the page has not enabled it.
        EnableWindow(Control(IDOK), TRUE);
        page_->DisableOK();
        EXPECT_TRUE(StartEnabled());
        // The page's own disabling forgets its record, so that the next
        // EnableOK shows the button again.
        page_->EnableOK();
        // This disables the window and clears the record together. If the record were left set,
        // the EnableOK below would do nothing and Start would stay disabled.
        page_->ResetCameraList();
        EXPECT_FALSE(StartEnabled());
        EXPECT_EQ(TextOf(Control(kCameraList)), L"Please choose a webcam.");
        page_->EnableOK();
        EXPECT_TRUE(StartEnabled());
      },
      Cancel()};
  Run(Kind::kEnrolment, steps);
}

TEST_F(CapturePagesTest, ACaptureTickAfterTheTimerStoppedGoesToDefaultProcessing) {
  int polls = 0;
  const Steps steps{
      [] {}, [] {},
      [&] {
        // The two empty steps before this one give the capture time to poll, so the unchanged
        // count checked later is that of a capture that really ran.
        EXPECT_GT(app_.capture.Polls(), 0);
        page_->StopCaptureTimer();
        // The second call finds the timer stopped already and must do no harm.
        page_->StopCaptureTimer();
        polls = app_.capture.Polls();
        // Delivers by hand a tick that arrives after the timer has stopped. The next step compares
        // the counts, which would also reveal a timer that was still running.
        SendMessageW(Page(), WM_TIMER, zandrel::kCaptureTimer, 0);
      },
      [&] { EXPECT_EQ(app_.capture.Polls(), polls); },
      Cancel()};
  Run(Kind::kIdentification, steps);
}

TEST_F(CapturePagesTest, ATickThatAnswers3EndsThePageWithOK) {
  app_.capture.completeAtPoll = 3;
  // With a cached capture and one match from the engine, the identification succeeds once the
  // capture completes at the third poll.
  ON_CALL(app_.engine, IsCaptureCached()).WillByDefault(::testing::Return(true));
  ON_CALL(app_.engine, IdentifyCached(::testing::_, ::testing::_))
      .WillByDefault([](std::vector<std::int32_t>& ids,
                        std::vector<zandrel::LogonCredentials>& matches) {
        ids = {7};
        matches.resize(1);
      });
  EXPECT_EQ(Run(Kind::kIdentification, {}), zandrel::kPageOK);
  // The count stays at exactly 3, so no poll follows the tick that ended the page.
  EXPECT_EQ(app_.capture.Polls(), 3);
}

TEST_F(CapturePagesTest, TitlesFollowThePageAndTheUnlockMode) {
  const struct {
    Kind kind;
    bool unlock;
    const wchar_t* title;
  } cases[] = {
      {Kind::kIdentification, false, L"LogOn with face"},
      {Kind::kIdentification, true, L"Unlock 'ann'"},
      {Kind::kEnrolment, false, L"Register new face"},
      {Kind::kEnrolment, true, L"Register new face"},
  };
  for (const auto& c : cases) {
    // app_ is shared by all the cases, so both modes are set afresh in each one. Otherwise the
    // unlock mode of the second case would carry over into the third.
    app_.SetUnlockMode(c.unlock ? LogonAppController::kUnlockScenario : 0);
    app_.SetCaptureMode(c.kind == Kind::kEnrolment ? LogonAppController::kCaptureForEnrolment
                                                          : LogonAppController::kCaptureForLogon);
    if (c.unlock) {
      // The quoted name in the unlock title comes from this account. The enrolment page keeps its
      // own title even with the same account and mode set.
      app_.SetAccountToVerify(zandrel::WinAccount(L"PC", L"ann", L"S-1-5-21-7-7-7-1001", 1));
    }
    Run(c.kind, {[&] { EXPECT_EQ(TextOf(Page()), c.title); }, Cancel()});
  }
}

TEST_F(CapturePagesTest, WithLivenessOffOnlyTheIdentificationPageWritesUnderTheFace) {
  for (const Kind kind : {Kind::kIdentification, Kind::kEnrolment}) {
    SCOPED_TRACE(kind == Kind::kEnrolment ? "enrolment" : "identification");
    // The three empty steps leave time for a frame with a face to be drawn before the pixels are
    // counted.
    Run(kind, {[] {}, [] {}, [] {}, [&] {
                 if (kind == Kind::kEnrolment) {
                   EXPECT_EQ(TextPixelsUnderTheFace(), 0);
                 } else {
                   EXPECT_GT(TextPixelsUnderTheFace(), 0);
                 }
               },
               Cancel()});
  }
}

TEST_F(CapturePagesTest, ACameraErrorOfReason1IsShownOverThePageAndTheCaptureGoesOn) {
  app_.capture.pollFailures[2] = CameraFailure(1);
  int polls = 0;
  const Steps steps{
      [] {}, [] {}, [] {}, [] {}, [] {},
      [&] {
        // The message covers a page that is hidden but not ended. The count stands at 2, the poll
        // that failed, although several ticks have passed, so the capture waits while the message
        // is open.
        EXPECT_NE(NewestPage(), Page());
        EXPECT_FALSE(IsWindowVisible(Page()));
        EXPECT_EQ(app_.capture.Polls(), 2);
        ClickControl(NewestPage(), IDOK);
      },
      [] {}, [] {}, [] {},
      [&] {
        EXPECT_EQ(NewestPage(), Page());
        polls = app_.capture.Polls();
        // More polls than at the failure show that closing the message resumed the capture without
        // the user choosing the camera again.
        EXPECT_GT(polls, 2);
      },
      Cancel()};
  EXPECT_EQ(Run(Kind::kIdentification, steps), zandrel::kPageBack);
  // Comparing the whole list also proves that the failure was reported only once.
  EXPECT_EQ(Pages().Messages(), std::vector<std::string>{"Exception::LogonException::Camera"});
}

TEST_F(CapturePagesTest, ACameraErrorOfReason3ResetsTheListAndStartReturnsWithAGoodFace) {
  app_.SetCaptureMode(LogonAppController::kCaptureForEnrolment);
  app_.capture.pollFailures[2] = CameraFailure(3);
  const Steps steps{
      [] {}, [] {},
      [&] { EXPECT_TRUE(StartEnabled()); },
      [] {}, [] {}, [] {},
      [&] { ClickControl(NewestPage(), IDOK); },
      [&] {
        // Unlike reason 1, this failure leaves the list empty but usable and Start disabled, so
        // the user has to choose a camera again.
        EXPECT_EQ(NewestPage(), Page());
        EXPECT_EQ(ToList(CB_GETCOUNT), 0);
        EXPECT_TRUE(IsWindowEnabled(Control(kCameraList)));
        EXPECT_FALSE(StartEnabled());
        // Acts as the user would, and the order matters: opening the empty list fills it, only
        // then is there an entry 0 to select, and closing it tells the page of the choice. Start
        // comes back a few ticks later.
        ListNotifies(CBN_DROPDOWN);
        ToList(CB_SETCURSEL, 0);
        ListNotifies(CBN_CLOSEUP);
      },
      [] {}, [] {},
      [&] { EXPECT_TRUE(StartEnabled()); },
      Cancel()};
  Run(Kind::kEnrolment, steps);
}

TEST_F(CapturePagesTest, AServiceFailureIsKeptAndEndsThePageWithCancel) {
  app_.capture.cameraFailure = ServiceFailure();
  // The list of steps is empty, so it is the failure itself that ends the page. A camera error, by
  // contrast, shows a message and lets the page go on.
  EXPECT_EQ(Run(Kind::kIdentification, {}), zandrel::kPageBack);
  // The exception does not leave RunModal. The controller keeps it, where the caller can find it
  // after the page has ended.
  ASSERT_NE(app_.GetPendingException(), nullptr);
}

TEST_F(CapturePagesTest, TheHelpPausesTheCaptureWhileItIsOpen) {
  int polls = 0;
  const Steps steps{
      [] {},
      [&] { ClickControl(Page(), kHelpButton); },
      [&] {
        EXPECT_NE(NewestPage(), Page());
        // Opening the help stops the capture itself, not just the polling.
        EXPECT_EQ(Calls("Stop"), 1u);
        polls = app_.capture.Polls();
      },
      [] {}, [] {},
      [&] {
        // Two empty ticks have passed with the help open and the count has not moved. After the
        // help is closed it must grow again, which the last check confirms.
        EXPECT_EQ(app_.capture.Polls(), polls);
        ClickControl(NewestPage(), IDOK);
      },
      [] {}, [] {},
      [&] { EXPECT_GT(app_.capture.Polls(), polls); },
      Cancel()};
  Run(Kind::kIdentification, steps);
  EXPECT_EQ(Pages().Messages(), std::vector<std::string>{"LogonHelp_FaceCaptureRecog"});
}

TEST_F(CapturePagesTest, ScreenshotsOfBothPagesWithoutAFrameAndWithAGreenAndARedFace) {
  const zandrel::SharedBitmap frame = zandrel::BitmapOfPicture(CameraFrameBytes(640, 480));
  // The green and red shots differ only in the last argument of FaceAt, 60 against 80. The third
  // shot repeats the green face with liveness on.
  const struct {
    const char* name;
    zandrel::FaceDetectionData face;
    bool liveness;
  } shots[] = {
      {"green", FaceAt(220, 100, 200, 240, 60, 60), false},
      {"red", FaceAt(220, 100, 200, 240, 60, 80), false},
      {"liveness_on", FaceAt(220, 100, 200, 240, 60, 60), true},
  };
  for (const Kind kind : {Kind::kIdentification, Kind::kEnrolment}) {
    const std::string page = kind == Kind::kEnrolment ? "capture_enrolment_" : "capture_identification_";
    Steps steps{[&] {
      // The timer is stopped first, so that no poll replaces the pictures set by hand. The list is
      // then rebuilt with two names, which gives the first screenshot cameras but no frame.
      page_->StopCaptureTimer();
      page_->ResetCameraList();
      page_->AddCameraNames(2);
      page_->SelectCamera(0);
      page_->EnableCameraList();
    }, [&] { platform::ui::SaveScreenshot("logonui", page + "no_frame"); }};
    for (const auto& shot : shots) {
      // Setting the picture and saving it are separate steps, so the page can paint in between.
      // The steps hold references to frame, page and the entries of shots, which is sound because
      // Run finishes within the same turn of the loop.
      steps.push_back([&] { page_->SetPicture(shot.face, frame, shot.liveness); });
      steps.push_back([&] { platform::ui::SaveScreenshot("logonui", page + shot.name); });
    }
    steps.push_back(Cancel());
    Run(kind, steps);
  }
}

// The German templates carry the same controls: each page is made from its
// German template, titled and captioned from the German strings, and draws
// the frame, the face and (identification) the German liveness-off text.
TEST_F(CapturePagesTest, TheGermanTemplatesShowBothPagesInGerman) {
  // Lives on top of the fixture's English resources and, being a local, is released before them.
  const PageResources german(Language::kGerman);
  const struct {
    Kind kind;
    WORD dialog;
    unsigned title;
    const char* shot;
  } cases[] = {
      {Kind::kIdentification, 101, 141, "capture_identification_de"},
      {Kind::kEnrolment, 119, 140, "capture_enrolment_de"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    Run(c.kind, {[&] {
                   // The template is checked as well as the title, because an English template
                   // given a German title would pass the title check alone.
                   EXPECT_EQ(platform::TemplateOfDialog(Page()), ResourceDialog(c.dialog));
                   EXPECT_EQ(TextOf(Page()), zandrel::LoadResourceString(c.title));
                 },
                 [] {}, [] {},
                 [&] {
                   // Compares two truth values: text under the face is required on the
                   // identification page and must be absent on the enrolment page.
                   EXPECT_EQ(TextPixelsUnderTheFace() > 0, c.kind == Kind::kIdentification);
                   platform::ui::SaveScreenshot("logonui", c.shot);
                 },
                 Cancel()});
  }
}

}  // namespace
}  // namespace logonuitest
