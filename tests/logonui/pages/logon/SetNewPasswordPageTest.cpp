// The new password page: the account named, the stored password shown
// masked, and the field written back however the page ends.
#include <gtest/gtest.h>

#include "controls/input/PasswordMasking.h"
#include "logonui/pages/manager/WizardPagesTest.h"
#include "messages/ResourceStrings.h"
#include "pages/logon/CLogonUIMFC_SetNewPassword.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

// Runs the new password page over LogonCredentials owned by the test, once for each language and
// closing button. The first step checks the opening state and types a new password, the second
// leaves, and the credentials are read after RunModal has returned.
constexpr int kPasswordEdit = 1008;
constexpr int kAccountName = 1020;

using SetNewPasswordPageTest = WizardPagesTest;

TEST_F(SetNewPasswordPageTest, TheStoredPasswordShowsMaskedAndTheFieldComesBackOnEveryEnd) {
  for (const Language language : kBothLanguages) {
    const PageResources resources(language);
    for (const int button : {IDOK, IDCANCEL}) {
      SCOPED_TRACE(NameOf(language) + " button " + std::to_string(button));
      // Fresh for each button, so the password written by one pass cannot satisfy the next.
      zandrel::LogonCredentials credentials;
      credentials.displayName = L"Anna Berg (anna)";
      credentials.password.text = L"old secret";
      ModalScript script({
          [&] {
            const HWND page = NewestPage();
            EXPECT_TRUE(MadeFrom(page, 144));
            EXPECT_EQ(platform::ui::TextOf(page), zandrel::LoadResourceString(143));
            EXPECT_EQ(ControlText(page, kAccountName), credentials.displayName);
            // The field holds placeholders in place of the stored text, one for each character:
            // "old secret" gives ten.
            EXPECT_EQ(ControlText(page, kPasswordEdit),
                      std::wstring(credentials.password.text.size(),
                                   zandrel::kPasswordPlaceholder));
            if (button == IDOK) SavePageScreenshot("set_new_password", language);
            SetDlgItemTextW(page, kPasswordEdit, L"new secret");
          },
          [&] { ClickControl(NewestPage(), button); },
      });
      zandrel::CLogonUIMFC_SetNewPassword page(&credentials, &catalogue_);
      EXPECT_EQ(page.RunModal(), button == IDOK ? zandrel::kPageOK : zandrel::kPageBack);
      // Cancel changes the result to kPageBack but does not keep the old password.
      EXPECT_EQ(credentials.password.text, L"new secret");
    }
  }
}

}  // namespace
}  // namespace logonuitest
