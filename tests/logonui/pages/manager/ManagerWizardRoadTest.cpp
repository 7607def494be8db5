// The controller's profile manager wizard over the real pages, against the
// logon-service double on its thread: the user's clicks go to the pages
// through the modal loops, and the service ends up as the wizard's tests
// over the scripted pages expect. The clock runs scaled, so that no wait
// of the client takes real seconds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "logonservice/WizardStore.h"
#include "logonui/pages/manager/WizardPagesTest.h"
#include "platform/Clock.h"
#include "platform/CommCtrl.h"
#include "platform/ProcessToken.h"
#include "platform/WinUserControls.h"
#include "servicedouble/BmpFile.h"
#include "support/AccountDatabaseFile.h"
#include "support/ScopedEnvironment.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

using servicedouble::kAnnSid;
using servicedouble::kBobSid;

constexpr WORD kSelectOperationPage = 107;
constexpr WORD kManagerLogonPage = 108;
constexpr WORD kDeleteConfirmPage = 120;
constexpr WORD kNewProfileAccountPage = 164;
constexpr WORD kFaceListPage = 155;
constexpr WORD kFourLevelsPage = 249;

// The catalogue controller, its engine the service's, with the wizard's
// loop open to the tests.
class WizardRoadController : public CatalogueAppController {
 public:
  using zandrel::LogonAppController::ManagerWizardLoop;
  RecordingPageFactory& Pages() {
    return static_cast<RecordingPageFactory&>(*GetLogonUIProvider());
  }
};

class ManagerWizardRoadTest : public PageTest {
 protected:
  ManagerWizardRoadTest() {
    testsupport::SeedAccounts(root_.Path(), servicedouble::kTokenAccounts);
    // Twice as fast, no more: the client's ten seconds for the service's
    // registration and answers must stay longer than a loaded machine
    // needs to serve them under the sanitizers.
    platform::UseScaledClock(2);
  }

  // A service of its own for each road, knowing bob and ann.
  void StartService() {
    service_.reset();
    service_.emplace();
    servicedouble::KeepBobAndAnn(*service_);
  }

  // The newest page, which the step expects to be made from `number`. On
  // any other page the wizard is stopped, which ends its page too, so that
  // a road that went elsewhere fails instead of waiting for a click that
  // no step makes.
  HWND PageFrom(WORD number) {
    const HWND page = NewestPage();
    if (!MadeFrom(page, number)) {
      ADD_FAILURE() << "expected page " << number;
      if (wizard_ != nullptr) wizard_->RequestStop();
    }
    return page;
  }

  // The steps of the manager's logon page: the user picks the account
  // `below` the first, chooses the password and types it.
  std::vector<ModalScript::Step> LogOnByPassword(int below, const wchar_t* password,
                                                 const std::string& screenshot) {
    std::vector<ModalScript::Step> logon;
    for (int i = 0; i < below; ++i) {
      logon.push_back([this] { SelectNextItem(PageFrom(kManagerLogonPage), kAccountList); });
    }
    logon.push_back([this] { ClickControl(PageFrom(kManagerLogonPage), kByPassword); });
    logon.push_back([this, password, screenshot] {
      const HWND page = PageFrom(kManagerLogonPage);
      SetDlgItemTextW(page, kPasswordEdit, password);
      SavePageScreenshot(screenshot, Language::kEnglish);
      ClickControl(page, IDOK);
    });
    return logon;
  }

  testsupport::ScopedEnvironment token_{platform::kTokenVariable,
                                        servicedouble::kAdministratorToken};
  const PageResources english_{Language::kEnglish};
  std::optional<servicedouble::LogonServiceDouble> service_;
  // The wizard of the running road.
  WizardRoadController* wizard_ = nullptr;
};

// The steps of one page, then those of the pages after it.
std::vector<ModalScript::Step> operator+(std::vector<ModalScript::Step> first,
                                         const std::vector<ModalScript::Step>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

TEST_F(ManagerWizardRoadTest, ADeletedFaceIsGoneAndTheAnswerDecidesWhereTheWizardGoes) {
  const struct {
    const char* road;
    // "Yes" or "No" on the confirmation, and the service's answer to the
    // deletion.
    int confirmWith;
    bool answer;
    // After the confirmation: the face list again, or the selection.
    int faceListsAfter;
    std::vector<std::int32_t> faces;
    std::vector<std::string> messages;
  } cases[] = {
      {"wizard_delete_", IDOK, true, 0, {1, 2}, {"LogonInfo_CongratulateFaceDeleted"}},
      {"wizard_delete_kept_", IDOK, false, 1, {1, 2}, {"LogonInfo_CongratulateFaceDeleted"}},
      {"wizard_delete_no_", IDCANCEL, true, 1, {1, 2, 3}, {}},
  };
  const std::vector<std::uint8_t> face = servicedouble::Bmp24(120, 160, [](int x, int y) {
    return static_cast<std::uint32_t>(0x30'20'10 +
                                      0x01'01'00 * static_cast<std::uint32_t>(x / 2 + y / 4));
  });
  for (const auto& each : cases) {
    SCOPED_TRACE(each.road);
    const std::string road = each.road;
    StartService();
    servicedouble::SetFaces(*service_, {kAnnSid, kBobSid, kAnnSid}, face);
    service_->FilterAnswers([&](std::vector<std::uint8_t>& answer) {
      const std::string text(answer.begin(), answer.end());
      if (text.find("ServerAnswer_WinLogonEngine_DeleteProfile") != std::string::npos) {
        answer.back() = each.answer ? 1 : 0;
      }
    });
    std::vector<ModalScript::Step> steps = {
        [&] { ClickControl(PageFrom(kSelectOperationPage), kManageOption); },
        [&] {
          const HWND page = PageFrom(kSelectOperationPage);
          EXPECT_TRUE(ControlChecked(page, kManageOption));
          SavePageScreenshot(road + "select_operation", Language::kEnglish);
          ClickControl(page, IDOK);
        },
    };
    steps = steps + LogOnByPassword(1, L"pw-ann", road + "logon");
    steps.push_back([&] {
      // Ann's two faces; the user selects the second, profile 3.
      const HWND page = PageFrom(kFaceListPage);
      EXPECT_EQ(SendDlgItemMessageW(page, kFaceList, LVM_GETITEMCOUNT, 0, 0), 2);
      LVITEMW item{};
      item.stateMask = LVIS_SELECTED;
      item.state = LVIS_SELECTED;
      SendDlgItemMessageW(page, kFaceList, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
    });
    steps.push_back([&] {
      SavePageScreenshot(road + "face_list", Language::kEnglish);
      ClickControl(PageFrom(kFaceListPage), kDeleteButton);
    });
    steps.push_back([&] {
      SavePageScreenshot(road + "confirm", Language::kEnglish);
      ClickControl(PageFrom(kDeleteConfirmPage), each.confirmWith);
    });
    if (!each.messages.empty()) {
      steps.push_back([&] {
        SavePageScreenshot(road + "deleted", Language::kEnglish);
        ClickControl(NewestPage(), IDOK);
      });
    }
    steps.push_back([&] {
      if (each.faceListsAfter == 0) {
        ClickControl(PageFrom(kSelectOperationPage), kQuitButton);
        return;
      }
      // Ann's faces: all but bob's.
      const HWND page = PageFrom(kFaceListPage);
      EXPECT_EQ(SendDlgItemMessageW(page, kFaceList, LVM_GETITEMCOUNT, 0, 0),
                static_cast<LRESULT>(each.faces.size()) - 1);
      SavePageScreenshot(road + "face_list_again", Language::kEnglish);
      ClickControl(page, kQuitButton);
    });
    WizardRoadController wizard;
    wizard_ = &wizard;
    {
      ModalScript script(std::move(steps));
      wizard.ManagerWizardLoop(2);
      EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(servicedouble::FaceIds(*service_), each.faces);
    EXPECT_EQ(wizard.Pages().Messages(), each.messages);
    EXPECT_EQ(wizard.Pages().Count("create ProfileMgr_Manage"), 1 + each.faceListsAfter);
    EXPECT_EQ(wizard.Pages().Count("create ProfileMgr_SelectOperation"), 2 - each.faceListsAfter);
    EXPECT_EQ(wizard.Pages().Count("create ProfileMgr_Confirm"), 1);
  }
}

TEST_F(ManagerWizardRoadTest, TheFaceSettingsAreStoredBehindTwoAdministratorChecksOnlyOnOK) {
  const struct {
    int leaveWith;
    std::int32_t stored;
    std::vector<std::string> operations;
  } cases[] = {
      {IDOK,
       3,
       {"GetAdminValidationRequest", "AdminValidation", "GetFaceSettingsBasic",
        "GetAdminValidationRequest", "SetFaceSettingsBasic"}},
      {kQuitButton, 1, {"GetAdminValidationRequest", "AdminValidation", "GetFaceSettingsBasic"}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.leaveWith);
    StartService();
    service_->Edit(
        [](servicedouble::Store& store, servicedouble::CaptureScript&) { store.faceSettings = 1; });
    const std::string road = each.leaveWith == IDOK ? "wizard_settings_" : "wizard_settings_kept_";
    const std::vector<ModalScript::Step> settings = {
        [&] {
          const HWND page = PageFrom(kFourLevelsPage);
          EXPECT_TRUE(ControlChecked(page, kLevelButtons[1]));
          ClickControl(page, kLevelButtons[3]);
        },
        [&] {
          SavePageScreenshot(road + "levels", Language::kEnglish);
          ClickControl(PageFrom(kFourLevelsPage), each.leaveWith);
        },
    };
    WizardRoadController wizard;
    wizard_ = &wizard;
    {
      // Nobody has a face: the logon page offers bob the password alone.
      ModalScript script(LogOnByPassword(0, L"pw-bob", road + "logon") + settings);
      wizard.EditFaceSettingsBasic();
      EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(
        servicedouble::OperationsAmong(*service_, {"GetAdminValidationRequest", "AdminValidation",
                                                   "GetFaceSettingsBasic", "SetFaceSettingsBasic"}),
        each.operations);
    std::int32_t stored = 0;
    service_->Edit([&](servicedouble::Store& store, servicedouble::CaptureScript&) {
      stored = store.faceSettings;
    });
    EXPECT_EQ(stored, each.stored);
    EXPECT_TRUE(wizard.Pages().Messages().empty());
    // The wizard ends after the settings page.
    EXPECT_EQ(wizard.Pages().Count("create ProfileMgr_Logon"), 1);
    EXPECT_EQ(wizard.Pages().Count("create FaceSettingsBasic"), 1);
  }
}

TEST_F(ManagerWizardRoadTest, TheSettingsLogonComesBackAfterBackAndEndsOnQuit) {
  StartService();
  ModalScript script({
      [this] { ClickControl(PageFrom(kManagerLogonPage), IDCANCEL); },
      [this] {
        SavePageScreenshot("wizard_settings_back_logon", Language::kEnglish);
        ClickControl(PageFrom(kManagerLogonPage), kQuitButton);
      },
  });
  WizardRoadController wizard;
  wizard_ = &wizard;
  wizard.EditFaceSettingsBasic();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(wizard.Pages().Count("create ProfileMgr_Logon"), 2);
  EXPECT_EQ(wizard.Pages().Count("create FaceSettingsBasic"), 0);
  EXPECT_TRUE(servicedouble::OperationsAmong(*service_, {"GetAdminValidationRequest"}).empty());
}

TEST_F(ManagerWizardRoadTest, AStandardUserIsToldSoBeforeTheSettingsPageOpens) {
  StartService();
  WizardRoadController wizard;
  wizard_ = &wizard;
  // The connection to the service is made before the identity changes
  // (thirty seconds of the scaled clock).
  ASSERT_TRUE(wizard.WaitForServiceStarted(30'000));
  const testsupport::ScopedEnvironment standardUser(platform::kTokenVariable,
                                                    servicedouble::kStandardUserToken);
  std::vector<ModalScript::Step> steps = LogOnByPassword(0, L"pw-bob", "wizard_refused_logon");
  steps.push_back([] {
    SavePageScreenshot("wizard_refused", Language::kEnglish);
    ClickControl(NewestPage(), IDOK);
  });
  {
    ModalScript script(std::move(steps));
    wizard.EditFaceSettingsBasic();
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(wizard.Pages().Messages(),
            std::vector<std::string>{"Exception::LogonException::AccessDenied"});
  EXPECT_EQ(wizard.Pages().Count("create FaceSettingsBasic"), 0);
  EXPECT_TRUE(servicedouble::OperationsAmong(
                  *service_, {"AdminValidation", "GetFaceSettingsBasic", "SetFaceSettingsBasic"})
                  .empty());
}

TEST_F(ManagerWizardRoadTest, AWrongPasswordIsShownAndTheAccountPageReturnsOnTheLockedAccount) {
  StartService();
  servicedouble::SetFaces(*service_, {kBobSid});
  WizardRoadController wizard;
  wizard_ = &wizard;
  wizard.SetUnlockMode(1);
  wizard.SetAccountToVerify(zandrel::WinAccount(L"GLIMRA-PC", L"ann", kAnnSid, 1));
  const auto openedOnAnn = [this](const char* screenshot) {
    const HWND page = PageFrom(kNewProfileAccountPage);
    EXPECT_EQ(SendDlgItemMessageW(page, kAccountList, CB_GETCURSEL, 0, 0),
              servicedouble::kAnnIndex);
    SavePageScreenshot(screenshot, Language::kEnglish);
    return page;
  };
  ModalScript script({
      [&] {
        SetFocus(GetDlgItem(openedOnAnn("wizard_new_profile_account"), kPasswordEdit));
        platform::ui::Type(L"wrong");
      },
      [this] { ClickControl(PageFrom(kNewProfileAccountPage), IDOK); },
      [] {
        SavePageScreenshot("wizard_new_profile_refused", Language::kEnglish);
        ClickControl(NewestPage(), IDOK);
      },
      [&] { ClickControl(openedOnAnn("wizard_new_profile_account_again"), kQuitButton); },
  });
  // The start-up wizard on the lock screen: ann has no face yet.
  wizard.ManagerWizardLoop(3);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(wizard.Pages().Messages(),
            std::vector<std::string>{"Exception::CredentialsValidation"});
  EXPECT_EQ(wizard.Pages().Count("create ProfileMgr_SelectAccount"), 1);
  EXPECT_EQ(wizard.Pages().Count("create FaceEnrollment"), 0);
  EXPECT_EQ(
      servicedouble::OperationsAmong(*service_, {"Acquire", "ValidateCredentials", "Release"}),
      (std::vector<std::string>{"Acquire", "ValidateCredentials", "Release"}));
}

}  // namespace
}  // namespace logonuitest
