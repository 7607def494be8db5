// The face list: thumbnails sized by the list's height and drawn on white,
// the buttons going through the controller's handlers, and the cancel
// command ending the page as Quit does.
#include <gtest/gtest.h>

#include <boost/format.hpp>

#include "logonui/BitmapPixels.h"
#include "logonui/pages/manager/WizardPagesTest.h"
#include "messages/ResourceStrings.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_Manage.h"
#include "pages/manager/Thumbnails.h"
#include "platform/CommCtrl.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

// Checks the thumbnail functions by themselves, then the face list page that uses them. The page
// tests hand over a block with pictures, run the page modally under a ModalScript and read the
// block afterwards: the pictures in it have become thumbnails, and the selected index and the
// operation tell the caller what the user asked for. The two colours tell a picture's pixels from
// the background around it.
constexpr COLORREF kFace = RGB(190, 150, 120);
constexpr COLORREF kWhite = RGB(255, 255, 255);

using ManagePageTest = WizardPagesTest;

TEST(ThumbnailTest, TheSizeFollowsTheListHeightButNeverFallsBelow35) {
  struct Case {
    int clientHeight;
    int width;
    int height;
  };
  // The numbers fit a height of the client height less 40, but at least 35, and a width of three
  // quarters of that, rounded down. So 146 gives 106 and 79.5, cut to 79; 75 gives exactly 35 and
  // 26; 60 would give 20 and is raised to 35.
  const Case cases[] = {{146, 79, 106}, {75, 26, 35}, {60, 26, 35}, {0, 26, 35}};
  for (const Case& c : cases) {
    const zandrel::ThumbnailSize size = zandrel::ThumbnailSizeFor(c.clientHeight);
    EXPECT_EQ(size.width, c.width) << c.clientHeight;
    EXPECT_EQ(size.height, c.height) << c.clientHeight;
  }
}

TEST(ThumbnailTest, APictureIsFittedIntoTheTopLeftCornerOnWhite) {
  const HDC screen = GetDC(nullptr);
  zandrel::SharedBitmap slot = SolidPicture(640, 480, kFace);
  // Remembers the picture the slot held, so that the check below can tell that MakeThumbnail put
  // another bitmap in its place.
  const zandrel::SharedBitmap original = slot;
  zandrel::MakeThumbnail(screen, slot, 79, 106);
  ASSERT_NE(slot.Get(), original.Get());
  platform::gdi::BitmapPixels pixels{};
  ASSERT_TRUE(platform::gdi::GetBitmapPixels(slot.Get(), &pixels));
  EXPECT_EQ(pixels.width, 79);
  EXPECT_EQ(pixels.height, 106);
  // The width limits the fit: 640 by 480 shrunk to 79 wide is 59.25 high, so rows 0 to 58 hold the
  // picture and row 59 downwards is white.
  EXPECT_EQ(PixelAt(pixels, 0, 0), kFace);
  EXPECT_EQ(PixelAt(pixels, 78, 58), kFace);
  EXPECT_EQ(PixelAt(pixels, 0, 59), kWhite);
  EXPECT_EQ(PixelAt(pixels, 78, 105), kWhite);

  // A picture without pixels leaves a white thumbnail; an empty size leaves
  // the slot alone.
  zandrel::SharedBitmap empty;
  zandrel::MakeThumbnail(screen, empty, 26, 35);
  EXPECT_EQ(BitmapPixel(empty.Get(), 10, 10), kWhite);
  const zandrel::SharedBitmap kept = empty;
  // One side of zero is enough to count as an empty size.
  zandrel::MakeThumbnail(screen, empty, 0, 35);
  EXPECT_EQ(empty.Get(), kept.Get());
  ReleaseDC(nullptr, screen);
}

// The list exists only while the page is open, so the step measures it there, and the pictures are
// compared with that size after the page has ended.
TEST_F(ManagePageTest, ThreeFacesBecomeThumbnailsOfTheListsHeight) {
  for (const Language language : kBothLanguages) {
    SCOPED_TRACE(NameOf(language));
    const PageResources resources(language);
    zandrel::ProfileMgrManageData data;
    data.account.displayName = L"Anna Berg (anna)";
    for (const COLORREF colour : {kFace, RGB(120, 150, 190), RGB(150, 190, 120)}) {
      data.pictures.push_back(SolidPicture(480, 640, colour));
    }
    // Declared outside the script because the step fills it and the loop after RunModal reads it.
    zandrel::ThumbnailSize size;
    ModalScript script({[&] {
      const HWND page = NewestPage();
      EXPECT_TRUE(MadeFrom(page, 155));
      EXPECT_EQ(platform::ui::TextOf(page), zandrel::LoadResourceString(156));
      // String 155 is a format that takes the account's display name, unlike the title, which is
      // used as it is.
      EXPECT_EQ(ControlText(page, kMainTextId),
                boost::str(zandrel::MakeFormat(155) % data.account.displayName));
      EXPECT_FALSE(ControlVisible(page, IDOK));
      EXPECT_FALSE(ControlVisible(page, IDCANCEL));
      const HWND list = GetDlgItem(page, kFaceList);
      EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
      RECT client{};
      GetClientRect(list, &client);
      // A client rectangle starts at 0, so its bottom is the list's height.
      size = zandrel::ThumbnailSizeFor(client.bottom);
      SavePageScreenshot("manage_faces", language);
      ClickControl(page, 8);
    }});
    zandrel::CLogonUIMFC_ProfileMgr_Manage page(&data, &catalogue_);
    EXPECT_EQ(page.RunModal(), zandrel::kPageExit);
    // The thumbnails replaced the pictures in the caller's own block, so the full-size ones are no
    // longer there.
    for (const zandrel::SharedBitmap& picture : data.pictures) {
      platform::gdi::BitmapPixels pixels{};
      ASSERT_TRUE(platform::gdi::GetBitmapPixels(picture.Get(), &pixels));
      EXPECT_EQ(pixels.width, size.width);
      EXPECT_EQ(pixels.height, size.height);
    }
  }
}

TEST_F(ManagePageTest, TheButtonsGoThroughTheHandlers) {
  struct Case {
    const char* name;
    int pictures;
    int select;  // -1: none
    std::vector<int> clicks;
    std::int32_t result;
    std::int32_t selected;
    std::int32_t operation;
  };
  // Without faces "Delete face" finds nothing selected and the page stays.
  const Case cases[] = {
      {"delete nothing, then register",
       0,
       -1,
       {kDeleteButton, kRegisterButton},
       zandrel::kPageOK,
       -1,
       zandrel::kManageCaptureFace},
      {"delete the second", 3, 1, {kDeleteButton}, zandrel::kPageOK, 1, zandrel::kManageDeleteFace},
  };
  const PageResources resources(Language::kEnglish);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zandrel::ProfileMgrManageData data;
    for (int i = 0; i < c.pictures; ++i) data.pictures.push_back(SolidPicture(48, 64, kFace));
    // A value set beforehand, so that the operation found at the end must have been written during
    // the run.
    data.operation = -7;
    std::vector<ModalScript::Step> steps;
    if (c.select >= 0) {
      steps.push_back([&] {
        LVITEMW item{};
        // LVM_SETITEMSTATE changes only the bits named in the mask, so the item is selected and
        // its other states stay as they were.
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendDlgItemMessageW(NewestPage(), kFaceList, LVM_SETITEMSTATE,
                            static_cast<WPARAM>(c.select), reinterpret_cast<LPARAM>(&item));
      });
    }
    for (const int button : c.clicks) {
      // The button is captured by value: the loop variable is gone by the time the script runs the
      // step.
      steps.push_back([button] { ClickControl(NewestPage(), button); });
    }
    ModalScript script(std::move(steps));
    zandrel::CLogonUIMFC_ProfileMgr_Manage page(&data, &catalogue_);
    EXPECT_EQ(page.RunModal(), c.result);
    // If the first "Delete face" had ended the page, the step for "Register" would be left over,
    // and this would fail.
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(data.selected, c.selected);
    EXPECT_EQ(data.operation, c.operation);
  }
}

// A dialog turns Escape into the IDCANCEL command, even though the cancel button is hidden here.
// The result is kPageExit, the same as for button 8, whereas on the logon page IDCANCEL means
// kPageBack.
TEST_F(ManagePageTest, TheCancelCommandEndsThePageAsQuitDoes) {
  const PageResources resources(Language::kEnglish);
  zandrel::ProfileMgrManageData data;
  zandrel::CLogonUIMFC_ProfileMgr_Manage page(&data, &catalogue_);
  ModalScript script({[&] { platform::ui::Press(VK_ESCAPE); }});
  EXPECT_EQ(page.RunModal(), zandrel::kPageExit);
}

}  // namespace
}  // namespace logonuitest
