// The small pages the dialog tests run: a skinned dialog and a wizard page on
// test templates, registered beside the English resources (whose skins and
// button images they draw with), and scripted from inside their own modal
// loop as a user would act on them.
#pragma once

#include <deque>
#include <functional>
#include <type_traits>
#include <vector>

#include "controller/pages/LogonUIPages.h"
#include "dialogs/CLogonUIMFC_Dialog.h"
#include "dialogs/CLogonUIMFC_Wizard.h"
#include "dialogs/LogonUIPage.h"
#include "platform/WinResources.h"

namespace logonuitest {

// A 240 x 150 DLU dialog at (20, 30) DLU titled "Test page", with the
// buttons IDOK, IDCANCEL and help (1057) along its bottom.
inline constexpr WORD kTestPage = 900;
// A 355 x 200 DLU wizard page with the main text 1003, four option buttons
// (kOptionIds), the buttons IDCANCEL, IDOK and 8, and a help button.
inline constexpr WORD kTestWizard = 901;
inline constexpr int kOptionIds[] = {1050, 1004, 1005, 1008};
inline constexpr int kHelpButton = 1057;

// The English resources and the test templates, under a module of their own
// that is the thread's resource module while the object lives.
class TestPageResources {
 public:
  TestPageResources();
  ~TestPageResources();
  TestPageResources(const TestPageResources&) = delete;
  TestPageResources& operator=(const TestPageResources&) = delete;

  HMODULE Module() const;

 private:
  std::vector<platform::ResourceEntry> entries_;
  HINSTANCE previous_;
};

// A page whose test runs inside its modal loop: each step runs on a timer
// tick of its own, so the page has painted (and handled what the step
// before posted) when the next one starts.
template <typename Base>
class ScriptedPage : public Base {
 public:
  using Step = std::function<void(ScriptedPage&)>;

  ScriptedPage(zandrel::LogonAppController* controller, UINT templateId,
               std::vector<Step> steps = {})
      : Base(controller, templateId), steps_(steps.begin(), steps.end()) {}

  // Other looks, set as a page sets them: before the base's WM_CREATE.
  std::function<zandrel::DialogStyle(HWND)> styleAtCreate;
  // Runs when the window manager starts moving the page.
  std::function<void()> onEnterSizeMove;

  CWnd* ParentWindow() const { return this->m_pParentWnd; }
  // The wizard's placement, once more.
  void Place() requires std::is_base_of_v<zandrel::CLogonUIMFC_Wizard, Base> {
    this->PlaceWindow();
  }
  using Base::EndDialog;
  using Base::SetHelpKey;
  using Base::Style;

 protected:
  static constexpr UINT_PTR kStepTimer = 77;

  BOOL OnInitDialog() override {
    Base::OnInitDialog();
    if (!steps_.empty()) this->SetTimer(kStepTimer, 10);
    return TRUE;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CREATE && styleAtCreate) this->SetStyle(styleAtCreate(this->m_hWnd));
    if (message == WM_ENTERSIZEMOVE && onEnterSizeMove) onEnterSizeMove();
    if (message == WM_TIMER && wParam == kStepTimer) {
      const Step step = std::move(steps_.front());
      steps_.pop_front();
      if (steps_.empty()) this->KillTimer(kStepTimer);
      step(*this);
      return 0;
    }
    return Base::WindowProc(message, wParam, lParam);
  }

 private:
  std::deque<Step> steps_;
};

using TestPage =
    ScriptedPage<zandrel::LogonUIPage<zandrel::CLogonUIMFC_Dialog, zandrel::LogonUI_StartUp,
                                      "TestPage">>;
using TestWizard =
    ScriptedPage<zandrel::LogonUIPage<zandrel::CLogonUIMFC_Wizard, zandrel::LogonUI_StartUp,
                                      "TestWizard">>;

}  // namespace logonuitest
