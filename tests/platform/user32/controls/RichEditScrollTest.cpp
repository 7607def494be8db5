// The rich edit's scrolling: a bar at its right edge when its style asks
// for one and its text is taller than it, moved by the bar's arrows, page
// areas and thumb, by the wheel and by WM_VSCROLL; scrolled to its end it
// shows the last line at its bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/user32/controls/ControlTest.h"
#include "platform/GdiText.h"
#include "platform/RichEdit.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace {

constexpr int kLines = 30;
constexpr int kArrow = 17;  // SM_CYVSCROLL
constexpr RECT kPlace{10, 10, 210, 210};

std::wstring NumberedLines(int count) {
  std::wstring text;
  for (int line = 1; line <= count; ++line) {
    if (line > 1) text += L"\r\n";
    text += L"Line " + std::to_wstring(line);
  }
  return text;
}

class RichEditScrollTest : public ControlTest {
 protected:
  HWND MakeEdit(DWORD style, int lines) {
    return Make(RICHEDIT_CLASSW, ES_MULTILINE | ES_READONLY | style, NumberedLines(lines).c_str(),
                kPlace, 4677);
  }

  static LONG Position(HWND edit) {
    POINT at{-1, -1};
    EXPECT_EQ(SendMessageW(edit, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&at)), 1);
    return at.y;
  }

  // The height of a line of the window's font, which plain text is drawn in.
  static LONG LineHeight(HWND edit) {
    const HDC dc = GetDC(edit);
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(edit, dc);
    return metrics.tmHeight;
  }

  // Presses the left button at `from` in the edit, moves it `by` down and
  // lets go; each step taken before the next is posted, so that the move
  // goes to the window the press captured the mouse for.
  static void Drag(HWND edit, POINT from, LONG by) {
    POINT at = from;
    ClientToScreen(edit, &at);
    platform::MoveCursor(at);
    platform::PressLeftButton();
    Pump();
    platform::MoveCursor({at.x, at.y + by});
    Pump();
    platform::ReleaseLeftButton();
    Pump();
  }

  static RECT Client(HWND edit) {
    RECT client{};
    GetClientRect(edit, &client);
    return client;
  }
};

TEST_F(RichEditScrollTest, ABarShowsOnlyWhenTheStyleAsksAndTheTextIsTallerThanTheView) {
  const struct {
    const char* name;
    DWORD style;
    int lines;
    bool bar;
  } cases[] = {
      {"long text with the style", WS_VSCROLL, kLines, true},
      {"short text with the style", WS_VSCROLL, 3, false},
      {"long text without the style", 0, kLines, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND edit = MakeEdit(c.style, c.lines);
    UpdateWindow(edit);
    const RECT client = Client(edit);
    const POINT track{client.right - 9, client.bottom - kArrow - 2};
    const POINT arrowFace{client.right - 9, client.bottom - kArrow + 3};
    EXPECT_EQ(platform::ui::PixelOf(edit, track) == GetSysColor(COLOR_SCROLLBAR), c.bar);
    EXPECT_EQ(platform::ui::PixelOf(edit, arrowFace) == GetSysColor(COLOR_BTNFACE), c.bar);
    if (!c.bar) {
      EXPECT_EQ(platform::ui::PixelOf(edit, track), GetSysColor(COLOR_WINDOW));
    }
    DestroyWindow(edit);
  }
}

// One after another, each from where the one before left the view.
TEST_F(RichEditScrollTest, TheArrowsPageAreasWheelAndScrollMessagesMoveTheView) {
  const HWND edit = MakeEdit(WS_VSCROLL, kLines);
  UpdateWindow(edit);
  const RECT client = Client(edit);
  const LONG line = LineHeight(edit);
  const LONG view = client.bottom - 1;  // below the top margin
  const LONG end = kLines * line - view;
  const LONG barX = client.right - 9;
  const auto click = [&](LONG y) {
    return [edit, barX, y] { platform::ui::Click(edit, {barX, y}); };
  };
  const auto send = [edit](UINT message, WPARAM wParam) {
    return [edit, message, wParam] { SendMessageW(edit, message, wParam, 0); };
  };
  const struct {
    const char* name;
    std::function<void()> act;
    LONG position;
  } steps[] = {
      {"down arrow", click(client.bottom - 5), line},
      {"up arrow", click(5), 0},
      {"up arrow at the top", click(5), 0},
      {"page area below the thumb", click(client.bottom - kArrow - 2), std::min(view, end)},
      {"page area above the thumb", click(kArrow + 1), 0},
      {"a notch of the wheel towards the user", send(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA)),
       3 * line},
      {"a third of a notch away", send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 3)), 2 * line},
      {"bottom", send(WM_VSCROLL, SB_BOTTOM), end},
      {"down arrow at the end", click(client.bottom - 5), end},
      {"thumb position", send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40)), 40},
      {"line up from between lines", send(WM_VSCROLL, SB_LINEUP), (40 - 1) / line * line},
      {"top", send(WM_VSCROLL, SB_TOP), 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    Pump();
    EXPECT_EQ(Position(edit), step.position);
  }
}

TEST_F(RichEditScrollTest, TheThumbDragsTheViewToEitherEnd) {
  const HWND edit = MakeEdit(WS_VSCROLL, kLines);
  UpdateWindow(edit);
  const RECT client = Client(edit);
  const LONG end = kLines * LineHeight(edit) - (client.bottom - 1);
  const LONG barX = client.right - 9;
  Drag(edit, {barX, kArrow + 2}, client.bottom);
  EXPECT_EQ(Position(edit), end);
  Drag(edit, {barX, client.bottom - kArrow - 3}, -client.bottom);
  EXPECT_EQ(Position(edit), 0);
}

// The thumb is to the track as the view to the text, and the track it can
// travel stands for the scrollable range: dragged a quarter, half or three
// quarters of the way, it puts the view at that share of the range, within
// the text that one pixel of travel stands for.
TEST_F(RichEditScrollTest, TheThumbDraggedPartWayPutsTheViewAtThatShareOfTheRange) {
  const HWND edit = MakeEdit(WS_VSCROLL, kLines);
  UpdateWindow(edit);
  const RECT client = Client(edit);
  const LONG view = client.bottom - 1;  // below the top margin
  const LONG total = kLines * LineHeight(edit);
  const LONG end = total - view;
  const LONG track = client.bottom - 2 * kArrow;
  const LONG travel = track - track * view / total;
  const LONG barX = client.right - 9;
  for (const int quarters : {1, 2, 3}) {
    SCOPED_TRACE(quarters);
    SendMessageW(edit, WM_VSCROLL, SB_TOP, 0);
    Pump();
    const LONG by = travel * quarters / 4;
    Drag(edit, {barX, kArrow + 2}, by);
    const LONG expected = end * by / travel;
    EXPECT_NEAR(Position(edit), expected, end / travel + 1);
    EXPECT_FALSE(platform::ui::SaveScreenshot("RichEditTest",
                                              "ThumbDragged" + std::to_string(quarters) + "Quarters",
                                              parent_)
                     .empty());
  }
}

// The view stands at the text's end, the last line's ink ends within a line
// of the view's bottom, and the bar's thumb sits at the bottom of its track.
TEST_F(RichEditScrollTest, ScrolledToItsEndTheViewShowsTheLastLine) {
  const HWND edit = MakeEdit(WS_VSCROLL, kLines);
  SendMessageW(edit, WM_VSCROLL, SB_BOTTOM, 0);
  UpdateWindow(edit);
  const RECT client = Client(edit);
  const LONG line = LineHeight(edit);
  EXPECT_EQ(Position(edit), kLines * line - (client.bottom - 1)) << "the view at the text's end";
  const LONG textRight = client.right - kArrow - 2;
  LONG lowestInk = -1;
  for (LONG y = 0; y < client.bottom; ++y) {
    for (LONG x = 0; x < textRight; ++x) {
      if ((platform::ui::PixelOf(edit, {x, y}) & 0xFF) < 128) lowestInk = y;
    }
  }
  EXPECT_GT(lowestInk, client.bottom - line);
  EXPECT_EQ(platform::ui::PixelOf(edit, {client.right - 9, client.bottom - kArrow - 6}),
            GetSysColor(COLOR_BTNFACE))
      << "the thumb at the track's bottom";
  EXPECT_FALSE(platform::ui::SaveScreenshot("RichEditTest", "ScrolledToTheEnd", parent_).empty());
}

}  // namespace
