#include "ui/ModulePageScript.h"

#include <gtest/gtest.h>

#include "platform/WinModule.h"
#include "platform/WinResources.h"
#include "platform/WinThread.h"
#include "ui/UiDriver.h"

namespace testsupport {

namespace {

// The timer procedure has no argument of its own: the running script.
thread_local ModulePageScript* running = nullptr;

constexpr UINT kTickMs = 20;

// Ends the modal run of every visible top-level dialog of the calling
// thread. The result is neither OK nor Cancel, so that a page ends as one
// closed from outside does, which every flow takes as the user's leaving
// (Cancel is "Back" on a wizard's pages, and a page may ignore WM_CLOSE).
void EndThreadDialogs() {
  EnumWindows(
      [](HWND window, LPARAM) -> BOOL {
        if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() &&
            IsWindowVisible(window)) {
          EndDialog(window, IDABORT);
        }
        return TRUE;
      },
      0);
}

}  // namespace

HWND FindModulePage(const wchar_t* module, WORD number) {
  const HMODULE loaded = GetModuleHandleW(module);
  const HRSRC found =
      loaded != nullptr ? FindResourceW(loaded, MAKEINTRESOURCEW(number), RT_DIALOG) : nullptr;
  if (found == nullptr) return nullptr;
  const auto* dialogTemplate =
      static_cast<const platform::DialogTemplate*>(LockResource(LoadResource(loaded, found)));
  return platform::ui::FindByTemplate(dialogTemplate);
}

ModulePageScript::ModulePageScript(std::wstring module, std::vector<Step> steps)
    : module_(std::move(module)),
      steps_(steps.begin(), steps.end()),
      timer_(SetTimer(nullptr, 0, kTickMs, Tick)) {
  EXPECT_EQ(running, nullptr) << "one script at a time";
  running = this;
}

ModulePageScript::~ModulePageScript() {
  KillTimer(nullptr, timer_);
  running = nullptr;
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps never ran";
}

void ModulePageScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (running != nullptr) running->OnTick();
}

void ModulePageScript::OnTick() {
  if (gaveUp_) {
    EndThreadDialogs();
    return;
  }
  const bool outOfPatience = ++waitedTicks_ * kTickMs >= kPatience.count();
  if (steps_.empty()) {
    // A tick after the last step means a loop of the flow still runs.
    if (outOfPatience) GiveUp("the flow went on after the last step");
    return;
  }
  const HWND page = FindModulePage(module_.c_str(), steps_.front().page);
  // The page acts on the tick after the one that first saw it, when it has
  // painted.
  if (page == nullptr || page != seen_) {
    seen_ = page;
    if (outOfPatience) GiveUp("page " + std::to_string(steps_.front().page) + " never came");
    return;
  }
  const Step step = std::move(steps_.front());
  steps_.pop_front();
  seen_ = nullptr;
  waitedTicks_ = 0;
  step.act(page);
}

void ModulePageScript::GiveUp(const std::string& why) {
  ADD_FAILURE() << why;
  steps_.clear();
  gaveUp_ = true;
  EndThreadDialogs();
}

void ClickModuleControl(HWND page, int id) { platform::ui::Click(GetDlgItem(page, id), {4, 4}); }

}  // namespace testsupport
