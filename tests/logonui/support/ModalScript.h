// A test's steps run inside the modal loops of the pages it opens, one step
// per tick of a thread timer, so that each page has painted (and handled
// what the step before did) when the next step starts. Steps that open a
// page of their own run the following steps inside that page's loop.
#pragma once

#include <string>
#include <vector>

#include "platform/WinUser.h"
#include "ui/StepScript.h"

namespace logonuitest {

class ModalScript {
 public:
  using Step = platform::ui::StepScript::Step;

  explicit ModalScript(std::vector<Step> steps) : script_(std::move(steps)) {}
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // Whether every step has run.
  bool Done() const { return script_.Remaining() == 0; }

 private:
  platform::ui::StepScript script_;
};

// The newest page of the thread's open dialogs, or null.
HWND NewestPage();
// Clicks the middle of the page's control.
void ClickControl(HWND page, int id);
std::wstring ControlText(HWND page, int id);
bool ControlVisible(HWND page, int id);

}  // namespace logonuitest
