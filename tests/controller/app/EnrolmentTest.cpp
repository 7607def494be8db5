// Enrolment of a face profile: capture, confirmation, registration, and the
// capture's reservation on every way out.
#include "controller/app/CaptureFlowTest.h"
#include "fakepages/MockEngine.h"

namespace {

using fakepages::CapturePage;
using fakepages::Sequence;
using fakepages::Watch;
using servicedouble::Reply;
using zandrel::kPageBack;
using zandrel::kPageOK;
using zandrel::LogonAppController;
using zandrel::LogonCredentials;
using zandrel::ProfileMgrConfirmData;

// Gives the tests ann's credentials, under the sid the capture fixture has for her, and a capture
// script set to one poll. A test may build its own controller, but Edit and Asked still reach the
// one service.
class EnrolmentTest : public CaptureFlowTest {
 protected:
  EnrolmentTest() {
    ann_.sid = kCaptureAnnSid;
    ann_.userName = L"ann";
    ann_.password = zandrel::StringSecured(L"ann-password");
    Edit([](Store&, Capture& capture) { capture.polls = 1; });
  }

  // The user waits for a good face, presses OK and watches the capture.
  static void ScriptCapture(fakepages::FakePageFactory& pages) {
    // The two steps run in this order on the same page: OK is pressed first, then the capture is
    // watched.
    pages.Script("FaceEnrollment",
                 Sequence({[](auto&, void* page) { return CapturePage(page).PressOK(); }, Watch}));
  }

  std::size_t Profiles() {
    std::size_t count = 0;
    Edit([&](Store& store, Capture&) { count = store.profiles.size(); });
    return count;
  }

  LogonCredentials ann_;
};

TEST_F(EnrolmentTest, AConfirmedCaptureIsRegisteredInPlaceAndCongratulated) {
  controller_.SetCaptureMode(LogonAppController::kCaptureForEnrolment);
  ScriptCapture(controller_.Pages());
  ProfileMgrConfirmData shown;
  controller_.Pages().Script("ProfileMgr_Confirm", [&](LogonAppController&, void* data) {
    shown = *static_cast<ProfileMgrConfirmData*>(data);
    return kPageOK;
  });
  EXPECT_EQ(controller_.EnrollFaceProfile(ann_), kPageOK);
  EXPECT_NE(shown.picture.Get(), nullptr);
  EXPECT_EQ(shown.account, static_cast<const zandrel::LogonAccount&>(ann_));
  EXPECT_EQ(shown.kind, 0);
  EXPECT_EQ(controller_.Pages().Messages(),
            std::vector<std::string>{"LogonInfo_CongratulateFaceProfileEnrolled"});
  EXPECT_EQ(Profiles(), 4u);
  EXPECT_EQ(Asked("RegisterNewProfileCached"), 1u);
  // No export tells this path from the one in the next test: the service registers the capture it
  // still holds, and the bytes don't pass through the controller.
  EXPECT_EQ(Asked("ExportResult"), 0u);
  EXPECT_EQ(Asked("Acquire"), 1u);
  EXPECT_EQ(Asked("Release"), 1u);
  EXPECT_FALSE(CaptureAcquired());
}

TEST_F(EnrolmentTest, AnEngineThatDoesNotKeepTheCaptureRegistersItsBytes) {
  using ::testing::_;
  using ::testing::Pointee;
  using ::testing::Return;
  fakepages::MockEngineController controller;
  controller.SetCaptureMode(LogonAppController::kCaptureForEnrolment);
  // The false answer steers the flow away from the cached registration: it exports the result once
  // and hands the bytes over itself.
  ON_CALL(controller.engine, IsCaptureCached()).WillByDefault(Return(false));
  EXPECT_CALL(controller.engine, RegisterNewProfileCached(_)).Times(0);
  // Without a Times clause the call must come exactly once. Pointee compares the vector behind the
  // pointer by its contents, so 1, 2, 3 must arrive in that order.
  EXPECT_CALL(controller.engine,
              RegisterNewProfile(_, Pointee(std::vector<std::uint8_t>{1, 2, 3})));
  ScriptCapture(controller.Pages());
  controller.Pages().Script("ProfileMgr_Confirm", kPageOK);
  EXPECT_EQ(controller.EnrollFaceProfile(ann_), kPageOK);
  EXPECT_EQ(Asked("ExportResult"), 1u);
  EXPECT_FALSE(CaptureAcquired());
}

TEST_F(EnrolmentTest, TheCaptureIsReleasedOnEveryWayOut) {
  const struct {
    const char* name;
    std::int32_t enrolment;
    std::int32_t confirmation;
    bool registrationFails;
    // The -1 of the last row is a filler, since that row expects an exception and its result isn't
    // compared.
    std::int32_t result;
  } cases[] = {
      {"enrolment page left", kPageBack, kPageOK, false, kPageBack},
      {"confirmation left", kPageOK, kPageBack, false, kPageBack},
      {"registration failed", kPageOK, kPageOK, true, -1},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    fakepages::TestAppController controller;
    controller.SetCaptureMode(LogonAppController::kCaptureForEnrolment);
    if (each.enrolment == kPageOK) {
      ScriptCapture(controller.Pages());
    } else {
      controller.Pages().Script("FaceEnrollment", each.enrolment);
    }
    controller.Pages().Script("ProfileMgr_Confirm", [&](LogonAppController&, void*) {
      if (each.registrationFails) {
        // Scripted replies are used up by the requests that follow, so the failure is set while
        // the confirmation page runs. Set before the flow began, it would meet an earlier request
        // than the registration.
        service_->Script(Reply::Exception("LogonException", "Exception::LogonException::Store",
                                          {{L"x", {{L"Error", L"6"}}}}));
      }
      return each.confirmation;
    });
    // The service outlives the rows and its request counts keep growing, so each row is judged by
    // the difference.
    const std::size_t releasesBefore = Asked("Release");
    const std::size_t registrationsBefore = Asked("RegisterNewProfileCached");
    if (each.registrationFails) {
      EXPECT_THROW(controller.EnrollFaceProfile(ann_), zandrel::Exception);
    } else {
      EXPECT_EQ(controller.EnrollFaceProfile(ann_), each.result);
    }
    EXPECT_EQ(Asked("Release") - releasesBefore, 1u);
    EXPECT_EQ(Asked("RegisterNewProfileCached") - registrationsBefore,
              each.registrationFails ? 1u : 0u);
    EXPECT_FALSE(CaptureAcquired());
    // This holds for the failing row too: the exception goes to the caller and no message is shown
    // here.
    EXPECT_TRUE(controller.Pages().Messages().empty());
    EXPECT_EQ(controller.Pages().LivePages(), 0);
    EXPECT_EQ(PageEvents(controller.Pages(), "create ProfileMgr_Confirm"),
              each.enrolment == kPageOK ? 1u : 0u);
  }
}

}  // namespace
