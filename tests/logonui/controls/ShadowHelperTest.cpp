// The shadow window as it follows its dialog: placed by the offsets, hidden
// while the dialog is minimised or maximised, shaped by the dialog's region.
#include <gtest/gtest.h>

#include "controls/CShadowHelper.h"
#include "logonui/BitmapPixels.h"
#include "platform/Clock.h"
#include "platform/WinUserLayered.h"
#include "support/Screenshot.h"

namespace logonuitest {
namespace {

constexpr zandrel::ShadowParameters kWizard{1, 0, 0, 70, 7, 7, RGB(44, 44, 88)};

// A visible dialog-like popup at (200, 150), 120 x 80.
class ShadowedDialog {
 public:
  ShadowedDialog() {
    platform::UseVirtualClock();
    zandrel::CShadowHelper::Initialize(nullptr);
    dialog_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 200, 150, 120, 80,
                              nullptr, nullptr, nullptr, nullptr);
    helper_.Create(dialog_, kWizard);
  }
  ~ShadowedDialog() { DestroyWindow(dialog_); }

  HWND Dialog() const { return dialog_; }
  zandrel::CShadowHelper& Helper() { return helper_; }

 private:
  zandrel::CShadowHelper helper_;
  HWND dialog_ = nullptr;
};

TEST(ShadowHelperTest, TheUpdateIsFoundOnceInTheSystemWindowModule) {
  zandrel::CShadowHelper::Initialize(nullptr);
  EXPECT_FALSE(zandrel::CShadowHelper::Initialize(nullptr));
}

TEST(ShadowHelperTest, TheShadowLiesOffsetBehindTheDialogAndFollowsItsState) {
  ShadowedDialog dialog;
  const HWND shadow = dialog.Helper().ShadowWindow();
  ASSERT_NE(shadow, nullptr);
  EXPECT_FALSE(IsWindowVisible(shadow));  // not enabled yet

  dialog.Helper().Enable(dialog.Dialog(), true);
  EXPECT_TRUE(IsWindowVisible(shadow));
  RECT placed{};
  GetWindowRect(shadow, &placed);
  EXPECT_EQ(placed.left, 207);
  EXPECT_EQ(placed.top, 157);
  EXPECT_EQ(placed.right - placed.left, 120);
  EXPECT_EQ(placed.bottom - placed.top, 80);

  HBITMAP screen = platform::ui::ComposeScreen();
  ASSERT_NE(screen, nullptr);
  platform::ui::WritePng(screen, "logonui", "shadow_helper");
  const COLORREF desktop = BitmapPixel(screen, 600, 600);
  EXPECT_NE(BitmapPixel(screen, 200 + 120 + 3, 190), desktop);  // right of the dialog
  EXPECT_NE(BitmapPixel(screen, 260, 150 + 80 + 3), desktop);   // below it
  EXPECT_EQ(BitmapPixel(screen, 200 + 120 + 3, 152), desktop);  // above the band's start
  DeleteObject(screen);

  for (WPARAM kind : {SIZE_MINIMIZED, SIZE_MAXIMIZED}) {
    SendMessageW(dialog.Dialog(), WM_SIZE, kind, MAKELPARAM(120, 80));
    EXPECT_FALSE(IsWindowVisible(shadow)) << kind;
    SendMessageW(dialog.Dialog(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80));
    EXPECT_TRUE(IsWindowVisible(shadow)) << kind;
  }

  ShowWindow(dialog.Dialog(), SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(shadow));
}

TEST(ShadowHelperTest, ARegionShapesTheShadow) {
  ShadowedDialog dialog;
  // The dialog keeps only its left half.
  SetWindowRgn(dialog.Dialog(), CreateRectRgn(0, 0, 60, 80), TRUE);
  dialog.Helper().Enable(dialog.Dialog(), true);
  HBITMAP screen = platform::ui::ComposeScreen();
  ASSERT_NE(screen, nullptr);
  platform::ui::WritePng(screen, "logonui", "shadow_helper_region");
  const COLORREF desktop = BitmapPixel(screen, 600, 600);
  EXPECT_NE(BitmapPixel(screen, 200 + 60 + 3, 190), desktop);   // right of the half
  EXPECT_EQ(BitmapPixel(screen, 200 + 120 + 3, 190), desktop);  // nothing right of the whole
  DeleteObject(screen);
}

}  // namespace
}  // namespace logonuitest
