// The operation page: each option's state shows on its radio button and the
// option checked when the page ends comes back selected.
#include <gtest/gtest.h>

#include "logonui/pages/manager/WizardPagesTest.h"
#include "messages/ResourceStrings.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_SelectOperation.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

using SelectOperationPageTest = WizardPagesTest;

// Runs the operation page over a block of four option states and checks both directions: how a
// state shows on its radio button, and what the page writes back. The steps of a ModalScript look
// at the controls and end the page, and the block is compared once RunModal has returned. Leaving
// with button 8 keeps the block as it was; leaving with OK moves the selection to the option that
// is checked.
TEST_F(SelectOperationPageTest, EachStateShowsOnItsOptionAsTheTemplateMadeIt) {
  struct Case {
    std::int32_t state;
    bool visible;
    bool enabled;
    bool checked;
  };
  // 7 is no state: the radio button stays as the template made it.
  const Case cases[] = {
      {0, false, false, false}, {1, true, false, false}, {2, true, true, false},
      {3, true, true, true},    {7, true, true, false},
  };
  const PageResources resources(Language::kEnglish);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // All four options get the same state, so one row of the table tests every radio button. With
    // state 3 all four are expected to be checked at once, as each shows its own state.
    zandrel::OperationChoice choice{c.state, c.state, c.state, c.state};
    const zandrel::OperationChoice before = choice;
    ModalScript script({[&] {
      const HWND page = NewestPage();
      for (const int option : {kLogonOption, kNewProfileOption, kManageOption, kSettingsOption}) {
        EXPECT_EQ(ControlVisible(page, option), c.visible) << option;
        EXPECT_EQ(ControlEnabled(page, option), c.enabled) << option;
        EXPECT_EQ(ControlChecked(page, option), c.checked) << option;
      }
      // There is no way back from this page, whatever the options' states are.
      EXPECT_FALSE(ControlEnabled(page, IDCANCEL));
      ClickControl(page, 8);
    }});
    zandrel::CLogonUIMFC_ProfileMgr_SelectOperation page(&choice, &catalogue_);
    EXPECT_EQ(page.RunModal(), zandrel::kPageExit);
    // Not even 7, which is no state, is tidied up on this way out.
    EXPECT_EQ(choice, before);
  }
}

TEST_F(SelectOperationPageTest, ThePickedOptionIsWrittenSelectedAndTheFormerOneEnabled) {
  for (const Language language : kBothLanguages) {
    SCOPED_TRACE(NameOf(language));
    const PageResources resources(language);
    // Each option starts in a different state, so a mix-up between them would show in the
    // comparison at the end.
    zandrel::OperationChoice choice{zandrel::kOptionSelected, zandrel::kOptionEnabled,
                                    zandrel::kOptionDisabled, zandrel::kOptionHidden};
    ModalScript script({
        [&] {
          const HWND page = NewestPage();
          EXPECT_TRUE(MadeFrom(page, 107));
          EXPECT_EQ(platform::ui::TextOf(page), zandrel::LoadResourceString(148));
          EXPECT_EQ(ControlText(page, kMainTextId), zandrel::LoadResourceString(147));
          SavePageScreenshot("select_operation", language);
          ClickControl(page, kNewProfileOption);
        },
        [&] { ClickControl(NewestPage(), IDOK); },
    });
    zandrel::CLogonUIMFC_ProfileMgr_SelectOperation page(&choice, &catalogue_);
    EXPECT_EQ(page.RunModal(), zandrel::kPageOK);
    // Only two entries change places: the first goes from selected to enabled, the second from
    // enabled to selected. The disabled and the hidden option, which the user could not pick, keep
    // their states.
    const zandrel::OperationChoice expected{zandrel::kOptionEnabled, zandrel::kOptionSelected,
                                            zandrel::kOptionDisabled, zandrel::kOptionHidden};
    EXPECT_EQ(choice, expected);
  }
}

TEST_F(SelectOperationPageTest, TheFaceOptionSaysUnlockInUnlockMode) {
  const PageResources resources(Language::kEnglish);
  for (const std::int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    // The mode belongs to the controller, not to the block, and is set before the page is made.
    catalogue_.SetUnlockMode(mode);
    zandrel::OperationChoice choice{zandrel::kOptionEnabled, zandrel::kOptionEnabled,
                                    zandrel::kOptionEnabled, zandrel::kOptionEnabled};
    ModalScript script({[&] {
      // Mode 1 gives the option string 162, mode 0 string 161.
      EXPECT_EQ(ControlText(NewestPage(), kLogonOption),
                zandrel::LoadResourceString(mode == 1 ? 162 : 161));
      ClickControl(NewestPage(), 8);
    }});
    zandrel::CLogonUIMFC_ProfileMgr_SelectOperation page(&choice, &catalogue_);
    // The result is not looked at, since the step has already checked the text; its click on 8
    // merely lets the call return.
    page.RunModal();
  }
}

}  // namespace
}  // namespace logonuitest
