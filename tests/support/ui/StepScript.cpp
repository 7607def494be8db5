/*
 * Runs queued steps from a thread timer while some loop on the thread pumps messages. The
 * constructor puts the script in a thread-local pointer, through which the timer procedure finds
 * it, and the destructor clears it. ExpectDone turns leftover steps into an exception.
 */
#include "ui/StepScript.h"

#include <stdexcept>
#include <string>

#include "dialogs/OpenDialogStack.h"
#include "platform/mfc/Wnd.h"
#include "ui/UiDriver.h"

namespace platform::ui {

namespace {

// The timer procedure has no argument of its own: the running script.
thread_local StepScript* running = nullptr;

constexpr UINT kStepPeriodMs = 20;

}  // namespace

StepScript::StepScript(std::vector<Step> steps) : steps_(steps.begin(), steps.end()), timer_(0) {
  // Checked before the timer starts, since a constructor that throws gets no destructor call to
  // stop it.
  if (running != nullptr) throw std::logic_error("one step script at a time");
  timer_ = SetTimer(nullptr, 0, kStepPeriodMs, Tick);
  running = this;
}

StepScript::~StepScript() {
  KillTimer(nullptr, timer_);
  running = nullptr;
}

void StepScript::ExpectDone(const char* what) const {
  if (!steps_.empty()) {
    throw std::runtime_error(std::string(what) + ": " + std::to_string(steps_.size()) +
                             " steps never ran");
  }
}

void CALLBACK StepScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (running == nullptr || running->steps_.empty()) return;
  // The step leaves the queue before it runs: it may open a modal loop whose ticks come back here
  // and must find the following step in front.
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
  if (control == nullptr) throw std::runtime_error("no control " + std::to_string(id));
  RECT client{};
  GetClientRect(control, &client);
  platform::ui::Click(control, {client.right / 2, client.bottom / 2});
}

}  // namespace platform::ui
