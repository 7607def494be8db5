// The profile manager's logon page: texts by kind, the account opened with,
// face or password by the account's face profile, and the choices written
// back however the page ends.
#include <gtest/gtest.h>

#include "logonui/pages/manager/WizardPagesTest.h"
#include "messages/ResourceStrings.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_Logon.h"
#include "platform/WinUserControls.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

using ::testing::_;
using ::testing::Return;

// Runs the logon page modally over a data block and the catalogue, while the steps of a
// ModalScript stand in for the user. The script is set up before RunModal, because that call
// returns only after a step's click has ended the page. The page gets the block by pointer, so
// each test fills it first and can read the choices back from it afterwards. The fixture lets the
// engine report a face profile for every account, and a test that needs one without overrides this
// for that account's sid.
class LogonPageTest : public WizardPagesTest {
 protected:
  LogonPageTest() { ON_CALL(catalogue_.engine, IsEnrolled(_)).WillByDefault(Return(true)); }
};

// CB_GETCURSEL answers CB_ERR, which is -1, when nothing is selected; the case with no accounts
// relies on that.
int Selection(HWND page) {
  return static_cast<int>(SendDlgItemMessageW(page, kAccountList, CB_GETCURSEL, 0, 0));
}

TEST_F(LogonPageTest, EachKindShowsItsTexts) {
  struct Case {
    std::int32_t kind;
    unsigned text;
    unsigned title;
  };
  // The kind decides both strings: kind 0 shows text 149 under title 150, kind 1 text 185 under
  // title 186.
  const Case cases[] = {{0, 149, 150}, {1, 185, 186}};
  for (const Language language : kBothLanguages) {
    const PageResources resources(language);
    for (const Case& c : cases) {
      SCOPED_TRACE(NameOf(language) + " kind " + std::to_string(c.kind));
      zandrel::ProfileMgrLogonData data;
      data.kind = c.kind;
      data.accounts = SampleAccounts(3);
      ModalScript script({[&] {
        const HWND page = NewestPage();
        EXPECT_TRUE(MadeFrom(page, 108));
        EXPECT_EQ(platform::ui::TextOf(page), zandrel::LoadResourceString(c.title));
        EXPECT_EQ(ControlText(page, kMainTextId), zandrel::LoadResourceString(c.text));
        SavePageScreenshot("manager_logon_kind" + std::to_string(c.kind), language);
        ClickControl(page, IDOK);
      }});
      zandrel::CLogonUIMFC_ProfileMgr_Logon page(&data, &catalogue_);
      EXPECT_EQ(page.RunModal(), zandrel::kPageOK);
    }
  }
}

TEST_F(LogonPageTest, TheBlocksAccountIsSelectedWhenItNamesOneElseTheFirst) {
  struct Case {
    int accounts;
    std::int32_t selected;
    int shown;
  };
  // With three accounts the valid indexes are 0 to 2, so 1 is kept while 5 and -2 fall back to 0.
  // Without accounts even 0 names nothing, and the list shows -1.
  const Case cases[] = {{3, 1, 1}, {3, 5, 0}, {3, -2, 0}, {0, 0, -1}};
  const PageResources resources(Language::kEnglish);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.accounts) + " accounts, index " + std::to_string(c.selected));
    zandrel::ProfileMgrLogonData data;
    data.accounts = SampleAccounts(c.accounts);
    data.selected = c.selected;
    ModalScript script({[&] {
      EXPECT_EQ(Selection(NewestPage()), c.shown);
      ClickControl(NewestPage(), IDOK);
    }});
    zandrel::CLogonUIMFC_ProfileMgr_Logon page(&data, &catalogue_);
    page.RunModal();
    // The block ends with what the list showed, not with what it was given: 5 comes back as 0, and
    // 0 over an empty list as -1.
    EXPECT_EQ(data.selected, c.shown);
  }
}

TEST_F(LogonPageTest, AnAccountWithoutAFaceProfileCanOnlyUseItsPasswordAndEveryEndWritesBack) {
  const std::vector<zandrel::LogonAccount> accounts = SampleAccounts(2);
  // gMock prefers the ON_CALL set last, so this answer for the second sid wins over the fixture's,
  // which still serves the first account.
  ON_CALL(catalogue_.engine, IsEnrolled(accounts[1].sid)).WillByDefault(Return(false));
  const PageResources resources(Language::kEnglish);
  // Neither way out is OK, yet both must write the choices back.
  for (const int leave : {IDCANCEL, 8}) {
    SCOPED_TRACE(leave);
    zandrel::ProfileMgrLogonData data;
    data.accounts = accounts;
    // The block starts with another password, so finding "typed" at the end proves that the edit's
    // text replaced it.
    data.password.text = L"left over";
    ModalScript script({
        [&] {
          const HWND page = NewestPage();
          EXPECT_TRUE(ControlChecked(page, kByFace));
          EXPECT_TRUE(ControlEnabled(page, kByFace));
          EXPECT_FALSE(ControlEnabled(page, kPasswordEdit));
          // Moves from the enrolled account to the one without a face profile; the next step sees
          // how the radio buttons reacted.
          SelectNextItem(page, kAccountList);
        },
        [&] {
          const HWND page = NewestPage();
          EXPECT_EQ(Selection(page), 1);
          EXPECT_FALSE(ControlChecked(page, kByFace));
          EXPECT_FALSE(ControlEnabled(page, kByFace));
          EXPECT_TRUE(ControlChecked(page, kByPassword));
          ClickControl(page, kByPassword);
        },
        [&] {
          const HWND page = NewestPage();
          EXPECT_TRUE(ControlEnabled(page, kPasswordEdit));
          SetDlgItemTextW(page, kPasswordEdit, L"typed");
          ClickControl(page, leave);
        },
    });
    zandrel::CLogonUIMFC_ProfileMgr_Logon page(&data, &catalogue_);
    EXPECT_EQ(page.RunModal(), leave == IDCANCEL ? zandrel::kPageBack : zandrel::kPageExit);
    EXPECT_EQ(data.selected, 1);
    // Nobody clicked away from the face option on the first account: the 0 stems from the second
    // account, which allows the password alone.
    EXPECT_EQ(data.byFace, 0);
    EXPECT_EQ(data.password.text, L"typed");
  }
}

// The single account is enrolled, so both options can be chosen. Each step checks what the click
// of the step before did to the edit, since the steps run one after another inside RunModal.
TEST_F(LogonPageTest, ThePasswordEditFollowsTheRadioButtons) {
  const PageResources resources(Language::kEnglish);
  zandrel::ProfileMgrLogonData data;
  data.accounts = SampleAccounts(1);
  ModalScript script({
      [&] { ClickControl(NewestPage(), kByPassword); },
      [&] {
        EXPECT_TRUE(ControlEnabled(NewestPage(), kPasswordEdit));
        ClickControl(NewestPage(), kByFace);
      },
      [&] {
        EXPECT_FALSE(ControlEnabled(NewestPage(), kPasswordEdit));
        ClickControl(NewestPage(), IDOK);
      },
  });
  zandrel::CLogonUIMFC_ProfileMgr_Logon page(&data, &catalogue_);
  EXPECT_EQ(page.RunModal(), zandrel::kPageOK);
  EXPECT_EQ(data.byFace, 1);
  // The edit was enabled for a while, but nothing was typed, so the password comes back empty.
  EXPECT_TRUE(data.password.text.empty());
}

}  // namespace
}  // namespace logonuitest
