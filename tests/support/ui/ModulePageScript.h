// A test's steps for the pages that a loaded module shows on the calling
// thread, inside that module's own modal loops: each step waits on the
// thread's timer until its page (a dialog made from the module's template)
// is on screen and has had a tick to paint, then acts on it.
//
// The timer only ticks while some loop of the thread pumps, so a flow that
// shows another page instead (an error message, say), or goes on after the
// last step, would keep its loop running for ever: a step whose page has
// not come within the patience, or a loop still running that long after
// the last step, fails the test and ends the thread's dialogs until the
// flow ends.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/WinUser.h"

namespace testsupport {

class ModulePageScript {
 public:
  struct Step {
    WORD page;  // the dialog template's number in the module's resources
    std::function<void(HWND)> act;
  };

  // Ten seconds on the platform clock: far more than any page takes to
  // open, short enough that a flow on the scaled clock gives up quickly.
  static constexpr std::chrono::milliseconds kPatience{10000};

  ModulePageScript(std::wstring module, std::vector<Step> steps);
  ~ModulePageScript();
  ModulePageScript(const ModulePageScript&) = delete;
  ModulePageScript& operator=(const ModulePageScript&) = delete;

  bool Done() const { return steps_.empty() && !gaveUp_; }

 private:
  static void Tick(HWND, UINT, UINT_PTR, DWORD);
  void OnTick();
  void GiveUp(const std::string& why);

  std::wstring module_;
  std::deque<Step> steps_;
  HWND seen_ = nullptr;
  unsigned waitedTicks_ = 0;
  bool gaveUp_ = false;
  UINT_PTR timer_;
};

// The visible window made from the module's dialog template `number`, or
// null.
HWND FindModulePage(const wchar_t* module, WORD number);

// Clicks the page's control near its top left corner, inside any button or
// box.
void ClickModuleControl(HWND page, int id);

}  // namespace testsupport
