// The page factory of the logon user interface: every creator makes its page
// from its own template (the liveness settings by LivenessDetectionLevels
// read as an unsigned number, the confirmation by its kind), the page runs
// and a Close from outside ends it with 1, and the factory takes it back.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "controller/pages/ManagerWizardData.h"
#include "logonui/LogonUIMFC_Provider.h"
#include "logonui/dialogs/PageTest.h"
#include "logonui/pages/manager/WizardPagesTest.h"
#include "logonui/support/ModalScript.h"
#include "logonui/support/PageResources.h"
#include "logonui/support/SamplePageData.h"
#include "logonui/support/ScriptedCapture.h"
#include "support/Screenshot.h"

namespace logonuitest {
namespace {

using zandrel::LogonAppController;
using zandrel::LogonUIDialog;
using zandrel::LogonUIMFC_Provider;

// The parameter blocks of the pages, filled as the controller fills them.
struct PageBlocks {
  // Fills only the blocks whose pages need something to show; the others keep their defaults.
  PageBlocks() {
    logon.accounts = account.accounts = SampleAccounts(2);
    forLogon.accounts = SampleAccounts(2);
    // One picture for each of the two accounts, in different colours so that they can be told
    // apart in the screenshot.
    forLogon.pictures = {SolidPicture(48, 64, RGB(190, 150, 120)),
                         SolidPicture(48, 64, RGB(120, 150, 190))};
    confirm.account = manage.account = SampleAccounts(1).front();
    confirm.picture = SolidPicture(48, 64, RGB(190, 150, 120));
    manage.pictures = {confirm.picture};
  }

  std::int32_t tileResult = 0;
  zandrel::OperationChoice choice;
  zandrel::ProfileMgrConfirmData confirm;
  zandrel::ProfileMgrLogonData logon;
  zandrel::ProfileMgrSelectAccountData account;
  zandrel::SelectAccountForLogonData forLogon;
  zandrel::LogonCredentials credentials;
  zandrel::ProfileMgrManageData manage;
  zandrel::FaceSettingsBasic level{0};
  zandrel::StartUpData startUp;
};

using Creator =
    std::function<LogonUIDialog*(LogonUIMFC_Provider&, PageBlocks&, LogonAppController*)>;

struct Case {
  const char* page;
  Creator create;
  WORD dialog;
  // Left empty for pages without a kind; the test then writes 0 into the confirmation block, which
  // those pages do not receive.
  std::optional<std::int32_t> confirmKind = std::nullopt;
  // Left empty where the setting is not given. The settings page then has to come from template
  // 249, the same one as for "5".
  std::optional<std::wstring> levels = std::nullopt;
};

class LogonUIMFC_ProviderTest : public PageTest {
 protected:
  LogonUIMFC_Provider factory_;
  CaptureAppController app_;
};

// Each case runs one page through its whole life: set the inputs, create, run, close from within,
// give back. The order matters, because the creators choose their template from the inputs and
// RunModal does not return until something ends the page.
TEST_F(LogonUIMFC_ProviderTest, EveryCreatorsPageComesFromItsTemplateAndEndsWithOneOnClose) {
  // Kept apart from the table because four cases share it and differ only in the kind: 2 leads to
  // template 120, while 0, 1 and 3 lead to 118.
  const auto confirmPage = [](LogonUIMFC_Provider& f, PageBlocks& b, LogonAppController* c) {
    return f.CreateProfileMgr_Confirm(&b.confirm, c);
  };
  // Shared by the four cases that differ only in the levels setting.
  const auto levelsPage = [](LogonUIMFC_Provider& f, PageBlocks& b, LogonAppController* c) {
    return f.CreateFaceSettingsBasic(&b.level, c);
  };
  const Case cases[] = {
      {"VistaLogon",
       [](LogonUIMFC_Provider& f, PageBlocks& b, LogonAppController* c) {
         return f.CreateVistaLogon(&b.tileResult, c);
       },
       103},
      {"FaceIdentification",
       [](LogonUIMFC_Provider& f, PageBlocks&, LogonAppController* c) {
         return f.CreateFaceIdentification(c);
       },
       101},
      {"FaceEnrollment",
       [](LogonUIMFC_Provider& f, PageBlocks&, LogonAppController* c) {
         return f.CreateFaceEnrollment(c);
       },
       119},
      {"ProfileMgr_SelectOperation",
       [](LogonUIMFC_Provider& f, PageBlocks& b, LogonAppController* c) {
         return f.CreateProfileMgr_SelectOperation(&b.choice, c);
       },
       107},
      {"ProfileMgr_Confirm", confirmPage, 118, 0},
      {"ProfileMgr_Confirm", confirmPage, 118, 1},
      {"ProfileMgr_Confirm", confirmPage, 120, 2},
      {"ProfileMgr_Confirm", confirmPage, 118, 3},
      {"ProfileMgr_Logon",
       [](LogonUIMFC_Provider& f, PageBlocks& b, LogonAppController* c) {
         return f.CreateProfileMgr_Logon(&b.logon, c);
       },
       108},
      {"ProfileMgr_SelectAccount",
       [](LogonUIMFC_Provider& f, PageBlocks& b, LogonAppController* c) {
         return f.CreateProfileMgr_SelectAccount(&b.account, c);
       },
       164},
      {"SelectAccountForLogon",
       [](LogonUIMFC_Provider& f, PageBlocks& b, LogonAppController* c) {
         return f.CreateSelectAccountForLogon(&b.forLogon, c);
       },
       143},
      {"SetNewPassword",
       [](LogonUIMFC_Provider& f, PageBlocks& b, LogonAppController* c) {
         return f.CreateSetNewPassword(&b.credentials, c);
       },
       144},
      {"ProfileMgr_Manage",
       [](LogonUIMFC_Provider& f, PageBlocks& b, LogonAppController* c) {
         return f.CreateProfileMgr_Manage(&b.manage, c);
       },
       155},
      // Four levels below 6, read as an unsigned number; seven from 6 on.
      {"FaceSettingsBasic", levelsPage, 249, std::nullopt, L"5"},
      {"FaceSettingsBasic", levelsPage, 249},
      {"FaceSettingsBasic", levelsPage, 219, std::nullopt, L"6"},
      {"FaceSettingsBasic", levelsPage, 219, std::nullopt, L"-1"},
      {"StartUp",
       [](LogonUIMFC_Provider& f, PageBlocks& b, LogonAppController* c) {
         return f.CreateStartUp(&b.startUp, c);
       },
       229},
  };
  const PageResources resources(Language::kEnglish);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.dialog));
    // New for each case, so that nothing a page writes into its block reaches the next one. The
    // page is handed pointers into it, and it stays alive until after DestroyUI.
    PageBlocks blocks;
    blocks.confirm.kind = c.confirmKind.value_or(0);
    // Set before the page is created, and on each turn, so that the value of the case before does
    // not remain. "-1" read as an unsigned number is 4294967295, which is above 6 and therefore
    // leads to template 219.
    SetLivenessLevels(app_.profiler, c.levels);
    LogonUIDialog* page = c.create(factory_, blocks, &app_);
    // The page is used from here on, so a missing one has to end the test.
    ASSERT_NE(page, nullptr);
    // Has to exist before RunModal, which blocks this thread; the step is run from inside the
    // modal loop, when the page is the newest one on screen.
    const ModalScript script({[&] {
      EXPECT_TRUE(MadeFrom(NewestPage(), c.dialog));
      platform::ui::SaveScreenshot(
          "logonui", "factory_" + std::string(c.page) + "_" + std::to_string(c.dialog));
      // Ends the modal loop from outside the page's own buttons, so that RunModal below can
      // return.
      page->Close();
    }});
    EXPECT_EQ(page->RunModal(), zandrel::kPageExit);
    // Shows that the step really ran, since a page that ended by itself could have returned the
    // same code.
    EXPECT_TRUE(script.Done());
    // The page came from the factory and goes back to it, after its modal loop has ended.
    factory_.DestroyUI(page);
  }
}

// A caller may hand back the result of a failed creation without testing it first; finishing
// without a crash is the whole check.
TEST_F(LogonUIMFC_ProviderTest, GivingBackNoPageDoesNothing) { factory_.DestroyUI(nullptr); }

}  // namespace
}  // namespace logonuitest
