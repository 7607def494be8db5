/*
 * Tests the life of windows: the messages they get when moved, shown and destroyed, their stacking
 * order, and the text, properties, extra bytes and coordinates they hold. Window procedures can't
 * reach a test's locals, so they record through file-wide pointers that a test sets before it
 * makes its windows and sets back to null at its end. Each test destroys the windows it makes, as
 * UserTest checks on the way out that none is left.
 */
#include <vector>

#include "platform/user32/UserTest.h"
#include "platform/WinError.h"
#include "ui/UiDriver.h"

namespace {

std::vector<UINT>* subclassSeen = nullptr;
std::vector<UINT>* originalSeen = nullptr;
// The procedure Subclass took the place of. Subclass forwards to it, so it has to be set before
// the next message reaches the window.
WNDPROC original = nullptr;

// Keeps the lists down to messages the test can name in full; anything else sent along the way
// would make an exact comparison fail.
bool Watched(UINT message) {
  return message == WM_MOVE || message == WM_SIZE || message == WM_SHOWWINDOW ||
         message == WM_DESTROY || message == WM_NCDESTROY;
}

LRESULT CALLBACK Original(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (originalSeen != nullptr && Watched(message)) originalSeen->push_back(message);
  return DefWindowProcW(window, message, wParam, lParam);
}

// Records before forwarding, so both lists get a message in the same order. Without the forwarding
// the original procedure would see nothing, and its default handling would be lost.
LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (subclassSeen != nullptr && Watched(message)) subclassSeen->push_back(message);
  return CallWindowProcW(original, window, message, wParam, lParam);
}

class WindowTest : public UserTest {};

TEST_F(WindowTest, ASubclassSeesMovesSizesShowingAndTheEndAndChainsOn) {
  std::vector<UINT> bySubclass;
  std::vector<UINT> byOriginal;
  subclassSeen = &bySubclass;
  originalSeen = &byOriginal;
  const HWND window = CreateWindowExW(0, ClassWith(Original), L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                      nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
  EXPECT_EQ(original, Original);
  // During creation only Original was installed, so its list may already hold messages that
  // Subclass never saw. Both start empty from here.
  byOriginal.clear();

  // Both the corner, from 0,0 to 5,6, and the size, from 10 x 10 to 20 x 30, change, which gives
  // one WM_MOVE and one WM_SIZE.
  ASSERT_TRUE(SetWindowPos(window, nullptr, 5, 6, 20, 30, SWP_NOZORDER | SWP_NOACTIVATE));
  ShowWindow(window, SW_SHOWNA);
  DestroyWindow(window);
  // The first WM_SHOWWINDOW comes from ShowWindow, the second from DestroyWindow, which hides a
  // visible window before it ends it.
  const std::vector<UINT> expected{WM_MOVE,       WM_SIZE,    WM_SHOWWINDOW,
                                   WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY};
  EXPECT_EQ(bySubclass, expected);
  EXPECT_EQ(byOriginal, expected);
  // The vectors end with this test, so the procedures must not be left pointing at them.
  subclassSeen = originalSeen = nullptr;
}

std::vector<std::pair<HWND, UINT>>* endings = nullptr;

// Stores the window with the message, since the test is about the order between windows as well as
// within one.
LRESULT CALLBACK RecordEnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (endings != nullptr && (message == WM_DESTROY || message == WM_NCDESTROY))
    endings->emplace_back(window, message);
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(WindowTest, DestroyingReachesChildrenAndOwnedWindowsWithNcDestroyLast) {
  std::vector<std::pair<HWND, UINT>> seen;
  endings = &seen;
  const wchar_t* recording = ClassWith(RecordEnd);
  const HWND parent = CreateWindowExW(0, recording, L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                      nullptr, nullptr);
  const HWND child =
      CreateWindowExW(0, recording, L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  // The same parent argument as for the child, but without WS_CHILD it makes the parent the owner
  // of a separate top-level window.
  const HWND owned =
      CreateWindowExW(0, recording, L"", WS_POPUP, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
  EXPECT_EQ(GetParent(child), parent);
  ASSERT_TRUE(DestroyWindow(parent));
  // The owned window is finished before the parent hears anything. The parent then gets WM_DESTROY
  // while its child still exists, and WM_NCDESTROY after the child is gone.
  const std::vector<std::pair<HWND, UINT>> expected{{owned, WM_DESTROY},   {owned, WM_NCDESTROY},
                                                    {parent, WM_DESTROY},  {child, WM_DESTROY},
                                                    {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(seen, expected);
  for (HWND gone : {parent, child, owned}) EXPECT_FALSE(IsWindow(gone));
  endings = nullptr;
}

TEST_F(WindowTest, TopmostWindowsStayAboveTheOthers) {
  const wchar_t* plain = ClassWith(DefWindowProcW);
  const HWND topmost = CreateWindowExW(WS_EX_TOPMOST, plain, L"", WS_POPUP | WS_VISIBLE, 0, 0, 50,
                                       50, nullptr, nullptr, nullptr, nullptr);
  // Covers the same square as the topmost window, so the window found at 10,10 is the upper one.
  // Being made later does not lift it over a topmost window.
  const HWND normal = CreateWindowExW(0, plain, L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                      nullptr, nullptr, nullptr);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), topmost);
  // The zeros for place and size are ignored because of the flags; only the stacking changes. The
  // window joins the topmost ones in front of those already there.
  SetWindowPos(normal, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), normal);
  SetWindowPos(normal, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), topmost);
  DestroyWindow(topmost);
  DestroyWindow(normal);
}

TEST_F(WindowTest, TheTopWindowIsTheFirstChildOrTheTopmostTopLevelWindow) {
  const wchar_t* plain = ClassWith(DefWindowProcW);
  const HWND parent = CreateWindowExW(0, plain, L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                      nullptr, nullptr, nullptr);
  // A window without children has no top window, even though it is visible itself.
  EXPECT_EQ(GetTopWindow(parent), nullptr);
  HWND children[2];
  for (HWND& child : children) {
    child = CreateWindowExW(0, plain, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                            nullptr, nullptr);
  }
  // Children are made at the bottom of their siblings, as the tab order is.
  EXPECT_EQ(GetTopWindow(parent), children[0]);
  // GW_HWNDNEXT steps downwards in the stacking order, so the child made second lies below the
  // first.
  EXPECT_EQ(GetWindow(GetTopWindow(parent), GW_HWNDNEXT), children[1]);
  // Made topmost so that it comes first among the top-level windows, which is where a null
  // argument makes GetTopWindow look.
  SetWindowPos(parent, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetTopWindow(nullptr), parent);
  DestroyWindow(parent);
}

TEST_F(WindowTest, TextPropertiesValuesAndCoordinates) {
  // The 16 is cbWndExtra, the bytes each window of the class keeps for its user; the reads at 8
  // and 16 below depend on it.
  WNDCLASSEXW windowClass{sizeof(WNDCLASSEXW),
                          0,
                          DefWindowProcW,
                          0,
                          16,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          L"WindowTestExtra",
                          nullptr};
  ASSERT_NE(RegisterClassExW(&windowClass), 0);
  EXPECT_EQ(RegisterClassExW(&windowClass), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  // The class was registered in mixed case and is found in lower case, as class names ignore case.
  const HWND parent = CreateWindowExW(0, L"windowtestextra", L"Glimra", WS_POPUP | WS_CAPTION, 100,
                                      50, 200, 150, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  // For a child window the menu argument carries the control id, here 1003.
  const HWND child = CreateWindowExW(0, L"WindowTestExtra", L"", WS_CHILD, 10, 20, 30, 40, parent,
                                     reinterpret_cast<HMENU>(1003), nullptr, nullptr);
  EXPECT_EQ(platform::ui::TextOf(parent), L"Glimra");
  EXPECT_EQ(GetDlgCtrlID(child), 1003);

  // Property names ignore case too. Removing the property hands back its value, and a later
  // look-up finds null.
  EXPECT_TRUE(SetPropW(child, L"###tranparentctrl_tag###", reinterpret_cast<HANDLE>(1)));
  EXPECT_EQ(GetPropW(child, L"###TRANPARENTCTRL_TAG###"), reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(RemovePropW(child, L"###tranparentctrl_tag###"), reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(GetPropW(child, L"###tranparentctrl_tag###"), nullptr);

  // Returns the previous value, which is 0 because extra bytes start zeroed. An 8-byte value at
  // offset 8 ends exactly at 16; one at offset 16 would lie outside, so it is refused with an
  // error.
  EXPECT_EQ(SetWindowLongPtrW(child, 8, 77), 0);
  EXPECT_EQ(GetWindowLongPtrW(child, 8), 77);
  EXPECT_EQ(GetWindowLongPtrW(child, 16), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);

  // The caption strip lies above the client area.
  RECT rect{};
  GetClientRect(parent, &rect);
  EXPECT_EQ(rect.bottom, 150 - GetSystemMetrics(SM_CYCAPTION));
  GetWindowRect(child, &rect);
  // The parent's left edge at 100 plus the child's 10. Downwards the caption comes in between: 50,
  // the caption's height, then 20.
  EXPECT_EQ(rect.left, 110);
  EXPECT_EQ(rect.top, 50 + GetSystemMetrics(SM_CYCAPTION) + 20);
  POINT point{0, 0};
  ScreenToClient(child, &point);
  // The screen's origin lies 110 pixels left of the child, hence the minus.
  EXPECT_EQ(point.x, -110);

  platform::SetScreenSize(800, 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  DestroyWindow(parent);
  // Works only once the windows of the class are gone, so it follows DestroyWindow. It frees the
  // fixed class name for another registration in the same process.
  EXPECT_TRUE(UnregisterClassW(L"WindowTestExtra", nullptr));
}

}  // namespace
