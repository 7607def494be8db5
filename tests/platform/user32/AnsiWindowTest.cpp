// The ANSI forms of class registration and window creation, with the
// message-only windows that notification code posts to.
#include <gtest/gtest.h>

#include <string>

#include "platform/WinError.h"
#include "platform/WinUser.h"

namespace {

// Record writes both on the test's own thread, inside DispatchMessageW, so they need no lock.
UINT lastMessage = 0;
LPARAM lastValue = 0;

// Messages below WM_USER must reach DefWindowProcW: window creation fails if WM_NCCREATE is
// answered with 0, and the title is stored by default handling.
LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < WM_USER) return DefWindowProcW(window, message, wParam, lParam);
  lastMessage = message;
  lastValue = lParam;
  return 0;
}

TEST(AnsiWindowTest, ClassesAndMessageOnlyWindowsByAnsiNames) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = Record;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(6);
  windowClass.lpszClassName = "ansiMonitor\xc3\xa9";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  // The class keeps the wide name: both forms find it.
  EXPECT_EQ(RegisterClassExW(nullptr), 0);
  // A second registration of a live name is refused, and the error is read before another call can
  // replace it.
  EXPECT_EQ(RegisterClassA(&windowClass), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

  // The lookup ignores the case of the ASCII letters; the two bytes of the accented letter are the
  // same in both spellings.
  const HWND window = CreateWindowExA(0, "ANSIMONITOR\xc3\xa9", "title \xc3\xa9", WS_OVERLAPPEDWINDOW,
                                      0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr) << GetLastError();
  wchar_t text[32] = {};
  // The count is in wide characters: the title's 8 UTF-8 bytes become 7.
  EXPECT_EQ(GetWindowTextW(window, text, 32), 7);
  EXPECT_EQ(std::wstring(text), L"title \u00e9");
  EXPECT_EQ(GetParent(window), nullptr);
  EXPECT_FALSE(IsWindowVisible(window));

  ASSERT_TRUE(PostMessageW(window, WM_USER + 102, 1, 77));
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, window, 0, 0, PM_REMOVE));
  DispatchMessageW(&message);
  EXPECT_EQ(lastMessage, WM_USER + 102);
  EXPECT_EQ(lastValue, 77);

  EXPECT_TRUE(DestroyWindow(window));
  // The window has to be gone first, since a class with a live window cannot be unregistered.
  EXPECT_TRUE(UnregisterClassA("ansiMonitor\xc3\xa9", nullptr));
  EXPECT_FALSE(UnregisterClassA("ansiMonitor\xc3\xa9", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST(AnsiWindowTest, TextThatIsNoUtf8NamesNothing) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = Record;
  // The byte 0xff never occurs in UTF-8, so the name cannot be converted.
  windowClass.lpszClassName = "bad\xff";
  EXPECT_EQ(RegisterClassA(&windowClass), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegisterClassA(nullptr), 0);
  EXPECT_EQ(CreateWindowExA(0, "bad\xff", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr),
            nullptr);
  // Creation reports the unconvertible name as an unknown class, where registration calls it an
  // invalid parameter.
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  EXPECT_FALSE(UnregisterClassA("bad\xff", nullptr));
}

}  // namespace
