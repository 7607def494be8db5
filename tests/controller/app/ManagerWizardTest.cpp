// The profile manager wizard's operations: new profiles, the list of an
// account's faces, the face settings behind the administrator check, and
// the manage page's buttons.
#include <algorithm>
#include <optional>

#include "controller/app/WizardTest.h"
#include "fakepages/FakePages.h"

namespace {

using zandrel::kPageBack;
using zandrel::kPageExit;
using zandrel::kPageOK;
using zandrel::kPageStay;
using zandrel::LogonAppController;
using zandrel::ProfileMgrLogonData;
using zandrel::ProfileMgrManageData;
using zandrel::ProfileMgrSelectAccountData;

// Tests queue page steps first, then run the wizard, then compare what the steps recorded: listed_
// here, offered_ and openedOn_ in the base. Steps queued under one page name are played in the
// order they were queued, so the scripts read like the user's session.
class ManagerWizardTest : public WizardTest {
 protected:
  // Through the selection page to manage ann's faces, proved by password.
  void ScriptManageAsAnn() {
    // Option 2 marks manageFaces as selected and turns another selected option back to enabled, so
    // OK comes back with one clear choice.
    Pages().Script("ProfileMgr_SelectOperation", Offer(2, kPageOK));
    Pages().Script("ProfileMgr_Logon", Prove<ProfileMgrLogonData>(kAnnIndex, L"pw-ann"));
  }

  // The manage page: records the pictures it lists, then the user asks
  // for `operation` on the picture at `selected` and presses `result`.
  fakepages::PageStep Manage(std::int32_t operation, std::int32_t selected, std::int32_t result) {
    // The step runs long after this method has returned, so it holds the arguments by copy. It
    // also writes to the fixture, which therefore has to outlive the wizard run.
    return [=, this](LogonAppController&, void* data) {
      auto& faces = *static_cast<ProfileMgrManageData*>(data);
      // Recorded before the answer is written, so each entry is the count the wizard handed to the
      // page.
      listed_.push_back(faces.pictures.size());
      EXPECT_EQ(faces.account.sid, kAnnSid);
      faces.operation = operation;
      // Written without a range check, so a test can answer with an index that the list does not
      // have.
      faces.selected = selected;
      return result;
    };
  }

  // One picture count per showing of the manage page. It belongs to the fixture and not to a
  // wizard, so a test that runs several wizards has to clear it between them.
  std::vector<std::size_t> listed_;
};

TEST_F(ManagerWizardTest, AnUnknownStartTypeRunsNothing) {
  // Both logs must stay empty, so an unknown type has to be turned away before a page is created
  // or a request is sent.
  for (const std::int32_t startType : {0, 5, -1}) wizard_.ManagerWizardLoop(startType);
  EXPECT_TRUE(Pages().Events().empty());
  EXPECT_TRUE(service_->Requests().empty());
}

TEST_F(ManagerWizardTest, TheStartUpWizardLogsOnWithTheAccountJustEnrolled) {
  // Bob owns the only face at the start. The count of 2 at the end can then only come from the
  // face enrolled for ann.
  SetFaces({kBobSid});
  LockForAnn(wizard_);
  Pages().Script("ProfileMgr_SelectAccount", Prove<ProfileMgrSelectAccountData>(kAnnIndex, L"pw-ann"));
  ScriptEnrolment(Pages());
  // Start type 3 goes straight to the account page, so no selection page is scripted and its
  // create count must be 0.
  wizard_.ManagerWizardLoop(3);
  // Opened on the locked account.
  EXPECT_EQ(openedOn_, std::vector<std::int32_t>{kAnnIndex});
  EXPECT_EQ(wizard_.loggedOn, std::vector<std::wstring>{L"ann"});
  EXPECT_EQ(Count("create ProfileMgr_SelectOperation"), 0);
  EXPECT_EQ(Pages().Messages(),
            std::vector<std::string>{"LogonInfo_CongratulateFaceProfileEnrolled"});
  EXPECT_EQ(FaceIds().size(), 2u);
  EXPECT_EQ(Pages().LivePages(), 0);
  ExpectCaptureReleased();
}

TEST_F(ManagerWizardTest, AWrongPasswordIsShownAndTheAccountPageReturnsOnTheSameAccount) {
  SetFaces({kBobSid});
  LockForAnn(wizard_);
  Pages().Script("ProfileMgr_SelectAccount", Prove<ProfileMgrSelectAccountData>(kAnnIndex, L"wrong"));
  // Prove records the index for the first run of the page; this step records it for the second run
  // and then leaves, as a second OK would start another attempt.
  Pages().Script("ProfileMgr_SelectAccount", [this](LogonAppController&, void* data) {
    openedOn_.push_back(static_cast<ProfileMgrSelectAccountData*>(data)->selected);
    return kPageExit;
  });
  wizard_.ManagerWizardLoop(3);
  // Each step reads the index before anything is changed. The first entry is therefore the
  // wizard's choice from the locked account, and the second shows that the refused password did
  // not move it.
  EXPECT_EQ(openedOn_, (std::vector<std::int32_t>{kAnnIndex, kAnnIndex}));
  EXPECT_EQ(Pages().Messages(), std::vector<std::string>{"Exception::CredentialsValidation"});
  // One creation against two runs: the same page object is run again after the message and is not
  // built anew.
  EXPECT_EQ(Count("create ProfileMgr_SelectAccount"), 1);
  EXPECT_EQ(Count("run ProfileMgr_SelectAccount"), 2);
  EXPECT_EQ(Count("create FaceEnrollment"), 0);
  EXPECT_TRUE(wizard_.loggedOn.empty());
  // The refusal was dealt with inside the wizard, so its throw sites must not stay behind on this
  // thread, where they would be mixed with those of a later error.
  EXPECT_EQ(zandrel::ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
}

TEST_F(ManagerWizardTest, AFaceCapturedFromTheListIsListedWhenItComesBack) {
  SetFaces({kAnnSid, kBobSid});
  ScriptManageAsAnn();
  // Capturing takes no picture from the list, so -1, no selection, is enough here.
  Pages().Script("ProfileMgr_Manage", Manage(zandrel::kManageCaptureFace, -1, kPageOK));
  ScriptEnrolment(Pages());
  Pages().Script("ProfileMgr_Manage", Manage(zandrel::kManageCaptureFace, -1, kPageBack));
  // Enrolled from the wizard: the next pass proposes the logon.
  Pages().Script("ProfileMgr_SelectOperation", Offer(-1, kPageExit));
  wizard_.ManagerWizardLoop(2);
  // Only ann's faces are listed: one of the two stored at first, then two after the enrolment.
  // Bob's face must not raise either count.
  EXPECT_EQ(listed_, (std::vector<std::size_t>{1, 2}));
  ASSERT_EQ(offered_.size(), 2u);
  // Offer stores the choice before it touches the options, so this is the wizard's own proposal
  // and not something the step selected.
  EXPECT_EQ(offered_[1].logon, zandrel::kOptionSelected);
  EXPECT_EQ(Pages().LivePages(), 0);
}

TEST_F(ManagerWizardTest, ADeletedFaceIsCongratulatedAndTheAnswerDecidesWhereTheWizardGoes) {
  const struct {
    bool answer;
    // After the deletion: the manage page again, or the selection.
    int managePages;
    int selectionPages;
  } cases[] = {{true, 1, 2}, {false, 2, 1}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.answer);
    // The faces get the ids 1, 2 and 3 in this order. Ann owns 1 and 3, so index 1 in her list
    // means profile 3, and a mix-up of list index and profile id would delete the wrong face.
    SetFaces({kAnnSid, kBobSid, kAnnSid});
    // Only the answer to DeleteProfile is changed, in its last byte, which carries the yes or no.
    // The service has removed the face by then in both cases, which is why the ids expected below
    // do not depend on the case.
    service_->FilterAnswers([&](std::vector<std::uint8_t>& answer) {
      const std::string text(answer.begin(), answer.end());
      if (text.find("ServerAnswer_WinLogonEngine_DeleteProfile") != std::string::npos) {
        answer.back() = each.answer ? 1 : 0;
      }
    });
    // The script below holds a step for either way on, and each case uses just one of them. A
    // controller per case keeps the unused step and the recorded events out of the next case.
    WizardController wizard;
    auto& pages = wizard.Pages();
    listed_.clear();
    pages.Script("ProfileMgr_SelectOperation", Offer(2, kPageOK));
    pages.Script("ProfileMgr_Logon", Prove<ProfileMgrLogonData>(kAnnIndex, L"pw-ann"));
    pages.Script("ProfileMgr_Manage", Manage(zandrel::kManageDeleteFace, 1, kPageOK));
    zandrel::ProfileMgrConfirmData confirmed;
    pages.Script("ProfileMgr_Confirm", [&](LogonAppController&, void* data) {
      // Copied while the page is running, because the data is the wizard's and is looked at only
      // after the wizard has ended.
      confirmed = *static_cast<zandrel::ProfileMgrConfirmData*>(data);
      return kPageOK;
    });
    // Used only when the answer was false and the manage page returns. With true the wizard goes
    // to the selection page scripted next.
    pages.Script("ProfileMgr_Manage", Manage(zandrel::kManageCaptureFace, -1, kPageExit));
    pages.Script("ProfileMgr_SelectOperation", Offer(-1, kPageExit));
    wizard.ManagerWizardLoop(2);

    EXPECT_EQ(confirmed.kind, 2);
    EXPECT_EQ(confirmed.account.sid, kAnnSid);
    // Ann's second face, profile 3, is gone.
    EXPECT_EQ(FaceIds(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(pages.Messages(), std::vector<std::string>{"LogonInfo_CongratulateFaceDeleted"});
    EXPECT_EQ(static_cast<int>(listed_.size()), each.managePages);
    // The second showing exists only in the false case. Ann's two faces less the deleted one leave
    // 1.
    if (listed_.size() == 2) {
      EXPECT_EQ(listed_[1], 1u);
    }
    const auto& events = pages.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "create ProfileMgr_SelectOperation"),
              each.selectionPages);
  }
}

TEST_F(ManagerWizardTest, ACancelledDeletionBringsTheListBackWhole) {
  SetFaces({kAnnSid, kAnnSid});
  ScriptManageAsAnn();
  Pages().Script("ProfileMgr_Manage", Manage(zandrel::kManageDeleteFace, 0, kPageOK));
  Pages().Script("ProfileMgr_Confirm", kPageBack);
  // Exit ends the wizard although a deletion is written into the data again, so no second
  // confirmation page has to be scripted.
  Pages().Script("ProfileMgr_Manage", Manage(zandrel::kManageDeleteFace, 0, kPageExit));
  wizard_.ManagerWizardLoop(2);
  // Back on the confirmation page changes nothing: two pictures before and after, both faces still
  // stored, and no congratulation.
  EXPECT_EQ(listed_, (std::vector<std::size_t>{2, 2}));
  EXPECT_EQ(FaceIds().size(), 2u);
  EXPECT_TRUE(Pages().Messages().empty());
}

TEST_F(ManagerWizardTest, EmptyListsAreNeverIndexed) {
  // Ann has no face, and then the service lists no account for a new
  // profile: pages that answer OK with an index into an empty list delete
  // nothing and enrol nobody.
  SetFaces({kBobSid});
  ScriptManageAsAnn();
  Pages().Script("ProfileMgr_Manage", Manage(zandrel::kManageDeleteFace, 0, kPageOK));
  // The accounts vanish while the manage page is open, after ann's password was accepted. Cleared
  // any earlier, they would make her logon fail and the new profile's empty list would never be
  // reached.
  Pages().Script("ProfileMgr_Manage", [this](LogonAppController& controller, void* data) {
    service_->Edit([](servicedouble::Store& store, servicedouble::CaptureScript&) {
      store.accounts.clear();
    });
    // Runs a step built by Manage on the spot, so this showing is recorded in listed_ like the
    // others.
    return Manage(zandrel::kManageDeleteFace, 0, kPageBack)(controller, data);
  });
  Pages().Script("ProfileMgr_SelectOperation", Offer(1, kPageOK));
  // Index 0 is the smallest index there is and still lies outside an empty list.
  Pages().Script("ProfileMgr_SelectAccount", Prove<ProfileMgrSelectAccountData>(0, L"pw"));
  Pages().Script("ProfileMgr_SelectOperation", Offer(-1, kPageExit));
  wizard_.ManagerWizardLoop(2);
  EXPECT_EQ(listed_, (std::vector<std::size_t>{0, 0}));
  EXPECT_EQ(Count("run ProfileMgr_SelectAccount"), 1);
  // The selection page is offered before the logon, after Back from the manage page, and again
  // after the account page's OK had no account to work on.
  EXPECT_EQ(offered_.size(), 3u);
  // Only the manager's logon validated a password.
  EXPECT_EQ(OperationsAmong({"DeleteProfile", "ExportPicture", "ValidateCredentials",
                             "RegisterNewProfileCached"}),
            std::vector<std::string>{"ValidateCredentials"});
  EXPECT_EQ(Pages().LivePages(), 0);
}

TEST_F(ManagerWizardTest, OKWithNoOptionSelectedRunsNothingAndAsksAgain) {
  LockForAnn(wizard_);
  // A face enrolled for bob while the workstation is locked for ann: on the
  // next pass nobody here can log on by face, and nothing is preselected.
  Pages().Script("ProfileMgr_SelectOperation", Offer(-1, kPageOK));
  // Index 0 is bob. The page before was answered with its options as offered, so reaching the
  // account page shows that a new profile was preselected on the first pass.
  Pages().Script("ProfileMgr_SelectAccount", Prove<ProfileMgrSelectAccountData>(0, L"pw-bob"));
  ScriptEnrolment(Pages());
  for (const std::int32_t result : {kPageOK, kPageExit}) {
    Pages().Script("ProfileMgr_SelectOperation", Offer(-1, result));
  }
  wizard_.ManagerWizardLoop(2);
  ASSERT_EQ(offered_.size(), 3u);
  // The options stand in the order logon, new profile, manage faces, face settings. Logon is
  // disabled, the others are enabled and none is selected, so the OK that follows has nothing to
  // run.
  EXPECT_EQ(offered_[1], (zandrel::OperationChoice{zandrel::kOptionDisabled, zandrel::kOptionEnabled,
                                                   zandrel::kOptionEnabled, zandrel::kOptionEnabled}));
  const auto& events = Pages().Events();
  // The first pass created account and enrolment pages, so only events from the congratulation
  // onwards count. Without that message `second` is the end, nothing is copied and the comparison
  // fails.
  const auto second = std::find(events.begin(), events.end(),
                                "message LogonInfo_CongratulateFaceProfileEnrolled");
  std::vector<std::string> created;
  std::copy_if(second, events.end(), std::back_inserter(created),
               [](const std::string& event) { return event.starts_with("create "); });
  // One page for the OK without a choice and one for the Exit; another page in between would mean
  // that an option had been run.
  EXPECT_EQ(created, std::vector<std::string>(2, "create ProfileMgr_SelectOperation"));
}

TEST_F(ManagerWizardTest, TheFaceSettingsAreStoredBehindTwoAdministratorChecks) {
  // Empty at first, so the first check is made under the usual token. The settings step fills it,
  // which puts only the second check under the standard user's.
  std::optional<testsupport::ScopedEnvironment> standardUser;
  Pages().Script("ProfileMgr_Logon", Prove<ProfileMgrLogonData>(kAnnIndex, L"pw-ann"));
  Pages().Script("FaceSettingsBasic", [&](LogonAppController&, void* data) {
    static_cast<zandrel::FaceSettingsBasic*>(data)->value = 7;
    // The exchanger is mapped already: the second check needs no right to
    // create it.
    standardUser.emplace(platform::kTokenVariable, servicedouble::kStandardUserToken);
    return kPageOK;
  });
  wizard_.EditFaceSettingsBasic();
  standardUser.reset();

  EXPECT_TRUE(Pages().Messages().empty());
  // The validation request is made twice but AdminValidation only once: the second check is
  // followed directly by the request that stores the settings.
  EXPECT_EQ(OperationsAmong({"GetAdminValidationRequest", "AdminValidation", "GetFaceSettingsBasic",
                             "SetFaceSettingsBasic"}),
            (std::vector<std::string>{"GetAdminValidationRequest", "AdminValidation",
                                      "GetFaceSettingsBasic", "GetAdminValidationRequest",
                                      "SetFaceSettingsBasic"}));
  std::int32_t stored = 0;
  service_->Edit([&](servicedouble::Store& store, servicedouble::CaptureScript&) {
    stored = store.faceSettings;
  });
  EXPECT_EQ(stored, 7);
  // The wizard ends after the settings page.
  EXPECT_EQ(Count("create ProfileMgr_Logon"), 1);
  EXPECT_EQ(Pages().LivePages(), 0);
}

TEST_F(ManagerWizardTest, TheSettingsLogonComesBackAfterBackAndEndsOnExit) {
  // Back opens the logon again and Exit ends the wizard, so two Backs and one Exit make three
  // pages, each created anew.
  for (const std::int32_t result : {kPageBack, kPageBack, kPageExit}) {
    Pages().Script("ProfileMgr_Logon", result);
  }
  wizard_.ManagerWizardLoop(4);
  EXPECT_EQ(Count("create ProfileMgr_Logon"), 3);
  EXPECT_EQ(Count("create FaceSettingsBasic"), 0);
  EXPECT_TRUE(OperationsAmong({"GetAdminValidationRequest"}).empty());
}

TEST_F(ManagerWizardTest, AStandardUserIsRefusedBeforeTheSettingsPageOpens) {
  // The connection to the service is made before the identity changes.
  ASSERT_TRUE(wizard_.WaitForServiceStarted(3000));
  testsupport::ScopedEnvironment standardUser(platform::kTokenVariable,
                                              servicedouble::kStandardUserToken);
  FastClock();
  Pages().Script("ProfileMgr_Logon", Prove<ProfileMgrLogonData>(kAnnIndex, L"pw-ann"));
  std::string error;
  // Messages() gives only the message's name. This step reads the value it carries under Error
  // while the page is open.
  Pages().Script("Message", [&](LogonAppController&, void* data) {
    error = static_cast<zandrel::Message*>(data)->GetValue(L"Error");
    return kPageOK;
  });
  wizard_.EditFaceSettingsBasic();
  EXPECT_EQ(Pages().Messages(),
            std::vector<std::string>{"Exception::LogonException::AccessDenied"});
  EXPECT_EQ(error, "7");
  EXPECT_EQ(Count("create FaceSettingsBasic"), 0);
  // GetAdminValidationRequest is left out of the set on purpose, as the wizard may get that far.
  // Nothing may follow it: no validation, and no reading or storing of settings.
  EXPECT_TRUE(OperationsAmong({"AdminValidation", "GetFaceSettingsBasic", "SetFaceSettingsBasic"})
                  .empty());
}

TEST_F(ManagerWizardTest, AServiceFailureEndsTheWizardWithTheCaptureReleased) {
  // The service fails the account list of the new profile, after the
  // capture was reserved for it.
  Pages().Script("ProfileMgr_SelectOperation", [this](LogonAppController& controller, void* data) {
    // Queued from inside the page, so that earlier requests cannot use the replies up. The first
    // is taken by Acquire, which succeeds, and the second by GetLoginsForNew, which fails.
    service_->Script(servicedouble::Reply::Serve());
    service_->Script(servicedouble::Reply::Exception("Exception", "Exception::Sent"));
    return Offer(1, kPageOK)(controller, data);
  });
  EXPECT_EQ(wizard_.VistaLogonMain_OnWizard(2), 0);
  EXPECT_EQ(Pages().Messages(), std::vector<std::string>{"Exception::Sent"});
  const std::vector<std::string> operations = Operations();
  // Guards the step back by three below, which would leave the vector if fewer requests were made.
  ASSERT_GE(operations.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(operations.end() - 3, operations.end()),
            (std::vector<std::string>{"Acquire", "GetLoginsForNew", "Release"}));
  ExpectCaptureReleased();
  EXPECT_EQ(Count("create ProfileMgr_SelectAccount"), 0);
  EXPECT_EQ(Pages().LivePages(), 0);
}

// The manage page's buttons, pressed on a page listing `pictures` faces
// with `selected` selected.
TEST(ManageButtonsTest, DeleteNeedsASelectedFaceAndCaptureNeedsNothing) {
  // With two pictures the valid indexes are 0 and 1. Index 1 is deleted, while 2, the first past
  // the end, and -1 keep the page open.
  const struct {
    bool deleteButton;
    std::size_t pictures;
    std::int32_t selected;
    std::int32_t result;
    std::int32_t operation;
  } cases[] = {
      {false, 0, -1, kPageOK, zandrel::kManageCaptureFace},
      {true, 2, 1, kPageOK, zandrel::kManageDeleteFace},
      {true, 2, -1, kPageStay, -7},
      // An empty list has nothing to select, whatever the page wrote.
      {true, 0, 0, kPageStay, -7},
      {true, 2, 2, kPageStay, -7},
  };
  WizardController controller;
  for (const auto& each : cases) {
    SCOPED_TRACE(::testing::Message() << each.deleteButton << " " << each.selected);
    ProfileMgrManageData faces;
    faces.pictures.resize(each.pictures);
    faces.selected = each.selected;
    // Neither button writes -7. Finding it afterwards proves that a refused press left the
    // operation alone.
    faces.operation = -7;
    fakepages::FakeManagePage page(controller.Pages(), "ProfileMgr_Manage", controller, &faces);
    EXPECT_EQ(each.deleteButton ? controller.ProfileMgr_Manage_OnDeleteFace(page)
                                : controller.ProfileMgr_Manage_OnCaptureFace(page),
              each.result);
    EXPECT_EQ(faces.operation, each.operation);
  }
}

}  // namespace
