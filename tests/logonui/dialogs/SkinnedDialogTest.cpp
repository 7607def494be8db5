// The skinned dialog base as the controller and a user meet it: how a page's
// run ends, which page owns which, dragging by the title band, sizing to
// the skin, the help command, and the client area painted from the skin
// with the title over it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "controls/StyledDrawing.h"
#include "dialogs/PageMessages.h"
#include "logonui/BitmapPixels.h"
#include "logonui/dialogs/PageTest.h"
#include "platform/GdiDrawing.h"
#include "platform/WinTime.h"
#include "style/GlobalStyleProvider.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

using Step = TestPage::Step;
using zandrel::GlobalStyleProvider;

class SkinnedDialogTest : public PageTest {};

// In screen coordinates, so positions taken before and after a move can be subtracted directly.
RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// Each way of ending a page is run through RunModal: Enter gives 3, Escape 2, and both Close and a
// stop request give 1. Every case has a controller of its own, so the stop requested in the last
// one touches no other page.
TEST_F(SkinnedDialogTest, PageOperationsEndTheRunWithThePageResults) {
  struct Case {
    const char* name;
    bool stopRequested;
    Step step;  // none: the page waits for the stop poll
    std::int32_t result;
  };
  const Case cases[] = {
      {"enter", false, [](TestPage&) { platform::PressKey(VK_RETURN); }, 3},
      {"escape", false, [](TestPage&) { platform::PressKey(VK_ESCAPE); }, 2},
      {"close", false, [](TestPage& page) { page.Close(); }, 1},
      {"stop flag", true, nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakepages::TestAppController controller;
    // The request is made before the page runs, so the first poll must already find it; that is
    // why one poll period is the upper limit for the whole run.
    if (c.stopRequested) controller.RequestStop();
    std::vector<Step> steps;
    // Without a step nothing in the test closes the page, which leaves the stop poll as the only
    // way out.
    if (c.step) steps.push_back(c.step);
    TestPage page(&controller, kTestPage, steps);
    const DWORD started = GetTickCount();
    EXPECT_EQ(page.RunModal(), c.result);
    // The difference of two unsigned tick counts stays right even when the counter wraps between
    // them.
    if (c.stopRequested) {
      EXPECT_LE(GetTickCount() - started, zandrel::kStopPollPeriodMs);
    }
    EXPECT_EQ(page.GetHandle(), nullptr);
  }
}

// The page is constructed but never run, so it has no window. The three calls must do nothing, and
// none of them may create one.
TEST_F(SkinnedDialogTest, APageWithoutItsWindowIgnoresHideShowAndClose) {
  TestPage page(&controller_, kTestPage);
  page.Hide();
  page.Show();
  page.Close();
  EXPECT_EQ(page.GetHandle(), nullptr);
}

// A handler result of 0 keeps the dialog open, 1 ends it with 8, 2 with IDCANCEL and 3 with IDOK,
// while 5 passes through unchanged. ApplyHandlerResult also returns whether it ended the dialog,
// and both answers are checked against the same row.
TEST_F(SkinnedDialogTest, HandlerResultsDecideTheDialogsEnd) {
  struct Case {
    std::int32_t handlerResult;
    bool ends;
    INT_PTR dialogResult;
  };
  // Differs from the other dialog results in the table, so getting it back proves that the handler
  // result did not end the dialog before the test did.
  constexpr INT_PTR kLeftOpen = 42;  // the test ends a page the result kept open
  const Case cases[] = {{0, false, kLeftOpen}, {1, true, 8}, {2, true, IDCANCEL},
                        {3, true, IDOK},       {5, true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handlerResult);
    TestPage page(&controller_, kTestPage, {[&](TestPage& self) {
                    EXPECT_EQ(zandrel::ApplyHandlerResult(self, c.handlerResult), c.ends);
                    if (!c.ends) self.EndDialog(kLeftOpen);
                  }});
    EXPECT_EQ(page.DoModal(), c.dialogResult);
  }
}

// The second page is built inside a step of the first, while that one is running, and must pick it
// as parent without being told. The check covers both the parent known before the run and the
// owner that the real window has. The inner page has to close first, since the outer step waits in
// its RunModal.
TEST_F(SkinnedDialogTest, APageOpenedFromAPageIsOwnedByIt) {
  HWND ownerSeen = nullptr;
  TestPage first(&controller_, kTestPage, {[&](TestPage& outer) {
                   TestPage second(&controller_, kTestPage, {[&](TestPage& inner) {
                                     ownerSeen = GetWindow(inner.m_hWnd, GW_OWNER);
                                     EXPECT_EQ(ownerSeen, outer.m_hWnd);
                                     inner.Close();
                                   }});
                   EXPECT_EQ(second.ParentWindow(), &outer);
                   second.RunModal();
                   outer.Close();
                 }});
  EXPECT_EQ(first.ParentWindow(), nullptr);
  EXPECT_EQ(first.RunModal(), 1);
  // The comparison of the owner sits inside the inner step and would pass unnoticed if that step
  // never ran; this line catches that.
  EXPECT_NE(ownerSeen, nullptr);
}

// A page counts as open from its construction, with no window needed. The temporary pages only ask
// who their parent would be and are gone at the end of the statement, so they do not become a
// parent themselves.
TEST_F(SkinnedDialogTest, PagesDestroyedOutOfOrderLeaveTheNewestAsTheNextParent) {
  auto older = std::make_unique<TestPage>(&controller_, kTestPage);
  auto newer = std::make_unique<TestPage>(&controller_, kTestPage);
  older.reset();
  EXPECT_EQ(TestPage(&controller_, kTestPage).ParentWindow(), newer.get());
  newer.reset();
  EXPECT_EQ(TestPage(&controller_, kTestPage).ParentWindow(), nullptr);
}

// A page is open on the main thread all the while, yet the first page of the other thread has no
// parent and the second one there gets the first. Joining before the last check makes sure that
// the other thread's pages are gone by then.
TEST_F(SkinnedDialogTest, PagesTakeTheirParentsFromTheirOwnThread) {
  TestPage mine(&controller_, kTestPage);
  std::thread([&] {
    TestPage theirs(&controller_, kTestPage);
    EXPECT_EQ(theirs.ParentWindow(), nullptr);
    EXPECT_EQ(TestPage(&controller_, kTestPage).ParentWindow(), &theirs);
  }).join();
  EXPECT_EQ(TestPage(&controller_, kTestPage).ParentWindow(), &mine);
}

// The first step notes the position and presses the button, and the second reads where the window
// ended up. Only a press in the band of a movable page may shift it, by exactly the 40 and 30
// pixels the mouse travels; row 47 is the first one below the band.
TEST_F(SkinnedDialogTest, TheTitleBandDragsAMovablePageAndTheRestDoesNot) {
  struct Case {
    const char* name;
    std::int32_t movable;
    LONG pressAtY;  // the band is rows 0 to 46
    bool moves;
  };
  const Case cases[] = {
      {"band", 1, 20, true},
      {"below the band", 1, 47, false},
      {"fixed page", 0, 20, false},
  };
  const POINT by{40, 30};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RECT before{}, after{};
    TestPage page(&controller_, kTestPage,
                  {[&](TestPage& self) {
                     before = WindowRect(self.m_hWnd);
                     // The point is given in client coordinates, as the band is, and converted
                     // because the cursor is placed in screen coordinates.
                     POINT press{100, c.pressAtY};
                     ClientToScreen(self.m_hWnd, &press);
                     platform::MoveCursor(press);
                     platform::PressLeftButton();
                     // The drag's move and release, once the window follows
                     // the mouse; a page left in place gets them at once.
                     const auto release = [press, by] {
                       platform::MoveCursor({press.x + by.x, press.y + by.y});
                       platform::ReleaseLeftButton();
                     };
                     // A window being dragged runs its own message loop until the button is
                     // released, so the release is hung on the start of that loop. Where no drag
                     // is expected the loop never starts, and a release waiting for it would not
                     // come.
                     if (c.moves) {
                       self.onEnterSizeMove = release;
                     } else {
                       release();
                     }
                   },
                   [&](TestPage& self) {
                     after = WindowRect(self.m_hWnd);
                     self.Close();
                   }});
    // The style is built by hand so that movable can vary by case, while the title rectangle is
    // taken from the provider's dialog style and keeps the band at its usual rows.
    page.styleAtCreate = [&](HWND window) {
      auto style = std::make_shared<zandrel::DialogStyleStruct>();
      style->titleRect = GlobalStyleProvider().GetDialogStyle(window)->titleRect;
      style->background = zandrel::StyleBitmap(133);
      style->movable = c.movable;
      return style;
    };
    page.RunModal();
    const POINT moved{after.left - before.left, after.top - before.top};
    EXPECT_EQ(moved.x, c.moves ? by.x : 0);
    EXPECT_EQ(moved.y, c.moves ? by.y : 0);
  }
}

// The window is measured twice: when the style is asked for, still at the template's size, and
// again in the first step, after it was fitted to the skin. The top left corner must be the same
// both times, while the client area takes the skin's 434 x 403.
TEST_F(SkinnedDialogTest, SizingToTheSkinKeepsTheTemplatesPosition) {
  RECT atCreation{}, sized{};
  CRect client;
  LONG_PTR extended = 0;
  TestPage page(&controller_, kTestPage, {[&](TestPage& self) {
                  sized = WindowRect(self.m_hWnd);
                  self.GetClientRect(&client);
                  extended = GetWindowLongPtrW(self.m_hWnd, GWL_EXSTYLE);
                  self.Close();
                }});
  page.styleAtCreate = [&](HWND window) {
    atCreation = WindowRect(window);
    // The capture style also accounts for the topmost flag that is checked at the end.
    return GlobalStyleProvider().GetCaptureDialogStyle(window);
  };
  page.RunModal();
  // The capture skin is 434 x 403 pixels; the template is 360 x 244.
  EXPECT_EQ(atCreation.right - atCreation.left, 360);
  EXPECT_EQ(sized.left, atCreation.left);
  EXPECT_EQ(sized.top, atCreation.top);
  EXPECT_EQ(client.Width(), 434);
  EXPECT_EQ(client.Height(), 403);
  EXPECT_NE(extended & WS_EX_TOPMOST, 0);
}

// Help is asked for in two ways, by the button and by the command, so a page with a key shows it
// twice and a page with an empty key shows nothing. The page closes only in its second step, so a
// result of 1 means that help did not end the run.
TEST_F(SkinnedDialogTest, TheHelpCommandShowsTheHelpKeyThroughThePageFactory) {
  struct Case {
    const char* helpKey;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"", {}},
      {"LogonHelp_FaceSettingsBasic",
       {"LogonHelp_FaceSettingsBasic", "LogonHelp_FaceSettingsBasic"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.helpKey);
    fakepages::TestAppController controller;
    TestPage page(&controller, kTestPage, {[&](TestPage& self) {
                    // The help button, then the frame's help command.
                    platform::ui::Click(self.GetDlgItem(kHelpButton)->m_hWnd, {5, 5});
                    self.SendMessage(WM_COMMAND, zandrel::kHelpCommand);
                  },
                  [](TestPage& self) { self.Close(); }});
    page.SetHelpKey(c.helpKey);
    EXPECT_EQ(page.RunModal(), 1) << "the page stays open under its help";
    EXPECT_EQ(controller.Pages().Messages(), c.shown);
  }
}

// The existing buttons show that the three calls work. The same calls with an id that no control
// has must then pass without effect and leave the page able to close normally.
TEST_F(SkinnedDialogTest, ControlsAreEnabledDisabledAndHiddenOnlyWhereTheyExist) {
  TestPage page(&controller_, kTestPage, {[](TestPage& self) {
                  const HWND ok = self.GetDlgItem(IDOK)->m_hWnd;
                  self.DisableControl(IDOK);
                  EXPECT_FALSE(IsWindowEnabled(ok));
                  self.EnableControl(IDOK);
                  EXPECT_TRUE(IsWindowEnabled(ok));
                  self.HideControl(IDCANCEL);
                  EXPECT_FALSE(self.GetDlgItem(IDCANCEL)->IsWindowVisible());
                  constexpr int kNoSuchControl = 4242;
                  self.DisableControl(kNoSuchControl);
                  self.EnableControl(kNoSuchControl);
                  self.HideControl(kNoSuchControl);
                  self.Close();
                }});
  EXPECT_EQ(page.RunModal(), 1);
}

// The pixel is read in one step and again in the next, with the new style applied in between. The
// test asks for no repaint itself, so the new colour shows only if applying the style leads to
// one.
TEST_F(SkinnedDialogTest, ARestyledPageRepaintsFromItsNewSkin) {
  // The dialog skin's body, then the tile skin's.
  constexpr COLORREF kDialogBody = RGB(0xDC, 0xE4, 0xF4);
  constexpr COLORREF kTileBody = RGB(0x2C, 0x2C, 0x58);
  COLORREF before = 0, after = 0;
  TestPage page(&controller_, kTestPage,
                {[&](TestPage& self) {
                   before = platform::ui::PixelOf(self.m_hWnd, {100, 100});
                   self.ApplyStyle(GlobalStyleProvider().GetTileStyle(self.m_hWnd));
                 },
                 [&](TestPage& self) {
                   after = platform::ui::PixelOf(self.m_hWnd, {100, 100});
                   self.Close();
                 }});
  page.RunModal();
  EXPECT_EQ(before, kDialogBody);
  EXPECT_EQ(after, kTileBody);
}

// A 32-bit top-down DIB section for expected pictures.
class Picture {
 public:
  Picture(int width, int height) {
    BITMAPINFO info{};
    // The negative height makes the rows run from the top down, so row 0 in memory is the top row
    // of the picture.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    // The context's original bitmap is kept because it has to be selected again before ours can be
    // deleted.
    previous_ = SelectObject(dc_, bitmap_);
  }
  // The order matters: a bitmap still selected into a context cannot be deleted, so it is first
  // swapped for the original one.
  ~Picture() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC Dc() const { return dc_; }
  HBITMAP Bitmap() const { return bitmap_; }

 private:
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ previous_;
};

// The window's pixels are compared with two pictures made by the test: the skin alone, and the
// skin with the title drawn once without a shadow. Outside the title rectangle the window must
// equal the first; inside it, the second tells where the title's own colour has to lie on top.
TEST_F(SkinnedDialogTest, TheClientIsTheStretchedSkinWithTheTitleOverItsShadow) {
  TestPage page(&controller_, kTestPage, {[](TestPage& self) {
                  platform::ui::SaveScreenshot("logonui", "skinned_dialog", self.m_hWnd);
                  const zandrel::DialogStyleStruct& style = *self.Style();
                  CRect client;
                  self.GetClientRect(&client);
                  const int width = client.Width(), height = client.Height();

                  // The skin as the platform stretches it, and the title alone
                  // drawn over that.
                  Picture skin(width, height), titleOnly(width, height);
                  HDC skinDc = CreateCompatibleDC(nullptr);
                  const HGDIOBJ previous = SelectObject(skinDc, style.background.Get());
                  // The source size comes from the bitmap itself, so the whole skin is stretched
                  // over the client area whatever its dimensions.
                  const SIZE skinSize = zandrel::BitmapSize(style.background.Get());
                  for (HDC target : {skin.Dc(), titleOnly.Dc()})
                    StretchBlt(target, 0, 0, width, height, skinDc, 0, 0, skinSize.cx,
                               skinSize.cy, SRCCOPY);
                  // The skin belongs to the style and the page goes on using it, so it is only
                  // released from the context here, not deleted.
                  SelectObject(skinDc, previous);
                  DeleteDC(skinDc);
                  // Drawn with the style's own rectangle, format, font and colour, so that the
                  // letters cover the same pixels as the title in the window.
                  zandrel::DrawStyledText(titleOnly.Dc(), L"Test page", style.titleRect,
                                          static_cast<UINT>(style.titleFormat),
                                          style.titleFont.Get(), style.titleColor);

                  platform::gdi::BitmapPixels shown{}, expected{}, title{};
                  ASSERT_TRUE(platform::gdi::GetBitmapPixels(platform::WindowBitmap(self.m_hWnd),
                                                             &shown));
                  ASSERT_TRUE(platform::gdi::GetBitmapPixels(skin.Bitmap(), &expected));
                  ASSERT_TRUE(platform::gdi::GetBitmapPixels(titleOnly.Bitmap(), &title));
                  // Rows above the buttons; the band is rows 0 to 46.
                  const int buttonsTop = 128 * 13 / 8;
                  int skinMismatches = 0, textPixels = 0, shadowPixels = 0, textCovered = 0;
                  // The limit works out as 128 * 13 / 8 = 208, so rows 0 to 207 are compared and
                  // the buttons stay out of it.
                  for (int y = 0; y < buttonsTop; ++y) {
                    for (int x = 0; x < width; ++x) {
                      const COLORREF pixel = PixelAt(shown, x, y);
                      // Inside the title rectangle the skin is partly covered by text, so an exact
                      // comparison is possible only outside it. The pixels inside are counted by
                      // colour instead.
                      if (!PtInRect(&style.titleRect, {x, y})) {
                        skinMismatches += pixel != PixelAt(expected, x, y);
                        continue;
                      }
                      textPixels += pixel == style.titleColor;
                      shadowPixels += pixel == style.titleShadowColor;
                      // Where the title alone is fully drawn, the shadow
                      // copy must lie beneath it.
                      if (PixelAt(title, x, y) == style.titleColor)
                        textCovered += pixel != style.titleColor;
                    }
                  }
                  EXPECT_EQ(skinMismatches, 0);
                  // These two minimums give the last check its weight: with no title or no shadow
                  // drawn at all, there would be nothing to tell about which lies on top.
                  EXPECT_GT(textPixels, 50);
                  EXPECT_GT(shadowPixels, 50);
                  EXPECT_EQ(textCovered, 0);
                  self.Close();
                }});
  page.RunModal();
}

}  // namespace
}  // namespace logonuitest
