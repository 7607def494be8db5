// The face logon and the profile manager's logon, over the scripted pages
// and the service double.
#include "controller/app/CaptureFlowTest.h"
#include "fakepages/MockEngine.h"
#include "support/LogRecordCapture.h"

namespace {

using fakepages::Watch;
using servicedouble::Reply;
using zandrel::kPageBack;
using zandrel::kPageExit;
using zandrel::kPageOK;
using zandrel::LogonAppController;
using zandrel::LogonCredentials;
using zandrel::ProfileMgrLogonData;
using zandrel::SelectAccountForLogonData;
using zandrel::StringSecured;

class FaceLogonTest : public CaptureFlowTest {
 protected:
  // The camera finds ann, whose Windows password is no longer the one the
  // service keeps; the service refuses the kept one with the reason.
  void RecogniseAnnWithAChangedPassword(std::int32_t reason) {
    // Three edits act together: the next capture finds profile 7, which is ann's; the first
    // account, also hers, gets a password other than the kept one; and the refusal carries the
    // given reason. In the tests below, reason 0 leads to the new password page and reason 3 only
    // to a message.
    Edit([reason](Store& store, Capture&) {
      store.identified = {7};
      store.accounts[0].changedPassword = L"ann-new-password";
      store.refusalReason = reason;
    });
    controller_.Pages().Script("FaceIdentification", Watch);
  }
};

// A page that types the password into its credentials and ends with OK.
fakepages::PageStep TypePassword(const wchar_t* password) {
  // The lambda copies the pointer, not the text, so the string must live until the page runs; the
  // callers pass literals.
  return [password](LogonAppController&, void* data) {
    static_cast<LogonCredentials*>(data)->password = StringSecured(password);
    return kPageOK;
  };
}

// The manager's logon page: the account at `selected`, by password or by
// face, ended with `result`.
fakepages::PageStep ChooseLogon(std::int32_t selected, const wchar_t* password,
                                std::int32_t result = kPageOK) {
  return [=](LogonAppController&, void* data) {
    auto& logon = *static_cast<ProfileMgrLogonData*>(data);
    logon.selected = selected;
    // A null password stands for a logon by face, so a caller picks the route with this one
    // argument.
    logon.byFace = password == nullptr ? 1 : 0;
    logon.password = StringSecured(password);
    return result;
  };
}

TEST_F(FaceLogonTest, AnEmptyStoreOpensNoCapturePage) {
  Edit([](Store& store, Capture&) { store.profiles.clear(); });
  EXPECT_EQ(controller_.IdentifyForLogon(), kPageBack);
  EXPECT_EQ(controller_.Pages().Messages(),
            std::vector<std::string>{"LogonInfo_NoFaceProfilesRegisteredForLogon"});
  EXPECT_EQ(controller_.Pages().Events().size(), 1u);
}

// The choice is an index into the matches in the order the service gave them, not a profile id:
// for 9, 7, 8 an index of 1 picks 7, which is ann. A single match skips the selection page, so the
// first row's choice is never read.
TEST_F(FaceLogonTest, TheMatchesAreChosenAmongOnlyWhenThereAreSeveral) {
  const struct {
    std::vector<std::int32_t> identified;
    std::int32_t choice;
    std::int32_t choiceResult;
    std::int32_t result;
    std::wstring chosen;
  } cases[] = {
      {{8}, 0, kPageOK, kPageOK, L"bob"},
      {{7, 8, 9}, 2, kPageOK, kPageOK, L"cid"},
      {{9, 7, 8}, 1, kPageOK, kPageOK, L"ann"},
      {{7, 8, 9}, 2, kPageBack, kPageBack, L""},
      // The page's index past the list, or none: nobody is chosen.
      {{7, 8, 9}, 3, kPageOK, kPageBack, L""},
      {{7, 8}, -1, kPageOK, kPageBack, L""},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.identified.size());
    fakepages::TestAppController controller;
    Edit([&](Store& store, Capture&) { store.identified = each.identified; });
    controller.Pages().Script("FaceIdentification", Watch);
    std::vector<std::wstring> offered;
    std::size_t pictures = 0;
    controller.Pages().Script("SelectAccountForLogon", [&](LogonAppController&, void* data) {
      auto& choice = *static_cast<SelectAccountForLogonData*>(data);
      for (const auto& account : choice.accounts) offered.push_back(account.userName);
      pictures = choice.pictures.size();
      choice.selected = each.choice;
      return each.choiceResult;
    });
    // The service is shared by the rows, so only the difference counts. One validation is due when
    // somebody was chosen, and none when the page was left or its index was out of range.
    const std::size_t validationsBefore = Asked("ValidateCredentials");
    EXPECT_EQ(controller.IdentifyForLogon(), each.result);
    if (each.identified.size() == 1) {
      EXPECT_TRUE(offered.empty());
    } else {
      EXPECT_EQ(offered.size(), each.identified.size());
      EXPECT_EQ(pictures, each.identified.size());
    }
    EXPECT_EQ(Asked("ValidateCredentials") - validationsBefore, each.chosen.empty() ? 0u : 1u);
    if (!each.chosen.empty()) {
      EXPECT_EQ(controller.GetSelectedMatch().userName, each.chosen);
    }
    EXPECT_EQ(controller.Pages().LivePages(), 0);
  }
}

// The kept password is refused with reason 0, which opens the new password page. The first typed
// password is sent with SetCredentials and refused, the page runs again, and the second is
// accepted. That makes two SetCredentials requests and two page runs, but only one message for the
// two refusals.
TEST_F(FaceLogonTest, AStalePasswordIsReplacedUntilTheServiceTakesTheNewOne) {
  testsupport::LogRecordCapture log(root_.Path() + "/records.log");
  RecogniseAnnWithAChangedPassword(0);
  controller_.Pages().Script("SetNewPassword", TypePassword(L"a-wrong-one"));
  controller_.Pages().Script("SetNewPassword", TypePassword(L"ann-new-password"));
  EXPECT_EQ(controller_.IdentifyForLogon(), kPageOK);
  EXPECT_EQ(controller_.GetSelectedMatch().password.text, L"ann-new-password");
  EXPECT_EQ(PageEvents("run SetNewPassword"), 2u);
  EXPECT_EQ(controller_.Pages().Messages(),
            std::vector<std::string>{"Exception::CredentialsValidation"});
  EXPECT_EQ(Asked("SetCredentials"), 2u);
  // Both refusals were handled inside the flow, so neither may leave a throw site behind on this
  // thread.
  EXPECT_EQ(zandrel::ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
  // The stale password's refusal and the wrong new one's.
  std::size_t caught = 0;
  for (const std::string& record : log.Records()) {
    caught += record.find("[zandrel::LogonAppController::IdentifyForLogon]: EXCEPTION CATCHED") !=
              std::string::npos;
  }
  EXPECT_EQ(caught, 2u);
}

TEST_F(FaceLogonTest, LeavingTheNewPasswordPageKeepsTheOldPassword) {
  RecogniseAnnWithAChangedPassword(0);
  controller_.Pages().Script("SetNewPassword", kPageBack);
  EXPECT_EQ(controller_.IdentifyForLogon(), kPageBack);
  EXPECT_EQ(controller_.GetSelectedMatch().password.text, L"ann-password");
  EXPECT_EQ(Asked("SetCredentials"), 0u);
}

// With reason 3 the new password page isn't opened: the refusal is shown and the result is still
// OK, with ann as the selected match.
TEST_F(FaceLogonTest, ARefusalForAnotherReasonIsShownAndTheAccountStillLogsOn) {
  RecogniseAnnWithAChangedPassword(3);
  EXPECT_EQ(controller_.IdentifyForLogon(), kPageOK);
  EXPECT_EQ(controller_.Pages().Messages(),
            std::vector<std::string>{"Exception::CredentialsValidation"});
  EXPECT_EQ(controller_.GetSelectedMatch().userName, L"ann");
  EXPECT_EQ(PageEvents("create SetNewPassword"), 0u);
}

TEST_F(FaceLogonTest, AWrongPasswordBringsTheManagersLogonBackWithTheErrorShown) {
  // Index 1 is bob in both passes. The first password is refused, the message is answered and the
  // same page runs again with the second step; the account list is fetched once for both.
  controller_.Pages().Script("ProfileMgr_Logon", ChooseLogon(1, L"not-bobs"));
  controller_.Pages().Script("ProfileMgr_Logon", ChooseLogon(1, L"bob-password"));
  LogonCredentials proved;
  EXPECT_EQ(controller_.Logon(0, proved), kPageOK);
  EXPECT_EQ(proved.userName, L"bob");
  EXPECT_EQ(proved.password.text, L"bob-password");
  EXPECT_EQ(controller_.Pages().Messages(),
            std::vector<std::string>{"Exception::CredentialsValidation"});
  // One page, run at every pass.
  EXPECT_EQ(PageEvents("create ProfileMgr_Logon"), 1u);
  EXPECT_EQ(PageEvents("run ProfileMgr_Logon"), 2u);
  EXPECT_EQ(Asked("GetLoginsForManagement"), 1u);
  EXPECT_EQ(Asked("Acquire"), 0u);
}

TEST_F(FaceLogonTest, AStopAfterARefusedPasswordIsNoProof) {
  // The stop is requested while the page is still up, and then the wrong password is entered. It
  // is validated once, and the refusal ends the logon with exit where it would otherwise bring the
  // page back.
  controller_.Pages().Script("ProfileMgr_Logon", [](LogonAppController& controller, void* data) {
    controller.RequestStop();
    return ChooseLogon(1, L"not-bobs")(controller, data);
  });
  LogonCredentials proved;
  EXPECT_EQ(controller_.Logon(0, proved), kPageExit);
  EXPECT_EQ(Asked("ValidateCredentials"), 1u);
}

TEST_F(FaceLogonTest, TheManagersLogonByFaceVerifiesTheChosenAccount) {
  controller_.Pages().Script("ProfileMgr_Logon", ChooseLogon(2, nullptr));
  controller_.Pages().Script("FaceIdentification", Watch);
  LogonCredentials proved;
  // A first argument of 1 takes the accounts from GetLoginsForSettings, where 0 takes them from
  // GetLoginsForManagement. The face is verified against cid alone, and the password in proved
  // comes with the match, as none was typed.
  EXPECT_EQ(controller_.Logon(1, proved), kPageOK);
  EXPECT_EQ(proved.userName, L"cid");
  EXPECT_EQ(proved.password.text, L"cid-password");
  EXPECT_EQ(Asked("GetLoginsForSettings"), 1u);
  EXPECT_EQ(Asked("VerifyCached"), 1u);
  EXPECT_EQ(Asked("IdentifyCached"), 0u);
  EXPECT_EQ(Asked("Release"), 1u);
  EXPECT_FALSE(CaptureAcquired());
}

TEST_F(FaceLogonTest, TheManagersLogonEndsWhenTheUserLeavesAPage) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, fakepages::PageStep>> pages;
    std::int32_t result;
    std::size_t releases;
  } cases[] = {
      {"logon page", {{"ProfileMgr_Logon", ChooseLogon(0, L"x", kPageExit)}}, kPageExit, 0},
      {"capture page",
       {{"ProfileMgr_Logon", ChooseLogon(0, nullptr)},
        {"FaceIdentification", [](auto&, void*) { return kPageBack; }}},
       kPageBack,
       1},
      {"no accounts", {{"ProfileMgr_Logon", ChooseLogon(0, L"x")}}, kPageBack, 0},
  };
  // The capture runs on while the user decides.
  Edit([](Store&, Capture& capture) { capture.polls = 100; });
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    // This clears the accounts in the store that the rows share, so the row has to stay last; a
    // row after it would find no accounts either.
    if (std::string(each.name) == "no accounts") {
      Edit([](Store& store, Capture&) { store.accounts.clear(); });
    }
    fakepages::TestAppController controller;
    for (const auto& [kind, step] : each.pages) controller.Pages().Script(kind, step);
    const std::size_t releasesBefore = Asked("Release");
    LogonCredentials proved;
    EXPECT_EQ(controller.Logon(0, proved), each.result);
    EXPECT_EQ(Asked("Release") - releasesBefore, each.releases);
    EXPECT_TRUE(proved.userName.empty());
  }
  EXPECT_EQ(Asked("ValidateCredentials"), 0u);
}

// The manager's logon against an engine whose verification answers another
// account than the one asked for.
TEST_F(FaceLogonTest, AnIdentificationPageEndedWithOKButNoMatchIsNoLogon) {
  // The step ends the page with OK without watching the capture, so there is no match to go with
  // the answer. The flow must turn that into back and validate nobody.
  controller_.Pages().Script("FaceIdentification", kPageOK);
  EXPECT_EQ(controller_.IdentifyForLogon(), kPageBack);
  EXPECT_EQ(Asked("ValidateCredentials"), 0u);
}

// The flows against an engine whose answers the service double would never
// give.
class OddEngineTest : public CaptureFlowTest {
 protected:
  // This controller stands beside the inherited controller_, so pages must be scripted and flows
  // run on mocked_ for the mock engine's answers to count.
  fakepages::MockEngineController mocked_;
};

TEST_F(OddEngineTest, AMatchWithoutItsProfileIdGetsNoPicture) {
  using ::testing::_;
  using ::testing::DoAll;
  using ::testing::Return;
  using ::testing::SetArgReferee;
  std::vector<LogonCredentials> matches(2);
  matches[0].sid = kCaptureAnnSid;
  matches[1].sid = kCaptureBobSid;
  ON_CALL(mocked_.engine, IsCaptureCached()).WillByDefault(Return(true));
  // Both lists are output arguments. There is one id for two matches, so the second match has no
  // id to fetch a picture with.
  ON_CALL(mocked_.engine, IdentifyCached(_, _))
      .WillByDefault(
          DoAll(SetArgReferee<0>(std::vector<std::int32_t>{7}), SetArgReferee<1>(matches)));
  // Exactly one call, with 7, is allowed; a call with another id would fail the test, since no
  // expectation covers it.
  EXPECT_CALL(mocked_.engine, ExportPicture(7));
  std::size_t pictures = 0;
  mocked_.Pages().Script("FaceIdentification", Watch);
  mocked_.Pages().Script("SelectAccountForLogon", [&](LogonAppController&, void* data) {
    pictures = static_cast<SelectAccountForLogonData*>(data)->pictures.size();
    return kPageBack;
  });
  EXPECT_EQ(mocked_.IdentifyForLogon(), kPageBack);
  // Two entries for one fetched picture: the match without an id still gets its entry, so there
  // are as many pictures as accounts.
  EXPECT_EQ(pictures, 2u);
}

// Ann is chosen and verified, but the engine answers with bob's credentials. The flow must compare
// the two, show a message, leave proved empty and run the logon page again, without asking for
// bob's credentials to be validated.
TEST_F(OddEngineTest, AFaceOfAnotherAccountIsNotTakenForTheChosenOne) {
  using ::testing::_;
  using ::testing::SetArgReferee;
  LogonCredentials bob;
  bob.sid = kCaptureBobSid;
  bob.userName = L"bob";
  zandrel::LogonAccount ann;
  ann.sid = kCaptureAnnSid;
  // The message must carry this text, which shows that its LogonName comes from the chosen account
  // and not from the one the engine returned.
  ann.displayName = L"Ann Lee (ann)";
  ON_CALL(mocked_.engine, GetLoginsForManagement(_))
      .WillByDefault(SetArgReferee<0>(std::vector<zandrel::LogonAccount>{ann}));
  ON_CALL(mocked_.engine, IsCaptureCached()).WillByDefault(::testing::Return(true));
  ON_CALL(mocked_.engine, VerifyCached(std::wstring(kCaptureAnnSid), _, _))
      .WillByDefault(SetArgReferee<2>(bob));
  EXPECT_CALL(mocked_.engine, ValidateCredentials(_)).Times(0);
  auto& pages = mocked_.Pages();
  pages.Script("ProfileMgr_Logon", ChooseLogon(0, nullptr));
  pages.Script("FaceIdentification", Watch);
  // This second step is needed because the logon page runs again after the message; its back ends
  // the flow.
  pages.Script("ProfileMgr_Logon", ChooseLogon(0, nullptr, kPageBack));
  std::string logonName;
  pages.Script("Message", [&](LogonAppController&, void* message) {
    logonName = static_cast<zandrel::Message*>(message)->GetValue(L"LogonName");
    return kPageOK;
  });
  LogonCredentials proved;
  EXPECT_EQ(mocked_.Logon(0, proved), kPageBack);
  EXPECT_EQ(pages.Messages(), std::vector<std::string>{"LogonInfo_FaceNotVerifiedForMgrLogon"});
  EXPECT_EQ(logonName, "Ann Lee (ann)");
  EXPECT_TRUE(proved.userName.empty());
  EXPECT_EQ(pages.LivePages(), 0);
}

}  // namespace
