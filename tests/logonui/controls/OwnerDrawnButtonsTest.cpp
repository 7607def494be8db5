// The owner-drawn buttons over a flat skin: each state shows its image (told
// apart by the placeholder images' fill colours) with the skin through the
// transparent colour, and the caption in the state's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "controls/CCmdButtonEx.h"
#include "controls/CStateButtonEx.h"
#include "controls/TransparencyMessages.h"
#include "logonui/controls/SkinHost.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

using platform::ui::PixelOf;

// Whether any pixel of the rectangle of `window` has the colour.
bool Shows(HWND window, RECT area, COLORREF color) {
  // The right and bottom edges are outside the search, as usual for a RECT, so an empty rectangle
  // gives false.
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (PixelOf(window, {x, y}) == color) return true;
  return false;
}

// The five buttons stand side by side in one host and are set up first, then painted together and
// read. The case "disabled_checked" is also focused, yet its text is expected in grey: being
// disabled outranks the focus colour.
TEST(OwnerDrawnButtonsTest, StateButtonsShowTheImageAndColourOfTheirState) {
  struct Case {
    const char* name;
    bool enabled, checked, focused;
    COLORREF fill, text;
  };
  // Fills of the option button's round checked, unchecked, checked disabled
  // and unchecked disabled images, read left of the mark.
  const Case cases[] = {
      {"enabled_checked", true, true, false, RGB(0xB4, 0xDC, 0xB4), kStyleDarkBlue},
      {"enabled_unchecked", true, false, false, RGB(0xE8, 0xEC, 0xF8), kStyleDarkBlue},
      {"disabled_checked", false, true, true, RGB(0xC8, 0xC8, 0xC8), kStyleLightGrey},
      {"disabled_unchecked", false, false, false, RGB(0xE0, 0xE0, 0xE0), kStyleLightGrey},
      {"enabled_focused", true, false, true, RGB(0xE8, 0xEC, 0xF8), kStyleRed},
  };
  // Room for five buttons of 120 pixels at a step of 125: the last one runs from 510 to 630.
  SkinHost host(640, 60);
  // Declared after the host, so the button objects are destroyed before the window that holds
  // their controls.
  zandrel::CStateButtonEx buttons[std::size(cases)];
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const int left = 10 + static_cast<int>(i) * 125;
    HWND window = host.AddChild(L"BUTTON", L"Option", BS_AUTORADIOBUTTON,
                                {left, 10, left + 120, 40}, 100 + static_cast<int>(i));
    // Attaches the object to the window; the style, check and state calls below work through that
    // window.
    ASSERT_TRUE(buttons[i].SubclassWindow(window));
    buttons[i].SetStyle(host.Styles().GetOptionButtonStyle());
    buttons[i].SetCheck(c.checked ? BST_CHECKED : 0);
    // Sets the button's highlight state directly, without needing the real keyboard focus.
    if (c.focused) buttons[i].SendMessage(BM_SETSTATE, TRUE);
    buttons[i].EnableWindow(c.enabled);
  }
  // The pixels are read from what has been painted, so the new states must be drawn first.
  host.Repaint();
  platform::ui::SaveScreenshot("logonui", "state_buttons", host);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    HWND window = buttons[i];
    // The property holds the control's own window handle as its value.
    EXPECT_EQ(GetPropW(window, zandrel::kTransparentControlProperty), window);
    EXPECT_EQ(PixelOf(window, {0, 0}), kSkin);  // the key colour lets the skin through
    EXPECT_EQ(PixelOf(window, {3, 8}), c.fill);
    // Starts at x 16, to the right of the image, so that the image's own colours are not taken for
    // the caption.
    EXPECT_TRUE(Shows(window, {16, 0, 120, 30}, c.text));
  }
}

// The expected places follow from a 16 x 16 image in a 100 x 60 button with margins of 5. Centred,
// the image starts at (100 - 16) / 2 = 42 and (60 - 16) / 2 = 22; at the right and bottom it
// starts at 84 and 44. A caption beside it begins at 16 + 5 = 21, or at 42 + 16 + 5 = 63.
TEST(OwnerDrawnButtonsTest, ImageAndCaptionFollowTheFormatAndLayoutBits) {
  struct Case {
    const char* name;
    // Layout 0 puts the caption to the right of the image, 1 below it and 2 to its left.
    int textFormat, textLayout;
    POINT imageAt;      // where the 16 x 16 image's top left lands in a 100 x 60 button
    RECT captionWithin; // where the caption's pixels lie
  };
  const Case cases[] = {
      {"left_top", DT_SINGLELINE, 0, {0, 0}, {21, 5, 100, 60}},
      {"centred", DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, {42, 22}, {63, 5, 100, 60}},
      {"right_bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 2, {84, 44}, {0, 5, 84, 60}},
      // Below the image, starting marginTop under it.
      {"below", DT_CENTER | DT_SINGLELINE, 1, {42, 0}, {47, 21, 100, 60}},
  };
  SkinHost host(460, 80);
  zandrel::CStateButtonEx buttons[std::size(cases)];
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const int left = 10 + static_cast<int>(i) * 110;
    HWND window = host.AddChild(L"BUTTON", L"Ab", BS_AUTOCHECKBOX, {left, 10, left + 100, 70},
                                200 + static_cast<int>(i));
    ASSERT_TRUE(buttons[i].SubclassWindow(window));
    // A style object for each button, since the cases differ in format and layout.
    auto style = std::make_shared<zandrel::StateButtonStyleStruct>();
    style->textFormat = c.textFormat;
    style->font = zandrel::StyleFont(16, FW_BOLD, false, 0, L"Arial");
    style->imageKeyColor = RGB(255, 255, 255);
    style->textColor = kStyleDarkBlue;
    style->textLayout = c.textLayout;
    style->marginLeft = 5;
    style->marginTop = 5;
    // The only image that is set, which is enough because these buttons stay unchecked and
    // enabled.
    style->uncheckedImage = zandrel::StyleBitmap(149);
    buttons[i].SetStyle(style);
  }
  host.Repaint();
  platform::ui::SaveScreenshot("logonui", "state_button_layout", host);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    HWND window = buttons[i];
    // Three pixels in and eight down lies inside the ring, on the fill; two pixels further left
    // lies the ring itself. Finding both fixes the image's place.
    EXPECT_EQ(PixelOf(window, {c.imageAt.x + 3, c.imageAt.y + 8}), RGB(0xE8, 0xEC, 0xF8));
    EXPECT_EQ(PixelOf(window, {c.imageAt.x + 1, c.imageAt.y + 8}), kStyleDarkBlue);  // the ring
    EXPECT_TRUE(Shows(window, c.captionWithin, kStyleDarkBlue));
    // No caption pixel outside its rectangle, the image's frame aside.
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 100; ++x) {
        // The image's whole square is left out, because its ring has the same colour as the
        // caption.
        const bool inImage = x >= c.imageAt.x && x < c.imageAt.x + 16 && y >= c.imageAt.y &&
                             y < c.imageAt.y + 16;
        const bool inCaption = x >= c.captionWithin.left && x < c.captionWithin.right &&
                               y >= c.captionWithin.top && y < c.captionWithin.bottom;
        if (!inImage && !inCaption) {
          // Stops at the first stray pixel; a misplaced caption could otherwise report a failure
          // for many of the 6000 pixels.
          ASSERT_EQ(PixelOf(window, {x, y}), kSkin) << x << "," << y;
        }
      }
  }
}

// One enabled button is taken through rest, hot, pressed and back to rest, while the second is
// created disabled. Pixel (5, 5) lies on the face, away from the caption, so its colour tells
// which image is shown.
TEST(OwnerDrawnButtonsTest, CommandButtonsShowNormalHotPressedAndDisabled) {
  SkinHost host(420, 70);
  zandrel::CCmdButtonEx normal, disabled;
  ASSERT_TRUE(normal.SubclassWindow(host.AddChild(L"BUTTON", L"OK", BS_OWNERDRAW, {10, 10, 102, 52}, 1)));
  ASSERT_TRUE(disabled.SubclassWindow(
      host.AddChild(L"BUTTON", L"Off", BS_OWNERDRAW | WS_DISABLED, {120, 10, 212, 52}, 2)));
  normal.SetStyle(host.Styles().GetCommandButtonStyle());
  disabled.SetStyle(host.Styles().GetCommandButtonStyle());
  host.Repaint();
  EXPECT_EQ(PixelOf(normal, {0, 0}), kSkin);  // black is transparent
  EXPECT_EQ(PixelOf(normal, {5, 5}), RGB(0xD8, 0xDC, 0xEC));
  // The button is 92 x 42, so this leaves out 20 pixels at the left and right and 5 at the top and
  // bottom, where the image's frame might be met.
  EXPECT_TRUE(Shows(normal, {20, 5, 72, 37}, kStyleDarkBlue));
  EXPECT_EQ(PixelOf(disabled, {5, 5}), RGB(0x8A, 0x8F, 0xA8));
  EXPECT_TRUE(Shows(disabled, {20, 5, 72, 37}, kStyleLightGrey));

  platform::ui::Hover(normal, {40, 20});
  // The hot look arrives through messages, so they are pumped until the colour changes or 100
  // milliseconds have passed. The check after it gives the verdict, since the wait alone fails
  // nothing.
  platform::ui::PumpUntil([&] { return PixelOf(normal, {5, 5}) == RGB(0xFF, 0xE9, 0xA8); },
                          std::chrono::milliseconds(100));
  EXPECT_EQ(PixelOf(normal, {5, 5}), RGB(0xFF, 0xE9, 0xA8));
  EXPECT_TRUE(Shows(normal, {20, 5, 72, 37}, kStyleRed));
  platform::ui::SaveScreenshot("logonui", "command_button_hot", host);

  // The mouse is still over the button, so this also shows that pressed outranks hot.
  normal.SetState(TRUE);
  host.Repaint();
  EXPECT_EQ(PixelOf(normal, {5, 5}), RGB(0xA8, 0xC8, 0xF0));
  platform::ui::SaveScreenshot("logonui", "command_button_pressed", host);
  // Released before the mouse leaves; otherwise the pressed image would hide the return to the
  // normal one.
  normal.SetState(FALSE);

  // A point of the host outside both buttons, which end at x 212 and y 52.
  platform::ui::Hover(host, {300, 60});
  platform::ui::PumpUntil([&] { return PixelOf(normal, {5, 5}) == RGB(0xD8, 0xDC, 0xEC); },
                          std::chrono::milliseconds(100));
  EXPECT_EQ(PixelOf(normal, {5, 5}), RGB(0xD8, 0xDC, 0xEC));
  EXPECT_TRUE(Shows(normal, {20, 5, 72, 37}, kStyleDarkBlue));
}

// The help button is the "yellow question mark" the pages' texts point to: the
// mark straight on the skin at rest (its image's black is transparent), on a
// lighter framed square under the mouse.
TEST(OwnerDrawnButtonsTest, TheHelpButtonShowsAYellowQuestionMarkThatLightsUpUnderTheMouse) {
  constexpr COLORREF kMarkYellow = RGB(0xFF, 0xD2, 0x00);
  constexpr COLORREF kHotSquare = RGB(0x3C, 0x3C, 0x78);
  SkinHost host(60, 44);
  zandrel::CCmdButtonEx help;
  // 15 x 15 dialog units, as the pages' templates place it.
  ASSERT_TRUE(help.SubclassWindow(host.AddChild(L"BUTTON", L"", BS_OWNERDRAW, {10, 10, 33, 34}, 1057)));
  help.SetStyle(host.Styles().GetHelpButtonStyle());
  host.Repaint();
  platform::ui::SaveScreenshot("logonui", "help_button", host);
  const RECT whole{0, 0, 23, 24};
  EXPECT_TRUE(Shows(help, whole, kMarkYellow));
  // A corner of the image with nothing of the mark in it, so the skin shows through; under the
  // mouse the same pixel belongs to the square.
  EXPECT_EQ(PixelOf(help, {2, 2}), kSkin);
  // The mark's dot, apart from its hook.
  EXPECT_EQ(PixelOf(help, {10, 18}), kMarkYellow);
  // The gap between the dot and the hook, two pixels above the dot.
  EXPECT_EQ(PixelOf(help, {10, 16}), kSkin);

  platform::ui::Hover(help, {11, 12});
  platform::ui::PumpUntil([&] { return PixelOf(help, {2, 2}) == kHotSquare; },
                          std::chrono::milliseconds(100));
  platform::ui::SaveScreenshot("logonui", "help_button_hot", host);
  EXPECT_EQ(PixelOf(help, {2, 2}), kHotSquare);
  // The frame runs one pixel inside the button's edge, which is why (0, 0) below is still skin.
  EXPECT_EQ(PixelOf(help, {1, 1}), kMarkYellow);  // the square's frame
  EXPECT_EQ(PixelOf(help, {10, 18}), kMarkYellow);
  EXPECT_EQ(PixelOf(help, {0, 0}), kSkin);
}

// The top-left corner of the pixels of the colour in the rectangle.
POINT FirstOf(HWND window, RECT area, COLORREF color) {
  // Starts at the far corner, which is also the result when the colour is not found; a caller can
  // tell by comparing x with area.right.
  POINT corner{area.right, area.bottom};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (PixelOf(window, {x, y}) == color) {
        // The smallest x and the smallest y are taken separately, so the corner is that of the
        // bounding box and need not be a pixel of the colour.
        corner.x = std::min<LONG>(corner.x, x);
        corner.y = std::min<LONG>(corner.y, y);
      }
  return corner;
}

// Both buttons have the same size and caption and are held pressed, one with the stock style and
// one with an offset of 3. Their captions are found by colour in each window's own coordinates, so
// the difference between the two corners is the offset alone.
TEST(OwnerDrawnButtonsTest, APressedButtonMovesItsCaptionByThePressedOffset) {
  SkinHost host(240, 70);
  zandrel::CCmdButtonEx still, moving;
  ASSERT_TRUE(still.SubclassWindow(host.AddChild(L"BUTTON", L"OK", BS_OWNERDRAW, {10, 10, 102, 52}, 1)));
  ASSERT_TRUE(
      moving.SubclassWindow(host.AddChild(L"BUTTON", L"OK", BS_OWNERDRAW, {120, 10, 212, 52}, 2)));
  auto offsetStyle = std::make_shared<zandrel::CmdButtonStyleStruct>();
  // Format and font have to lay the caption out as the stock style does, or the difference would
  // hold more than the offset.
  offsetStyle->textFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  offsetStyle->font = zandrel::StyleFont(16, FW_BOLD, false, 0, L"Arial");
  // The pressed caption is drawn in this colour, and FirstOf looks for it.
  offsetStyle->highlightTextColor = kStyleRed;
  offsetStyle->pressedImage = zandrel::StyleBitmap(125);
  offsetStyle->pressedTextOffset = 3;
  still.SetStyle(host.Styles().GetCommandButtonStyle());
  moving.SetStyle(offsetStyle);
  still.SetState(TRUE);
  moving.SetState(TRUE);
  host.Repaint();
  platform::ui::SaveScreenshot("logonui", "command_button_offset", host);
  // Wide enough to hold the caption in both places, yet clear of the button's edges.
  const RECT caption{10, 5, 82, 37};
  const POINT at = FirstOf(still, caption, kStyleRed);
  const POINT moved = FirstOf(moving, caption, kStyleRed);
  // Makes sure that a caption was found at all; without one, x would equal the right edge and the
  // comparisons below would mean nothing.
  ASSERT_LT(at.x, caption.right);
  EXPECT_EQ(moved.x, at.x + 3);
  EXPECT_EQ(moved.y, at.y + 3);
}

}  // namespace
}  // namespace logonuitest
