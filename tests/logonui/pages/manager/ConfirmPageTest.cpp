// The confirmation page by kind: its template, title, text and buttons, and
// the captured picture.
#include <gtest/gtest.h>

#include <boost/format.hpp>

#include "logonui/pages/manager/WizardPagesTest.h"
#include "messages/ResourceStrings.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_Confirm.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

using ConfirmPageTest = WizardPagesTest;

// Opens the confirmation page for each row of a table and language, compares it with the row, and
// leaves by OK. The page is built from ProfileMgrConfirmData, whose kind decides the template, the
// string ids and the state of the buttons. Those expectations are checked inside the script step,
// while the page is open.
TEST_F(ConfirmPageTest, EachKindGivesItsTemplateTextsAndButtons) {
  struct Case {
    std::int32_t kind;
    WORD dialog;
    unsigned title;
    unsigned text;
    bool backEnabled;
    bool exitVisible;
    bool exitEnabled;
  };
  // Kind 3 is no kind: it reads as a new registration.
  const Case cases[] = {
      {0, 118, 159, 135, true, true, true},
      {1, 118, 159, 159, false, true, false},
      {2, 120, 167, 166, true, false, false},
      {3, 118, 159, 135, true, true, true},
  };
  for (const Language language : kBothLanguages) {
    const PageResources resources(language);
    for (const Case& c : cases) {
      SCOPED_TRACE(NameOf(language) + " kind " + std::to_string(c.kind));
      zandrel::ProfileMgrConfirmData data;
      data.kind = c.kind;
      data.account.displayName = L"Anna Berg (anna)";
      data.picture = SolidPicture(480, 640, RGB(190, 150, 120));
      ModalScript script({[&] {
        const HWND page = NewestPage();
        EXPECT_TRUE(MadeFrom(page, c.dialog));
        EXPECT_EQ(platform::ui::TextOf(page), zandrel::LoadResourceString(c.title));
        // The text is a format string that takes the account's display name, so the expected text
        // is built from the same resource and the same name.
        EXPECT_EQ(ControlText(page, kMainTextId),
                  boost::str(zandrel::MakeFormat(c.text) % data.account.displayName));
        EXPECT_TRUE(ControlEnabled(page, IDOK));
        EXPECT_EQ(ControlEnabled(page, IDCANCEL), c.backEnabled);
        // Control 8 is the exit button. Visible and enabled are checked apart because kind 1 shows
        // it disabled, while kind 2 hides it.
        EXPECT_EQ(ControlVisible(page, 8), c.exitVisible);
        EXPECT_EQ(ControlEnabled(page, 8), c.exitEnabled);
        // One picture for each of the two templates, 118 and 120.
        if (c.kind == 0 || c.kind == 2) {
          SavePageScreenshot("confirm_kind" + std::to_string(c.kind), language);
        }
        ClickControl(page, IDOK);
      }});
      zandrel::CLogonUIMFC_ProfileMgr_Confirm page(&data, &catalogue_);
      EXPECT_EQ(page.RunModal(), zandrel::kPageOK);
    }
  }
}

}  // namespace
}  // namespace logonuitest
