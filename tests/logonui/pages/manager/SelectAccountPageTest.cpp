// The account page of a new face profile: the block's password masked in and
// back out of the secured text, and its help.
#include <gtest/gtest.h>

#include "controls/input/PasswordMasking.h"
#include "logonui/pages/manager/WizardPagesTest.h"
#include "messages/ResourceStrings.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_SelectAccount.h"
#include "platform/WinUserControls.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

// Runs the account page modally over a block with accounts and a password, with a ModalScript as
// the user. One test follows the password from the block into the masked edit and back, the other
// opens the help from the page and returns. The steps reach for the newest page each time, because
// the help opens a page of its own above the account page.
constexpr int kHelpButton = 1057;

using SelectAccountPageTest = WizardPagesTest;

TEST_F(SelectAccountPageTest, ThePasswordShowsMaskedAndComesBackFromTheSecuredText) {
  for (const Language language : kBothLanguages) {
    SCOPED_TRACE(NameOf(language));
    const PageResources resources(language);
    zandrel::ProfileMgrSelectAccountData data;
    data.accounts = SampleAccounts(3);
    data.selected = 2;
    data.password.text = L"secret";
    ModalScript script({
        [&] {
          const HWND page = NewestPage();
          EXPECT_TRUE(MadeFrom(page, 164));
          EXPECT_EQ(platform::ui::TextOf(page), zandrel::LoadResourceString(165));
          EXPECT_EQ(ControlText(page, kMainTextId), zandrel::LoadResourceString(164));
          EXPECT_EQ(SendDlgItemMessageW(page, kAccountList, CB_GETCURSEL, 0, 0), 2);
          // The six letters of "secret" show as six placeholders, so the length is visible but not
          // the text.
          EXPECT_EQ(ControlText(page, kPasswordEdit),
                    std::wstring(6, zandrel::kPasswordPlaceholder));
          SavePageScreenshot("manager_select_account", language);
          // Typed keys go to the window with the focus, so the edit must have it first.
          SetFocus(GetDlgItem(page, kPasswordEdit));
          platform::ui::Type(L"42");
        },
        [&] { ClickControl(NewestPage(), IDCANCEL); },
    });
    zandrel::CLogonUIMFC_ProfileMgr_SelectAccount page(&data, &catalogue_);
    // Going back still writes the account and the password to the block.
    EXPECT_EQ(page.RunModal(), zandrel::kPageBack);
    EXPECT_EQ(data.selected, 2);
    // The six characters from the block plus the two typed make eight. Where the "42" went in is
    // left open; it only has to be in one piece.
    EXPECT_EQ(data.password.text.size(), 8u);
    EXPECT_NE(data.password.text.find(L"42"), std::wstring::npos);
  }
}

TEST_F(SelectAccountPageTest, TheHelpButtonShowsTheAccountHelp) {
  const PageResources resources(Language::kEnglish);
  zandrel::ProfileMgrSelectAccountData data;
  data.accounts = SampleAccounts(1);
  ModalScript script({
      [&] { ClickControl(NewestPage(), kHelpButton); },
      [&] {
        // The newest page is now the help, so the click on OK closes that one, and the last step's
        // click on 8 reaches the account page again.
        EXPECT_TRUE(MadeFrom(NewestPage(), 212));
        ClickControl(NewestPage(), IDOK);
      },
      [&] { ClickControl(NewestPage(), 8); },
  });
  zandrel::CLogonUIMFC_ProfileMgr_SelectAccount page(&data, &catalogue_);
  EXPECT_EQ(page.RunModal(), zandrel::kPageExit);
  EXPECT_TRUE(script.Done());
  // The cast relies on the catalogue's provider being a RecordingPageFactory, which keeps the
  // names of the messages shown.
  const auto& factory = static_cast<RecordingPageFactory&>(*catalogue_.GetLogonUIProvider());
  EXPECT_EQ(factory.Messages(), std::vector<std::string>{"LogonHelp_SelectAccountProfile"});
}

}  // namespace
}  // namespace logonuitest
