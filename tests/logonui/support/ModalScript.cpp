/*
 * Drives a page through its control numbers, and fails a test whose script ends with steps left.
 */
#include "logonui/support/ModalScript.h"

#include <gtest/gtest.h>

#include "ui/UiDriver.h"

namespace logonuitest {

ModalScript::~ModalScript() {
  EXPECT_TRUE(Done()) << script_.Remaining() << " steps never ran";
}

HWND NewestPage() { return platform::ui::NewestPage(); }

void ClickControl(HWND page, int id) {
  const HWND control = GetDlgItem(page, id);
  // The assertion leaves only this function; the calling step carries on.
  ASSERT_NE(control, nullptr) << "no control " << id;
  RECT client{};
  GetClientRect(control, &client);
  // A client area of 80 x 20 is clicked at (40, 10).
  platform::ui::Click(control, {client.right / 2, client.bottom / 2});
}

std::wstring ControlText(HWND page, int id) { return platform::ui::TextOf(GetDlgItem(page, id)); }

bool ControlVisible(HWND page, int id) { return IsWindowVisible(GetDlgItem(page, id)) != FALSE; }

}  // namespace logonuitest
