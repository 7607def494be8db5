#include "launcher/PageScript.h"

#include <gtest/gtest.h>

#include "modes/LauncherNames.h"
#include "platform/WinModule.h"
#include "platform/WinResources.h"
#include "ui/UiDriver.h"

namespace launchertest {

namespace {

// The timer procedure has no argument of its own: the running script.
thread_local PageScript* running = nullptr;

constexpr UINT kTickMs = 20;

// The visible page made from the module's template, or null.
HWND FindModulePage(WORD number) {
  const HMODULE module = GetModuleHandleW(launcher::kModuleFileName);
  const HRSRC found =
      module != nullptr ? FindResourceW(module, MAKEINTRESOURCEW(number), RT_DIALOG) : nullptr;
  if (found == nullptr) return nullptr;
  const auto* dialogTemplate =
      static_cast<const platform::DialogTemplate*>(LockResource(LoadResource(module, found)));
  return platform::ui::FindByTemplate(dialogTemplate);
}

}  // namespace

PageScript::PageScript(std::vector<Step> steps)
    : steps_(steps.begin(), steps.end()), timer_(SetTimer(nullptr, 0, kTickMs, Tick)) {
  EXPECT_EQ(running, nullptr) << "one script at a time";
  running = this;
}

PageScript::~PageScript() {
  KillTimer(nullptr, timer_);
  running = nullptr;
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps never ran";
}

void PageScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (running == nullptr || running->steps_.empty()) return;
  const HWND page = FindModulePage(running->steps_.front().page);
  // The page acts on the tick after the one that first saw it, when it has
  // painted.
  if (page == nullptr || page != running->seen_) {
    running->seen_ = page;
    return;
  }
  const Step step = std::move(running->steps_.front());
  running->steps_.pop_front();
  running->seen_ = nullptr;
  step.act(page);
}

void ClickControl(HWND page, int id) { platform::ui::Click(GetDlgItem(page, id), {4, 4}); }

}  // namespace launchertest
