// The account choice after a face matched several accounts: the account
// opened with, its picture beside the list, and the choice written back.
#include <gtest/gtest.h>

#include "logonui/pages/manager/WizardPagesTest.h"
#include "messages/ResourceStrings.h"
#include "pages/logon/CLogonUIMFC_SelectAccountForLogon.h"
#include "platform/WinUserControls.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

// Runs the account choice page over a SelectAccountForLogonData that each test fills and keeps.
// The page receives a pointer to it, reads accounts, pictures and the opening selection, and
// writes the selection back when it ends. Script steps move through the list and compare the
// picture box with the solid colour given to each account.
constexpr int kPicture = 1016;
constexpr int kAccountList = 1019;
const COLORREF kFaceColours[] = {RGB(200, 60, 60), RGB(60, 160, 60), RGB(60, 60, 200)};

using SelectAccountForLogonPageTest = WizardPagesTest;

// Zero-based; LB_GETCURSEL gives -1 when nothing is selected.
int Selection(HWND page) {
  return static_cast<int>(SendDlgItemMessageW(page, kAccountList, LB_GETCURSEL, 0, 0));
}

// The colour in the picture box's top-left corner, where a fitted picture
// always lies.
COLORREF PictureCorner(HWND page) {
  return platform::ui::PixelOf(GetDlgItem(page, kPicture), {4, 4});
}

TEST_F(SelectAccountForLogonPageTest, AnIndexPastTheListSelectsTheFirstAndASelectionSwapsThePicture) {
  for (const Language language : kBothLanguages) {
    SCOPED_TRACE(NameOf(language));
    const PageResources resources(language);
    zandrel::SelectAccountForLogonData data;
    data.accounts = SampleAccounts(3);
    for (const COLORREF colour : kFaceColours) data.pictures.push_back(SolidPicture(120, 160, colour));
    // Three accounts allow 0 to 2, so 5 is past the end and the page has to open on 0.
    data.selected = 5;
    ModalScript script({
        [&] {
          const HWND page = NewestPage();
          EXPECT_TRUE(MadeFrom(page, 143));
          EXPECT_EQ(platform::ui::TextOf(page), zandrel::LoadResourceString(145));
          EXPECT_EQ(ControlText(page, kMainTextId), zandrel::LoadResourceString(146));
          EXPECT_EQ(Selection(page), 0);
          EXPECT_EQ(PictureCorner(page), kFaceColours[0]);
          SavePageScreenshot("select_account_for_logon", language);
          SelectNextItem(page, kAccountList);
        },
        [&] {
          EXPECT_EQ(Selection(NewestPage()), 1);
          EXPECT_EQ(PictureCorner(NewestPage()), kFaceColours[1]);
          ClickControl(NewestPage(), IDOK);
        },
    });
    zandrel::CLogonUIMFC_SelectAccountForLogon page(&data, &catalogue_);
    EXPECT_EQ(page.RunModal(), zandrel::kPageOK);
    // The 5 has been replaced by the index of the item chosen in the first step.
    EXPECT_EQ(data.selected, 1);
  }
}

TEST_F(SelectAccountForLogonPageTest, AccountsWithoutAPictureShowNone) {
  const PageResources resources(Language::kEnglish);
  zandrel::SelectAccountForLogonData data;
  data.accounts = SampleAccounts(3);
  // One picture for three accounts: indexes 1 and 2 have none.
  data.pictures.push_back(SolidPicture(120, 160, kFaceColours[0]));
  // The colour of an empty box is learned from the second account instead of being assumed, and
  // the third must show the same.
  COLORREF empty = 0;
  ModalScript script({
      [&] { SelectNextItem(NewestPage(), kAccountList); },
      [&] {
        empty = PictureCorner(NewestPage());
        // Fails if the first account's picture stays behind after the selection moves on.
        EXPECT_NE(empty, kFaceColours[0]);
        SelectNextItem(NewestPage(), kAccountList);
      },
      [&] {
        EXPECT_EQ(Selection(NewestPage()), 2);
        EXPECT_EQ(PictureCorner(NewestPage()), empty);
        ClickControl(NewestPage(), IDCANCEL);
      },
  });
  zandrel::CLogonUIMFC_SelectAccountForLogon page(&data, &catalogue_);
  EXPECT_EQ(page.RunModal(), zandrel::kPageBack);
  // Leaving with Cancel gives kPageBack, yet the selection is still written.
  EXPECT_EQ(data.selected, 2);
}

TEST_F(SelectAccountForLogonPageTest, LeavingAnEmptyListWritesNoSelection) {
  const PageResources resources(Language::kEnglish);
  zandrel::SelectAccountForLogonData data;
  // Starts as a valid-looking index, so the -1 below can only have been written by the page.
  data.selected = 0;
  ModalScript script({[&] { ClickControl(NewestPage(), IDCANCEL); }});
  zandrel::CLogonUIMFC_SelectAccountForLogon page(&data, &catalogue_);
  EXPECT_EQ(page.RunModal(), zandrel::kPageBack);
  EXPECT_EQ(data.selected, -1);
}

}  // namespace
}  // namespace logonuitest
