// The password edit through the keys a user presses: after every step the
// window holds one placeholder per character and the secured text holds the
// characters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/input/CPasswordEdit.h"
#include "controls/input/PasswordMasking.h"
#include "logonui/controls/SkinHost.h"
#include "support/Screenshot.h"
#include "support/SecretWatch.h"
#include "ui/UiDriver.h"

namespace logonuitest {
namespace {

void PumpMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::wstring Placeholders(std::size_t count) {
  return std::wstring(count, zandrel::kPasswordPlaceholder);
}

void Select(HWND edit, int start, int end) {
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

DWORD Caret(HWND edit) {
  DWORD start = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return start;
}

// A focused password edit over the skin, styled before it is subclassed.
class PasswordEditTest : public ::testing::Test {
 protected:
  PasswordEditTest() {
    const HWND window =
        host_.AddChild(L"Edit", L"", ES_PASSWORD | ES_AUTOHSCROLL, {20, 20, 220, 40}, 1008);
    edit_->SetStyle(host_.Styles().GetEditBoxStyle());
    EXPECT_TRUE(edit_->SubclassWindow(window));
    platform::ui::Click(window, {5, 5});
    PumpMessages();
  }

  SkinHost host_{240, 60};
  std::unique_ptr<zandrel::CPasswordEdit> edit_ = std::make_unique<zandrel::CPasswordEdit>();
};

TEST_F(PasswordEditTest, EveryKeystrokeKeepsWindowAndSecuredTextInStep) {
  struct Step {
    const char* what;
    std::function<void(HWND)> act;
    std::wstring secured;
    DWORD caret;
  };
  const std::wstring paste = L"p" + Placeholders(1) + L"q";
  const Step steps[] = {
      {"three typed", [](HWND) { platform::ui::Type(L"abc"); }, L"abc", 3},
      {"Backspace at the end", [](HWND) { platform::ui::Press(VK_BACK); }, L"ab", 2},
      {"the third again", [](HWND) { platform::ui::Type(L"c"); }, L"abc", 3},
      {"the middle one selected and replaced",
       [](HWND edit) {
         Select(edit, 1, 2);
         platform::ui::Type(L"X");
       },
       L"aXc", 2},
      {"one inserted after the first",
       [](HWND edit) {
         Select(edit, 1, 1);
         platform::ui::Type(L"Y");
       },
       L"aYXc", 2},
      {"SetWindowText of six", [](HWND edit) { SetWindowTextW(edit, L"secret"); }, L"secret", 0},
      // The placeholder inside the paste cannot be told from the window's
      // own: the run before it is taken, and no more than the secured text
      // holds is read from it.
      {"a paste holding a placeholder",
       [&](HWND edit) {
         Select(edit, 6, 6);
         SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(paste.c_str()));
       },
       L"secretp", 7},
      // Placeholders set without a character behind them: the window falls
      // back to one per character of the secured text.
      {"a window text set behind the control's back",
       [](HWND edit) { SetWindowTextW(edit, Placeholders(9).c_str()); }, L"secretp", 0},
      {"typed at the end again",
       [](HWND) {
         platform::ui::Press(VK_END);
         platform::ui::Type(L"z");
       },
       L"secretpz", 8},
  };
  const HWND edit = *edit_;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(edit);
    PumpMessages();
    EXPECT_EQ(platform::ui::TextOf(edit), Placeholders(step.secured.size()));
    EXPECT_EQ(std::wstring(edit_->SecuredText().text.c_str()), step.secured);
    EXPECT_EQ(Caret(edit), step.caret);
  }
  host_.Repaint();
  platform::ui::SaveScreenshot("logonui", "password_edit", host_);
}

TEST_F(PasswordEditTest, TheSecuredTextIsWipedWhenTheControlGoes) {
  // Longer than a string keeps inside itself, so every copy is on the heap.
  static constexpr wchar_t kPassword[] = L"correct-horse";
  const testsupport::ScopedSecretWatch watch{kPassword};
  platform::ui::Type(kPassword);
  PumpMessages();
  // Compared in place: a copy would be a released secret of the test's own.
  ASSERT_TRUE(edit_->SecuredText().text == kPassword);
  edit_->DestroyWindow();
  edit_.reset();
  EXPECT_EQ(watch.ReleasedCopies(), 0u);
}

}  // namespace
}  // namespace logonuitest
