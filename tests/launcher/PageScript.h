// A test's steps for the pages that the real module shows on the calling
// thread: each step waits on the thread's timer until its page (a dialog of
// the module's resources) is on screen and has had a tick to paint, then
// acts on it inside the page's modal loop.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/WinUser.h"

namespace launchertest {

class PageScript {
 public:
  struct Step {
    WORD page;  // the dialog template's number
    std::function<void(HWND)> act;
  };

  explicit PageScript(std::vector<Step> steps);
  ~PageScript();
  PageScript(const PageScript&) = delete;
  PageScript& operator=(const PageScript&) = delete;

  bool Done() const { return steps_.empty(); }

 private:
  static void Tick(HWND, UINT, UINT_PTR, DWORD);

  std::deque<Step> steps_;
  HWND seen_ = nullptr;
  UINT_PTR timer_;
};

// Clicks the page's control near its top left corner, inside any button or
// box.
void ClickControl(HWND page, int id);

}  // namespace launchertest
