// How the page gallery and the page tests act inside the modal loops of
// the pages they open: the steps run one per tick of a thread timer, so
// that each page has painted (and handled what the step before did) when
// the next step starts. Steps that open a page of their own run the
// following steps inside that page's loop. The page tests' script
// (tests/logonui/support/ModalScript.h) runs on it.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "platform/WinUser.h"

namespace platform::ui {

class StepScript {
 public:
  using Step = std::function<void()>;

  // Throws std::logic_error while another script runs on the thread.
  explicit StepScript(std::vector<Step> steps);
  ~StepScript();
  StepScript(const StepScript&) = delete;
  StepScript& operator=(const StepScript&) = delete;

  std::size_t Remaining() const { return steps_.size(); }
  // Throws std::runtime_error naming `what` when a step never ran: the page
  // closed before its steps were done with it.
  void ExpectDone(const char* what) const;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

  std::deque<Step> steps_;
  UINT_PTR timer_;
};

// The newest page of the thread's open dialogs, or null.
HWND NewestPage();
// Clicks the middle of the page's control; throws std::runtime_error when
// the page has no such control.
void ClickControl(HWND page, int id);

}  // namespace platform::ui
