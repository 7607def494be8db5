// The controller's own state: process kind, locked account, pending record
// and its collaborators.
#include <stdexcept>

#include "controller/ControllerTest.h"
#include "support/LogRecordCapture.h"

namespace {

using servicedouble::Reply;
using zandrel::WinAccount;

constexpr wchar_t kLockedAnnSid[] = L"S-1-5-21-7-7-7-1001";

std::string UserToken(const std::string& sid) { return "user=" + sid + ";group=WD"; }

// The limit lies between 15 and 16 characters: "S-1-5-21-1-2-34" has 15 and answers no,
// "S-1-5-21-1-2-345" has 16 and answers yes.
TEST_F(ControllerTest, InTestAnswersByTheLengthOfTheProcessUsersSidOnce) {
  const struct {
    const char* sid;
    bool inTest;
  } cases[] = {{"S-1-5-18", false}, {"S-1-5-21-1-2-34", false}, {"S-1-5-21-1-2-345", true}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.sid);
    // The answer is kept in the controller, so each row needs a new one.
    fakepages::TestAppController controller;
    {
      testsupport::ScopedEnvironment token(platform::kTokenVariable, UserToken(each.sid).c_str());
      EXPECT_EQ(controller.InTest(), each.inTest);
    }
    // Determined once: another token changes nothing.
    testsupport::ScopedEnvironment other(
        platform::kTokenVariable, UserToken(each.inTest ? "S-1-5-18" : "S-1-5-21-1-2-3-4").c_str());
    // The second token would give the opposite answer, 8 characters after a yes and 16 after a no,
    // so an unchanged result shows that the SID was not read again.
    EXPECT_EQ(controller.InTest(), each.inTest);
  }
}

TEST_F(ControllerTest, InTestAnswersNoForGoodWhenTheProcessAccountCannotBeTaken) {
  testsupport::LogRecordCapture log(root_.Path() + "/records.log");
  {
    testsupport::ScopedEnvironment broken(platform::kTokenVariable, "user=not-a-sid");
    // The text is no SID, so the account cannot be built. InTest must catch that failure, answer
    // no and leave the throw-site trace empty.
    EXPECT_FALSE(controller_.InTest());
  }
  EXPECT_EQ(zandrel::ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
  EXPECT_FALSE(controller_.InTest());
  std::size_t errorRecords = 0;
  for (const std::string& record : log.Records()) {
    // The comparison gives a bool, which adds 1 for a matching record and 0 for another.
    errorRecords += record.find(
                        "[zandrel::LogonAppController::InTest]: Error getting current "
                        "logged on user account") != std::string::npos;
  }
  // One record for two calls: the failed attempt counts as the answer and is not repeated,
  // although the second call ran under a valid token.
  EXPECT_EQ(errorRecords, 1u);
}

TEST_F(ControllerTest, UnlockModeAndAccountToVerify) {
  controller_.SetAccountToVerify(WinAccount(L"DOM", L"ann", kLockedAnnSid, 1));
  EXPECT_EQ(controller_.GetAccountName(), L"ann");
  EXPECT_EQ(controller_.GetAccountToVerify(), WinAccount(L"DOM", L"ann", kLockedAnnSid, 1));

  // Setting the mode also drops the account, so callers have to set the mode first and the account
  // afterwards.
  controller_.SetUnlockMode(1);
  EXPECT_EQ(controller_.GetUnlockMode(), 1);
  EXPECT_EQ(controller_.GetAccountName(), L"");
  EXPECT_EQ(controller_.GetAccountToVerify(), WinAccount());

  controller_.SetAccountToVerifyByName(L"bob");
  EXPECT_EQ(controller_.GetAccountName(), L"bob");
  // An account given by name has an empty domain and SID and the type 8 until the service
  // completes it.
  EXPECT_EQ(controller_.GetAccountToVerify(), WinAccount(L"", L"bob", L"", 8));
}

TEST_F(ControllerTest, AnAccountKnownByNameIsCompletedByTheServiceBeforeTheEnrolmentQuestion) {
  StartService();
  service_->Edit([](servicedouble::Store& store, servicedouble::CaptureScript&) {
    store.lastLocked = {L"DOM", L"ann", kLockedAnnSid, 1};
    store.profiles.push_back({7, kLockedAnnSid, {}});
  });
  // The name matches the last locked account in the store, from which the controller takes the
  // domain, SID and type. The completed account is kept, so the second question goes straight to
  // IsEnrolled.
  controller_.SetAccountToVerifyByName(L"ann");
  EXPECT_TRUE(controller_.IsCurrentAccountEnrolled());
  EXPECT_EQ(controller_.GetAccountToVerify(), WinAccount(L"DOM", L"ann", kLockedAnnSid, 1));
  EXPECT_TRUE(controller_.IsCurrentAccountEnrolled());
  EXPECT_EQ(Operations(),
            (std::vector<std::string>{"GetLastLockedWinAccount", "IsEnrolled", "IsEnrolled"}));
}

TEST_F(ControllerTest, AnUnknownAccountIsNotEnrolledAndOtherFailuresGoOn) {
  StartService();
  // The account has its SID already, so no completion comes first and the scripted failure meets
  // the enrolment question itself.
  controller_.SetAccountToVerify(WinAccount(L"DOM", L"ann", kLockedAnnSid, 1));
  service_->Script(
      Reply::Exception("ObjectNotFoundException", "Exception::WinAccountNotFoundBySID"));
  EXPECT_FALSE(controller_.IsCurrentAccountEnrolled());
  EXPECT_EQ(zandrel::ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
  service_->Script(Reply::Exception("Exception", "Exception::Sent"));
  // Just the unknown account means "not enrolled". Another failure has to reach the caller, or a
  // broken service would look like a missing enrolment.
  EXPECT_THROW(controller_.IsCurrentAccountEnrolled(), zandrel::Exception);
}

TEST_F(ControllerTest, APendingRecordIsShownOnceAndAnUnnamedOneNotAtAll) {
  // The wizard's exception does not leave EditFaceSettingsBasic: it becomes the pending record, is
  // shown by its text and is then cleared, so showing again adds no message.
  controller_.wizard = [](std::int32_t) { throw std::runtime_error("Broken"); };
  controller_.EditFaceSettingsBasic();
  EXPECT_EQ(controller_.Pages().Messages(), std::vector<std::string>{"Broken"});
  EXPECT_EQ(controller_.GetPendingException(), nullptr);
  controller_.ShowPendingException();
  EXPECT_EQ(controller_.Pages().Messages().size(), 1u);

  // An empty text leaves nothing to show, but the record must still be cleared, or it would stay
  // pending for a later call.
  controller_.wizard = [](std::int32_t) { throw std::runtime_error(""); };
  controller_.EditFaceSettingsBasic();
  EXPECT_EQ(controller_.Pages().Messages().size(), 1u);
  EXPECT_EQ(controller_.GetPendingException(), nullptr);
  EXPECT_EQ(controller_.wizardStarts, (std::vector<std::int32_t>{4, 4}));
}

TEST_F(ControllerTest, AFailedDisplayKeepsTheRecordPending) {
  controller_.wizard = [](std::int32_t) { throw zandrel::LogonException::AccessDenied(); };
  controller_.Pages().Script("Message", [](zandrel::LogonAppController&, void*) -> std::int32_t {
    // The message page fails while the refusal is being shown. This second exception goes out to
    // the caller, and the record may be cleared just after a display that succeeded, so
    // AccessDenied is still pending and not replaced by "display".
    throw std::runtime_error("display");
  });
  EXPECT_THROW(controller_.EditFaceSettingsBasic(), std::runtime_error);
  ASSERT_NE(controller_.GetPendingException(), nullptr);
  EXPECT_EQ(controller_.GetPendingException()->Name(), L"Exception::LogonException::AccessDenied");
}

TEST_F(ControllerTest, TheServiceProxiesShareOneClientMadeOnFirstUse) {
  StartService();
  zandrel::WinLogonEngine* engine = controller_.GetEngine();
  EXPECT_EQ(controller_.GetEngine(), engine);
  // Making the engine proxy does not contact the service; the registration comes with the first
  // request, here Ready.
  EXPECT_TRUE(service_->Registrations().empty());
  EXPECT_TRUE(engine->Ready());
  controller_.GetFaceCaptureControl()->EnumerateCameras();
  // The capture control's request adds no registration, which shows that it uses the client the
  // engine has already registered.
  EXPECT_EQ(service_->Registrations().size(), 1u);
  EXPECT_EQ(controller_.GetLogonUIProvider(), controller_.GetLogonUIProvider());
}

}  // namespace
