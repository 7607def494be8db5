// The wizard page base: centred and topmost, ended by its three buttons,
// in the wizard's looks unless the page chose others, traced under its
// names, and drawn with its shadow and every button state.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "controls/CCmdButtonEx.h"
#include "controls/CStateButtonEx.h"
#include "logonui/BitmapPixels.h"
#include "logonui/dialogs/PageTest.h"
#include "style/GlobalStyleProvider.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"
#include "unmanaged/exceptions/ThrowSiteTrace.h"

namespace logonuitest {
namespace {

using zandrel::GlobalStyleProvider;

class WizardPageTest : public PageTest {};

// A client rectangle starts at (0, 0), so right and bottom are its width and height, and the
// result is in the window's own client coordinates, not the screen's.
POINT CentreOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right / 2, client.bottom / 2};
}

void ClickButton(TestWizard& page, int id) {
  const HWND button = page.GetDlgItem(id)->m_hWnd;
  platform::ui::Click(button, CentreOf(button));
}

TEST_F(WizardPageTest, APageOf355By200DialogUnitsIsCentredOnTheScreen) {
  RECT placed{};
  LONG_PTR extended = 0;
  // The results are captured by reference and checked after RunModal, while the step reads them
  // from the window before Close.
  TestWizard page(&controller_, kTestWizard, {[&](TestWizard& self) {
                    // Away from where the window manager put it first.
                    SetWindowPos(self.m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE);
                    // The step has just moved the page to (0, 0) and taken it out of the topmost
                    // windows, keeping its size, so this call alone must bring back both the
                    // position and WS_EX_TOPMOST.
                    self.Place();
                    GetWindowRect(self.m_hWnd, &placed);
                    extended = GetWindowLongPtrW(self.m_hWnd, GWL_EXSTYLE);
                    self.Close();
                  }});
  page.RunModal();
  // 355 units become 533 pixels (1.5 each, 532.5 rounded up) and 200 become 325 (1.625 each). On a
  // screen of 1024 by 768 the margins are (1024 - 533) / 2 = 245.5 and (768 - 325) / 2 = 221.5,
  // rounded up to 246 and 222.
  EXPECT_EQ(placed.left, 246);
  EXPECT_EQ(placed.top, 222);
  EXPECT_EQ(placed.right - placed.left, 533);
  EXPECT_EQ(placed.bottom - placed.top, 325);
  EXPECT_NE(extended & WS_EX_TOPMOST, 0);
}

TEST_F(WizardPageTest, HidingAndShowingARunningPageTakesItsShadowAlong) {
  std::vector<bool> seen;  // page and shadow visible, after each operation
  TestWizard page(&controller_, kTestWizard,
                  {[&](TestWizard& self) {
                     self.Hide();
                     const HWND shadow = platform::ui::FindByClass(L"ZandrelShadowHelperWindow");
                     // A failed ASSERT returns from this lambda only. The next step still closes
                     // the page, so the modal loop ends, and the comparison after it fails because
                     // seen is empty.
                     ASSERT_NE(shadow, nullptr);
                     seen = {IsWindowVisible(self.GetHandle()) != 0, IsWindowVisible(shadow) != 0};
                     self.Show();
                     seen.push_back(IsWindowVisible(self.GetHandle()) != 0);
                     seen.push_back(IsWindowVisible(shadow) != 0);
                   },
                   [](TestWizard& self) { self.Close(); }});
  page.RunModal();
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));
}

TEST_F(WizardPageTest, TheThreeButtonsEndThePage) {
  struct Case {
    int button;
    std::int32_t result;
  };
  // The result is not the control id: IDOK has the value 1 yet ends the page with 3, and 1 comes
  // from button 8. In the template the three are labelled Quit, Back and Next.
  const Case cases[] = {{8, 1}, {IDCANCEL, 2}, {IDOK, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TestWizard page(&controller_, kTestWizard,
                    {[&](TestWizard& self) { ClickButton(self, c.button); }});
    EXPECT_EQ(page.RunModal(), c.result);
  }
}

TEST_F(WizardPageTest, APageKeepsTheStyleItSetAndOthersGetTheWizardsLooks) {
  for (const bool ownStyle : {false, true}) {
    SCOPED_TRACE(ownStyle);
    zandrel::DialogStyle used;
    TestWizard page(&controller_, kTestWizard, {[&](TestWizard& self) {
                      used = self.Style();
                      self.Close();
                    }});
    if (ownStyle) {
      // This must be set before RunModal, because ScriptedPage reads it when WM_CREATE arrives,
      // ahead of the base's own handling.
      page.styleAtCreate = [](HWND window) {
        return GlobalStyleProvider().GetCaptureDialogStyle(window);
      };
    }
    page.RunModal();
    ASSERT_TRUE(used);
    // The capture skin, or the wizard skin with the wizard's hard shadow.
    EXPECT_EQ(used->background.Number(), ownStyle ? 160 : 133);
    // The shadow values are expected to be the same in both rounds, so only the background number
    // tells the two styles apart.
    EXPECT_EQ(used->shadow.size, 0);
    EXPECT_EQ(used->shadow.darkness, 70);
  }
}

TEST_F(WizardPageTest, AnExceptionLeavingThePageIsTracedUnderThePagesNames) {
  // The trace belongs to the thread and not to the page, so it is emptied first to keep out
  // earlier entries, and again at the end for the tests that follow.
  zandrel::ClearThrowSiteTrace();
  TestWizard page(&controller_, kTestWizard,
                  {[](TestWizard&) { throw std::runtime_error("a handler failed"); }});
  EXPECT_THROW(page.RunModal(), std::runtime_error);
  std::vector<std::string> lines;
  zandrel::ThrowSiteTrace::ForCurrentThread()->FormatEntries(lines);
  // This stops the test unless there are exactly two lines, which keeps the indexing below in
  // range. The wizard base's line comes first and the page's own second, and find() == 0 requires
  // each line to begin with its prefix.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].find("    .\\LogonUIMFC_Wizard ("), 0u) << lines[0];
  EXPECT_EQ(lines[1].find("    .\\LogonUIMFC_TestWizard ("), 0u) << lines[1];
  zandrel::ClearThrowSiteTrace();
}

// The command buttons' image fills: normal, hot, pressed, disabled.
constexpr COLORREF kNormalFill = RGB(0xD8, 0xDC, 0xEC);
constexpr COLORREF kHotFill = RGB(0xFF, 0xE9, 0xA8);
constexpr COLORREF kPressedFill = RGB(0xA8, 0xC8, 0xF0);
constexpr COLORREF kDisabledFill = RGB(0x8A, 0x8F, 0xA8);
constexpr COLORREF kSkinBody = RGB(0xDC, 0xE4, 0xF4);

TEST_F(WizardPageTest, TheTestPageShowsItsShadowAndEveryButtonState) {
  // The control objects are declared before the page, so they are destroyed after it and stay
  // alive while their windows are subclassed.
  zandrel::CStateButtonEx options[std::size(kOptionIds)];
  zandrel::CCmdButtonEx help;
  TestWizard page(
      &controller_, kTestWizard,
      {[&](TestWizard& self) {
         // Checked, unchecked, checked disabled, unchecked disabled.
         for (std::size_t i = 0; i < std::size(kOptionIds); ++i) {
           ASSERT_TRUE(options[i].SubclassDlgItem(kOptionIds[i], &self));
           options[i].SetStyle(GlobalStyleProvider().GetOptionButtonStyle());
           // Even indexes are checked and the last two are disabled, so index 2 is checked and
           // disabled and index 3 is unchecked and disabled.
           options[i].SetCheck(i % 2 == 0 ? BST_CHECKED : BST_UNCHECKED);
           if (i >= 2) self.DisableControl(kOptionIds[i]);
         }
         ASSERT_TRUE(help.SubclassDlgItem(kHelpButton, &self));
         help.SetStyle(GlobalStyleProvider().GetCommandButtonStyle());
         // Next hot under the mouse, Quit pressed, Back disabled, Help normal.
         const HWND next = self.GetDlgItem(IDOK)->m_hWnd;
         platform::ui::Hover(next, CentreOf(next));
         // SetState only highlights the button. A real click on it would end the page before the
         // picture is taken.
         static_cast<CButton*>(self.GetDlgItem(8))->SetState(TRUE);
         self.DisableControl(IDCANCEL);
         self.Invalidate(FALSE);
         // The page clips its children when it paints, so each child is invalidated by itself. The
         // painting happens before the next step, which waits for a later timer tick.
         for (HWND child = GetWindow(self.m_hWnd, GW_CHILD); child != nullptr;
              child = GetWindow(child, GW_HWNDNEXT))
           InvalidateRect(child, nullptr, TRUE);
       },
       [&](TestWizard& self) {
         HBITMAP screen = platform::ui::ComposeScreen();
         ASSERT_NE(screen, nullptr);
         platform::ui::WritePng(screen, "logonui", "test_wizard");
         RECT page{};
         GetWindowRect(self.m_hWnd, &page);
         // The page is centred and leaves this corner of the screen uncovered, so the pixel serves
         // as the plain desktop colour for the shadow checks.
         const COLORREF desktop = BitmapPixel(screen, 5, 5);
         EXPECT_NE(BitmapPixel(screen, page.right + 3, page.top + 100), desktop);
         EXPECT_NE(BitmapPixel(screen, page.left + 100, page.bottom + 3), desktop);
         // The shadow is shifted downwards: 3 pixels beyond the right edge it shows 100 rows down,
         // but 3 rows below the page's top there is still bare desktop.
         EXPECT_EQ(BitmapPixel(screen, page.right + 3, page.top + 3), desktop);
         // Samples 4 pixels in from the button's corner, because the corner itself belongs to the
         // margin where the skin shows.
         const auto fillOf = [&](int id) {
           RECT button{};
           GetWindowRect(self.GetDlgItem(id)->m_hWnd, &button);
           return BitmapPixel(screen, button.left + 4, button.top + 4);
         };
         EXPECT_EQ(fillOf(IDOK), kHotFill);
         EXPECT_EQ(fillOf(8), kPressedFill);
         EXPECT_EQ(fillOf(IDCANCEL), kDisabledFill);
         EXPECT_EQ(fillOf(kHelpButton), kNormalFill);
         // The images' black margin lets the page's skin through.
         RECT help{};
         GetWindowRect(self.GetDlgItem(kHelpButton)->m_hWnd, &help);
         EXPECT_EQ(BitmapPixel(screen, help.left, help.top), kSkinBody);
         DeleteObject(screen);
         self.Close();
       }});
  page.RunModal();
}

}  // namespace
}  // namespace logonuitest
