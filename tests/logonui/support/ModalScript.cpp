#include "logonui/support/ModalScript.h"

#include <gtest/gtest.h>

#include "dialogs/OpenDialogStack.h"
#include "platform/mfc/Wnd.h"
#include "ui/UiDriver.h"

namespace logonuitest {

namespace {

// The timer procedure has no argument of its own: the running script.
thread_local ModalScript* running = nullptr;

constexpr UINT kStepPeriodMs = 20;

}  // namespace

ModalScript::ModalScript(std::vector<Step> steps)
    : steps_(steps.begin(), steps.end()), timer_(SetTimer(nullptr, 0, kStepPeriodMs, Tick)) {
  EXPECT_EQ(running, nullptr) << "one script at a time";
  running = this;
}

ModalScript::~ModalScript() {
  KillTimer(nullptr, timer_);
  running = nullptr;
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps never ran";
}

void ModalScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (running == nullptr || running->steps_.empty()) return;
  const Step step = std::move(running->steps_.front());
  running->steps_.pop_front();
  step();
}

HWND NewestPage() {
  const CWnd* page = zandrel::open_dialogs::Newest();
  return page != nullptr ? page->m_hWnd : nullptr;
}

void ClickControl(HWND page, int id) {
  const HWND control = GetDlgItem(page, id);
  ASSERT_NE(control, nullptr) << "no control " << id;
  RECT client{};
  GetClientRect(control, &client);
  platform::ui::Click(control, {client.right / 2, client.bottom / 2});
}

std::wstring ControlText(HWND page, int id) { return platform::ui::TextOf(GetDlgItem(page, id)); }

bool ControlVisible(HWND page, int id) { return IsWindowVisible(GetDlgItem(page, id)) != FALSE; }

}  // namespace logonuitest
