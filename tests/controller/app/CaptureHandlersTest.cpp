// The handlers behind the capture pages, driven by the scripted pages
// against the service double's capture.
#include "controller/app/CaptureFlowTest.h"
#include "support/LogRecordCapture.h"

namespace {

using fakepages::CapturePage;
using fakepages::Sequence;
using fakepages::Watch;
using servicedouble::FaceBytes;
using servicedouble::Reply;
using zandrel::LogonAppController;

using CaptureHandlersTest = CaptureFlowTest;

// A capture failure as the service reports it, with its Error value.
Reply CaptureFailure(int error) {
  // The Error value travels as text in a data node named like the exception itself. The handlers
  // choose by it whether to resume the capture, wait for the user or close the page.
  return Reply::Exception(
      "LogonException", "Exception::LogonException::Camera",
      {{L"Exception::LogonException::Camera", {{L"Error", std::to_wstring(error)}}}});
}

// Both scores must lie from 50 to 75, ends included, and a face must be found: 50 and 75 pass, 49
// or 76 in either place does not. A frame whose flag is set changes nothing, so the button keeps
// the state of the last frame without the flag. In the last row the flagged 49s leave OK enabled,
// and it is the unflagged 49s after them that disable it.
TEST_F(CaptureHandlersTest, TheEnrolmentOKFollowsTheFaceQualityUnlessTheFlagByteIsSet) {
  struct Frame {
    std::uint8_t flag;
    std::uint8_t faceFound;
    std::int32_t first;
    std::int32_t second;
  };
  const struct {
    std::vector<Frame> frames;
    bool okEnabled;
  } cases[] = {
      {{{0, 1, 50, 50}}, true},
      {{{0, 1, 50, 75}}, true},
      {{{0, 1, 49, 60}}, false},
      {{{0, 1, 60, 76}}, false},
      {{{0, 1, 60, 49}}, false},
      {{{0, 0, 60, 60}}, false},
      {{{1, 1, 50, 50}}, false},
      {{{0, 1, 50, 50}, {1, 0, 0, 0}}, true},
      {{{0, 1, 50, 50}, {1, 1, 49, 49}, {0, 1, 49, 49}}, false},
  };
  controller_.SetCaptureMode(LogonAppController::kCaptureForEnrolment);
  int row = 0;
  for (const auto& each : cases) {
    SCOPED_TRACE(row++);
    const auto show = [&](const Frame& frame) {
      Edit([&](Store&, Capture& capture) {
        capture.flag = frame.flag;
        capture.face = FaceBytes(frame.first, frame.second, frame.faceFound);
      });
    };
    // The first frame is in place before the page runs, so the first poll already reads it.
    show(each.frames[0]);
    std::size_t shown = 1;
    // Starting from the opposite of the expected value makes the row fail if the script never gets
    // to read the button.
    bool okEnabled = !each.okEnabled;
    controller_.Pages().Script("FaceEnrollment", [&](LogonAppController&, void* page) {
      // The button is read one step after the last frame was put in place, so that a poll has had
      // the chance to act on it. With two frames the first step puts in the second one and stays,
      // and the next step reads the button and leaves.
      if (shown == each.frames.size()) {
        okEnabled = CapturePage(page).OKEnabled();
        return zandrel::kPageBack;
      }
      show(each.frames[shown++]);
      return zandrel::kPageStay;
    });
    EXPECT_EQ(RunCapturePage("FaceEnrollment"), zandrel::kPageBack);
    EXPECT_EQ(okEnabled, each.okEnabled);
  }
  // Enrolment polls without an operation until the user presses OK.
  EXPECT_EQ(Asked("StartOperation"), 0u);
}

TEST_F(CaptureHandlersTest, AnEnrolmentCaptureEndsThePageWithOKBeforeItsPictureIsShown) {
  controller_.SetCaptureMode(LogonAppController::kCaptureForEnrolment);
  // With one poll of status 1 the capture takes two polls after OK: the first is still under way,
  // the second brings the result and ends the page.
  Edit([](Store&, Capture& capture) { capture.polls = 1; });
  controller_.Pages().Script(
      "FaceEnrollment",
      Sequence({[](auto&, void* page) { return CapturePage(page).PressOK(); }, Watch}));
  EXPECT_EQ(RunCapturePage("FaceEnrollment"), zandrel::kPageOK);
  // The tick before OK and the one of status 1 show their pictures.
  EXPECT_EQ(PageEvents("SetPicture"), 2u);
  EXPECT_EQ(Asked("StartOperation"), 1u);
  // Three polls against two pictures: the poll that completes the capture closes the page without
  // showing its own.
  EXPECT_EQ(Asked("CaptureCombined"), 3u);
}

TEST_F(CaptureHandlersTest, AnIdentificationThatFindsNobodyShowsThePictureAndGoesOn) {
  // An empty list is the answer that nobody was recognized. It must not end the page, so the third
  // step has to leave it by kPageBack.
  Edit([](Store& store, Capture&) { store.identified = {}; });
  controller_.Pages().Script(
      "FaceIdentification",
      Sequence({Watch, Watch, [](auto&, void*) { return zandrel::kPageBack; }}));
  EXPECT_EQ(RunCapturePage(), zandrel::kPageBack);
  EXPECT_EQ(Asked("IdentifyCached"), 1u);
  EXPECT_EQ(PageEvents("SetPicture"), 3u);

  // Profile 8 belongs to Bob in the fixture's store, so this second run on the same controller
  // ends with OK and selects his account.
  Edit([](Store& store, Capture&) { store.identified = {8}; });
  controller_.Pages().Script("FaceIdentification", Watch);
  EXPECT_EQ(RunCapturePage(), zandrel::kPageOK);
  // The count runs on over both pages: one question from the run without a match and one from this
  // run.
  ASSERT_EQ(Asked("IdentifyCached"), 2u);
  EXPECT_EQ(controller_.GetSelectedMatch().userName, L"bob");
}

// Identification is set up to answer with Bob's profile 8, so a page that identified instead of
// verifying would select the wrong user.
TEST_F(CaptureHandlersTest, ALockedWorkstationIsVerifiedForItsAccountAndNeverIdentified) {
  Edit([](Store& store, Capture&) {
    store.lastLocked = {L"PC", L"ann", kCaptureAnnSid, 1};
    store.identified = {8};
  });
  // The mode has to be set before the name, because SetUnlockMode clears the account to verify.
  controller_.SetUnlockMode(1);
  controller_.SetAccountToVerifyByName(L"ann");
  controller_.Pages().Script("FaceIdentification", Watch);
  EXPECT_EQ(RunCapturePage(), zandrel::kPageOK);
  // The name alone was given; the SID comes from the last locked account in the service's store.
  EXPECT_EQ(controller_.GetAccountToVerify().GetStrSid(), kCaptureAnnSid);
  EXPECT_EQ(controller_.GetSelectedMatch().userName, L"ann");
  EXPECT_EQ(Asked("VerifyCached"), 1u);
  EXPECT_EQ(Asked("IdentifyCached"), 0u);

  // No face profile of the locked account: the capture goes on.
  Edit([](Store& store, Capture&) { store.profiles.erase(store.profiles.begin()); });
  // The first profile, number 7, was Ann's. The page must now stay open for the second step, whose
  // kPageExit ends it.
  controller_.Pages().Script("FaceIdentification",
                             Sequence({Watch, [](auto&, void*) { return zandrel::kPageExit; }}));
  EXPECT_EQ(RunCapturePage(), zandrel::kPageExit);
  // The counts include the first run. The missing profile is found out by asking for a
  // verification, and identification does not step in for it.
  EXPECT_EQ(Asked("VerifyCached"), 2u);
  EXPECT_EQ(Asked("IdentifyCached"), 0u);
}

// Error 1 is shown and the capture starts again, hence two operations. Error 3 is shown too, but
// the timer stays off until the user acts. Error 9 closes the page with kPageBack and shows
// nothing there; the record stays pending for the caller.
TEST_F(CaptureHandlersTest, CaptureFailuresResumeResetTheCamerasOrCloseThePage) {
  const struct {
    int error;
    std::int32_t result;
    std::vector<std::string> shown;
    bool runningAfterwards;
    std::size_t operationsStarted;
  } cases[] = {
      {1, zandrel::kPageExit, {"Exception::LogonException::Camera"}, true, 2},
      {3, zandrel::kPageExit, {"Exception::LogonException::Camera"}, false, 1},
      {9, zandrel::kPageBack, {}, false, 1},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.error);
    // A controller of its own for each row keeps messages and a pending record from reaching the
    // next one.
    fakepages::TestAppController controller;
    bool running = !each.runningAfterwards;
    controller.Pages().Script("FaceIdentification",
                              Sequence({[&](auto&, void*) {
                                          // The scripted reply meets the next request to the
                                          // double, which is the poll of the tick after this step.
                                          service_->Script(CaptureFailure(each.error));
                                          return zandrel::kPageStay;
                                        },
                                        [&](auto&, void* page) {
                                          running = CapturePage(page).TimerRunning();
                                          return zandrel::kPageExit;
                                        }}));
    // The double lives through all rows, so its count of starts is compared as a difference.
    const std::size_t startsBefore = Asked("StartOperation");
    const std::int32_t result =
        controller.HoldPage(controller.Pages().CreateFaceIdentification(&controller))->RunModal();
    EXPECT_EQ(result, each.result);
    EXPECT_EQ(controller.Pages().Messages(), each.shown);
    EXPECT_EQ(Asked("StartOperation") - startsBefore, each.operationsStarted);
    // The page returns kPageExit from the second step, the one that reads the timer. When error 9
    // has closed the page earlier, the variable holds just its starting value.
    if (each.result == zandrel::kPageExit) {
      EXPECT_EQ(running, each.runningAfterwards);
    }
    if (each.result == zandrel::kPageBack) {
      // The flow that opened the page shows it.
      ASSERT_NE(controller.GetPendingException(), nullptr);
      EXPECT_EQ(controller.GetPendingException()->Name(), L"Exception::LogonException::Camera");
    }
  }
}

TEST_F(CaptureHandlersTest, AfterACameraFailureTheUserChoosesTheCameraAgain) {
  controller_.Pages().Script("FaceIdentification",
                             Sequence({[&](auto&, void* page) {
                                         // Names in the list: dropping it down refreshes nothing.
                                         CapturePage(page).DropDownCameras();
                                         // The one question is the page's own when it opened; a
                                         // filled list is not asked for again.
                                         EXPECT_EQ(Asked("EnumerateCameras"), 1u);
                                         // The failure is scripted after the drop-down, so it is
                                         // left for the next poll.
                                         service_->Script(CaptureFailure(2));
                                         return zandrel::kPageStay;
                                       },
                                       [&](auto&, void* page) {
                                         // Error 2 empties the list. That makes the next drop-down
                                         // ask the service again, which brings the count of
                                         // EnumerateCameras to 2.
                                         EXPECT_TRUE(CapturePage(page).CameraNames().empty());
                                         EXPECT_EQ(CapturePage(page).DropDownCameras(),
                                                   zandrel::kPageStay);
                                         EXPECT_EQ(CapturePage(page).CameraNames(),
                                                   (std::vector<std::wstring>{L"Front", L"Back"}));
                                         // Choosing a camera is what restarts the capture here:
                                         // the second StartOperation and the running timer follow
                                         // from it.
                                         return CapturePage(page).ChooseCamera(0);
                                       },
                                       [&](auto&, void* page) {
                                         EXPECT_TRUE(CapturePage(page).TimerRunning());
                                         return zandrel::kPageExit;
                                       }}));
  EXPECT_EQ(RunCapturePage(), zandrel::kPageExit);
  EXPECT_EQ(Asked("EnumerateCameras"), 2u);
  EXPECT_EQ(Asked("StartOperation"), 2u);
}

TEST_F(CaptureHandlersTest, TheHelpPagePausesARunningCaptureAndOnlyThat) {
  // So many polls keep the capture from completing while the steps run; a result would close the
  // page before the second help.
  Edit([](Store&, Capture& capture) { capture.polls = 100; });
  controller_.Pages().Script(
      "FaceIdentification",
      Sequence({[](auto&, void* page) { return CapturePage(page).PressHelp(); },
                [&](auto&, void*) {
                  // Error 4 stops the capture and does not resume it, so the next step presses
                  // help on a page that stands still.
                  service_->Script(CaptureFailure(4));
                  return zandrel::kPageStay;
                },
                [](auto&, void* page) { return CapturePage(page).PressHelp(); },
                [](auto&, void* page) {
                  EXPECT_FALSE(CapturePage(page).TimerRunning());
                  return zandrel::kPageExit;
                }}));
  EXPECT_EQ(RunCapturePage(), zandrel::kPageExit);
  const std::vector<std::string>& events = controller_.Pages().Events();
  const auto help = std::find(events.begin(), events.end(), "press help");
  ASSERT_NE(help, events.end());
  // Six events from the key press on give the order: the timer stops before the help page opens
  // and starts after it has closed. OK is disabled on both sides.
  EXPECT_EQ(std::vector<std::string>(help, help + 6),
            (std::vector<std::string>{"press help", "StopCaptureTimer", "DisableOK", "help page",
                                      "StartCaptureTimer", "DisableOK"}));
  // The first help and the camera failure pause a running capture; the
  // second help finds nothing to pause or resume.
  EXPECT_EQ(Asked("Stop"), 2u);
  // The two starts are the opening of the page and the return from the first help. A third would
  // mean that the second help had revived the failed capture.
  EXPECT_EQ(Asked("StartOperation"), 2u);
}

TEST_F(CaptureHandlersTest, AFailedPollIsLoggedAndTheNextTickPollsAgain) {
  testsupport::LogRecordCapture log(root_.Path() + "/records.log");
  controller_.Pages().Script(
      "FaceIdentification",
      Sequence({[&](auto&, void*) {
                  // The failure is a plain Exception, not a LogonException, and so takes the road
                  // of logging instead of the camera reactions.
                  service_->Script(Reply::Exception("Exception", "Exception::Sent"));
                  return zandrel::kPageStay;
                },
                Watch, [](auto&, void*) { return zandrel::kPageExit; }}));
  EXPECT_EQ(RunCapturePage(), zandrel::kPageExit);
  // One poll precedes the failure, one meets it and one follows, so the timer went on running.
  EXPECT_EQ(Asked("CaptureCombined"), 3u);
  // The handler has dealt with the exception, so its throw sites must not linger on the thread and
  // mix with those of a later one.
  EXPECT_EQ(zandrel::ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
  EXPECT_EQ(controller_.GetPendingException(), nullptr);
  const std::vector<std::string> records = log.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0].find("[zandrel::LogonAppController::FaceCapture_OnCaptureTimer]: "
                            "EXCEPTION CATCHED"),
            std::string::npos)
      << records[0];
}

// The cameras are listed while the page opens, and a failure there closes it at once: kPageBack
// for error 9, kPageExit for a failure of another type.
TEST_F(CaptureHandlersTest, APageWithoutCamerasClosesAsTheFailureAsks) {
  const struct {
    Reply failure;
    std::int32_t result;
  } cases[] = {
      {CaptureFailure(9), zandrel::kPageBack},
      {Reply::Exception("Exception", "Exception::Sent"), zandrel::kPageExit},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.failure.text);
    fakepages::TestAppController controller;
    // Met by the list's first question.
    service_->Script(each.failure);
    EXPECT_EQ(
        controller.HoldPage(controller.Pages().CreateFaceIdentification(&controller))->RunModal(),
        each.result);
    // The page shows nothing itself in either case and leaves the record with the controller.
    EXPECT_NE(controller.GetPendingException(), nullptr);
    EXPECT_TRUE(controller.Pages().Messages().empty());
  }
}

}  // namespace
