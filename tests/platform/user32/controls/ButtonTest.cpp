/*
 * Tests button controls from both sides: the check and push state a button reports, and the
 * notifications, colour requests and drawing requests its parent receives. A test makes buttons in
 * the fixture's parent window, works them with simulated mouse and keyboard input or with
 * messages, and pumps the queue after input before it reads a result. Take picks the parent's
 * recorded events of the given kinds, so a test can also show that none came.
 */
#include <algorithm>
#include <vector>

#include "platform/user32/controls/ControlTest.h"
#include "ui/UiDriver.h"

namespace {

constexpr RECT kButtonPlace{10, 10, 130, 34};
// Relative to the button, and halfway down its 24 pixels. It also lies inside the 80 x 20 radio
// buttons further down, so one point serves for all clicks.
constexpr POINT kInside{20, 12};

class ButtonTest : public ControlTest {
 protected:
  void ClickAndPump(HWND control) {
    platform::ui::Click(control, kInside);
    Pump();
  }
};

TEST_F(ButtonTest, EachClickNotifiesAndMovesTheCheckAsTheKindSays) {
  struct Case {
    const char* kind;
    DWORD style;
    std::vector<WPARAM> checks;  // after each click
  };
  // Automatic kinds move their own check: a three-state box goes 1, 2, 0, while a radio button
  // stays at 1 when clicked again. The plain check box only notifies and leaves the check to its
  // parent, so it still reads 0.
  const Case cases[] = {
      {"push button", BS_PUSHBUTTON, {0, 0}},
      {"check box", BS_CHECKBOX, {0, 0}},
      {"automatic check box", BS_AUTOCHECKBOX, {1, 0}},
      {"push-like check box", BS_AUTOCHECKBOX | BS_PUSHLIKE, {1, 0}},
      {"automatic three-state box", BS_AUTO3STATE, {1, 2, 0}},
      {"automatic radio button", BS_AUTORADIOBUTTON, {1, 1}},
      {"owner-drawn button", BS_OWNERDRAW, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const HWND button = Make(L"Button", c.style, L"Choice", kButtonPlace, 7);
    for (const WPARAM check : c.checks) {
      ClickAndPump(button);
      EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(check));
      // Exactly one notification per click, also where the check did not change.
      EXPECT_EQ(Take({WM_COMMAND}), std::vector<ParentEvent>{Notified(7, BN_CLICKED)});
    }
    DestroyWindow(button);
  }
}

TEST_F(ButtonTest, SetCheckTakesTheThirdStateOnlyOnThreeStateBoxes) {
  struct Case {
    DWORD style;
    WPARAM set;
    LRESULT read;
  };
  // A two-state box turns the third state into a plain check, a push button takes no check at all,
  // and a value outside the three states, such as 7, reads back as unchecked.
  const Case cases[] = {
      {BS_AUTO3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
      {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
      {BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_CHECKED},
      {BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED},
      {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
      {BS_AUTOCHECKBOX, 7, BST_UNCHECKED},
  };
  for (const Case& c : cases) {
    const HWND button = Make(L"Button", c.style, L"", kButtonPlace, 7);
    SendMessageW(button, BM_SETCHECK, c.set, 0);
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), c.read) << c.style << " " << c.set;
    // The state also has bits for pushed and focus. These buttons were never clicked or focused,
    // so it equals the check alone.
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), c.read);
    DestroyWindow(button);
  }
  // Covers all the cases above at once: a check set by message is not reported to the parent.
  EXPECT_TRUE(Take({WM_COMMAND}).empty());
}

// Two groups of radio buttons and a check box in the first: a click checks
// its radio button and unchecks the others of its group only.
TEST_F(ButtonTest, ARadioButtonUnchecksTheOthersOfItsGroup) {
  const DWORD radio = BS_AUTORADIOBUTTON;
  // WS_GROUP starts a group that runs in order of creation up to the next WS_GROUP. A1, A2 and the
  // box form the first group, B1 and B2 the second, so the order of these calls matters.
  const HWND first[] = {Make(L"Button", radio | WS_GROUP, L"A1", RECT{10, 10, 90, 30}, 11),
                        Make(L"Button", radio, L"A2", RECT{10, 40, 90, 60}, 12)};
  const HWND box = Make(L"Button", BS_AUTOCHECKBOX, L"Box", RECT{10, 70, 90, 90}, 13);
  const HWND second[] = {Make(L"Button", radio | WS_GROUP, L"B1", RECT{110, 10, 190, 30}, 21),
                         Make(L"Button", radio, L"B2", RECT{110, 40, 190, 60}, 22)};
  // Checked beforehand, so that a radio button which cleared everything in its group would be
  // caught.
  SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
  // Reads the checks in the order A1, A2, Box, B1, B2; the lists below follow it.
  const auto checks = [&] {
    std::vector<LRESULT> all;
    for (HWND button : {first[0], first[1], box, second[0], second[1]})
      all.push_back(SendMessageW(button, BM_GETCHECK, 0, 0));
    return all;
  };
  ClickAndPump(first[0]);
  ClickAndPump(second[1]);
  EXPECT_EQ(checks(), (std::vector<LRESULT>{1, 0, 1, 0, 1}));
  // Moves the check from A1 to A2, while the box and B2 keep theirs.
  ClickAndPump(first[1]);
  EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 1, 1, 0, 1}));
  ClickAndPump(second[0]);
  EXPECT_EQ(checks(), (std::vector<LRESULT>{0, 1, 1, 1, 0}));
}

// Pressed while the mouse button is held over it; released outside, the
// press is dropped without a click.
TEST_F(ButtonTest, ThePushedStateFollowsTheHeldMouse) {
  const HWND button = Make(L"Button", BS_PUSHBUTTON, L"Start", kButtonPlace, 1);
  platform::ui::Hover(button, kInside);
  platform::PressLeftButton();
  Pump();
  // Pressing also gives the button the focus, which is why both bits are set.
  EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_PUSHED | BST_FOCUS));
  // The button is 120 x 24, so this point lies outside it. The pushed bit goes while the mouse
  // button is still down; the focus stays.
  platform::ui::Hover(button, POINT{200, 100});
  Pump();
  EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_FOCUS));
  platform::ReleaseLeftButton();
  Pump();
  EXPECT_TRUE(Take({WM_COMMAND}).empty());
  // The space bar reaches the button because it kept the focus after the dropped press.
  platform::ui::Press(VK_SPACE);
  Pump();
  EXPECT_EQ(Take({WM_COMMAND}), std::vector<ParentEvent>{Notified(1, BN_CLICKED)});
}

// The owner draws the button with the item record's context and rectangle,
// told whether the button is pressed.
TEST_F(ButtonTest, AnOwnerDrawnButtonIsDrawnByItsParent) {
  const HWND button = Make(L"Button", BS_OWNERDRAW, L"Start", kButtonPlace, 1);
  Pump();
  EXPECT_EQ(drawn_.CtlType, ODT_BUTTON);
  EXPECT_EQ(drawn_.CtlID, 1u);
  EXPECT_EQ(drawn_.hwndItem, button);
  // The rectangle is in the button's own coordinates, starting at 0,0, so its right and bottom are
  // the width 120 and the height 24.
  EXPECT_EQ(drawn_.rcItem.right, kButtonPlace.right - kButtonPlace.left);
  EXPECT_EQ(drawn_.rcItem.bottom, kButtonPlace.bottom - kButtonPlace.top);
  EXPECT_EQ(drawn_.itemState & ODS_SELECTED, 0u);
  platform::ui::Hover(button, kInside);
  platform::PressLeftButton();
  Pump();
  EXPECT_EQ(drawn_.itemState & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
  platform::ReleaseLeftButton();
  Pump();
  EXPECT_EQ(drawn_.itemState & ODS_SELECTED, 0u);
  // The colour messages are asked for as well, to show that an owner-drawn button sends none of
  // them.
  EXPECT_EQ(Take({WM_COMMAND, WM_CTLCOLORBTN, WM_CTLCOLORSTATIC}),
            std::vector<ParentEvent>{Notified(1, BN_CLICKED)});
}

// Push buttons ask for button colours, check boxes and radio buttons for
// static ones, and paint their background with the brush the parent gives.
TEST_F(ButtonTest, ButtonsAskTheirParentForColours) {
  constexpr COLORREF kGreen = RGB(0, 160, 0);
  AnswerColoursWith(kGreen);
  Make(L"Button", BS_PUSHBUTTON, L"Push", RECT{10, 10, 90, 34}, 1);
  const HWND box = Make(L"Button", BS_AUTOCHECKBOX, L"Box", RECT{10, 40, 190, 60}, 2);
  const HWND radio = Make(L"Button", BS_AUTORADIOBUTTON, L"Radio", RECT{10, 70, 190, 90}, 3);
  Pump();
  std::vector<ParentEvent> asked = Take({WM_CTLCOLORBTN, WM_CTLCOLORSTATIC});
  // Sorted by id, so the test does not depend on the order in which the controls are painted.
  std::sort(asked.begin(), asked.end(),
            [](const ParentEvent& a, const ParentEvent& b) { return a.id < b.id; });
  EXPECT_EQ(asked,
            (std::vector<ParentEvent>{
                {WM_CTLCOLORBTN, 1, 0}, {WM_CTLCOLORSTATIC, 2, 0}, {WM_CTLCOLORSTATIC, 3, 0}}));
  // Near the right end of a box 180 pixels wide, beyond its short label, so the pixel shows the
  // background.
  EXPECT_EQ(platform::ui::PixelOf(box, POINT{175, 10}), kGreen);
  EXPECT_EQ(platform::ui::PixelOf(radio, POINT{175, 10}), kGreen);
}

}  // namespace
