/*
 * Drives the Edit control from outside, by clicks, keys and messages, and compares its text, its
 * selection and what its parent hears. Clicks and keys take effect once Pump has run, so checks
 * that rest on them come after a pump. The parent's record is shared by a whole test and emptied
 * by each Take, so a test drops the noise of creation and focus first and then sees just the
 * events of its own steps. One test brings its own host window instead, because its parent has to
 * change the edit while it is being notified.
 */
#include <functional>
#include <string>
#include <utility>

#include "platform/user32/controls/ControlTest.h"
#include "ui/UiDriver.h"

namespace {

constexpr int kEditId = 1008;
// 200 by 21 pixels; the password test below walks this area pixel by pixel.
constexpr RECT kEditPlace{10, 10, 210, 31};

// Asks through the two pointers, which carry full 32-bit positions; the packed return value of
// EM_GETSEL has 16 bits for each end.
std::pair<DWORD, DWORD> SelectionOf(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

// The ends may come in either order. A negative number keeps its sign through the casts, so -1
// reaches the control as the special value that EM_SETSEL knows.
void Select(HWND edit, int start, int end) {
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

class EditTest : public ControlTest {
 protected:
  // An edit with the focus, as after a click into it.
  HWND FocusedEdit(DWORD style, const wchar_t* text = L"") {
    const HWND edit = Make(L"Edit", style, text, kEditPlace, kEditId);
    platform::ui::Click(edit, POINT{5, 5});
    Pump();
    // Drops the events of creation, painting and focus, so that the first count of updates starts
    // at zero.
    Take();
    return edit;
  }

  // Take empties the whole record, including the kinds it filters out, so colour queries are gone
  // after this call and a second call at once gives 0.
  int UpdatesSinceLastLook() {
    int updates = 0;
    for (const ParentEvent& event : Take({WM_COMMAND})) updates += event.code == EN_UPDATE ? 1 : 0;
    return updates;
  }
};

// The steps are one long session: each begins with the text and the selection that the step before
// it left, so adding, removing or moving a step changes what the later ones must expect.
TEST_F(EditTest, KeystrokesChangeTextAndSelectionWithOneUpdateEach) {
  struct Step {
    const char* what;
    std::function<void(HWND)> act;
    std::wstring text;
    std::pair<DWORD, DWORD> selection;
    int updates;
  };
  const Step steps[] = {
      {"type three", [](HWND) { platform::ui::Type(L"abc"); }, L"abc", {3, 3}, 3},
      {"Backspace at the end", [](HWND) { platform::ui::Press(VK_BACK); }, L"ab", {2, 2}, 1},
      {"type the third again", [](HWND) { platform::ui::Type(L"c"); }, L"abc", {3, 3}, 1},
      {"replace the selected middle character",
       [](HWND edit) {
         // Selects the "b" of "abc". Typing over it removes and inserts, yet the parent may hear a
         // single update.
         Select(edit, 1, 2);
         platform::ui::Type(L"x");
       },
       L"axc",
       {2, 2},
       1},
      {"insert after the first",
       [](HWND edit) {
         // Equal ends are a bare caret: in "axc" it stands before the x, and the typed y pushes
         // the x to the right.
         Select(edit, 1, 1);
         platform::ui::Type(L"y");
       },
       L"ayxc",
       {2, 2},
       1},
      {"Delete after the caret", [](HWND) { platform::ui::Press(VK_DELETE); }, L"ayc", {2, 2}, 1},
      {"SetWindowText of six",
       [](HWND edit) { SetWindowTextW(edit, L"secret"); },
       L"secret",
       {0, 0},
       1},
      {"Backspace at the start changes nothing",
       [](HWND) { platform::ui::Press(VK_BACK); },
       L"secret",
       {0, 0},
       0},
      {"Delete of a selection",
       [](HWND edit) {
         // The ends are given backwards on purpose: 4, 1 covers "ecr" of "secret", which leaves
         // "set" with the caret at 1.
         Select(edit, 4, 1);
         platform::ui::Press(VK_DELETE);
       },
       L"set",
       {1, 1},
       1},
      {"a run put in place of the selection",
       [](HWND edit) {
         // Replaces the "e" of "set" by three characters, so the caret ends at 1 + 3 = 4. The run
         // counts as one update, while typing three characters counts as three.
         Select(edit, 1, 2);
         SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"xyz"));
       },
       L"sxyzt",
       {4, 4},
       1},
  };
  // ES_PASSWORD changes what is drawn and not what is stored, so both styles must pass the same
  // table.
  for (const DWORD style : {DWORD{0}, ES_PASSWORD}) {
    const HWND edit = FocusedEdit(style);
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.what) + (style == ES_PASSWORD ? " (password)" : ""));
      step.act(edit);
      Pump();
      EXPECT_EQ(platform::ui::TextOf(edit), step.text);
      EXPECT_EQ(SelectionOf(edit), step.selection);
      EXPECT_EQ(UpdatesSinceLastLook(), step.updates);
    }
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, TheParentHearsUpdateBeforeTheRedrawAndChangeAfterAndTheFocus) {
  const HWND edit = Make(L"Edit", 0, L"", kEditPlace, kEditId);
  const HWND other = Make(L"Button", 0, L"Other", RECT{10, 50, 90, 75}, 2);
  Pump();
  Take();
  platform::ui::Click(edit, POINT{5, 5});
  Pump();
  platform::ui::Type(L"a");
  Pump();
  // No pump stands between this call and the next input: a new text needs no posted message to
  // bring its update, redraw and change.
  SetWindowTextW(edit, L"bc");
  platform::ui::Click(other, POINT{5, 5});
  Pump();
  const std::vector<ParentEvent> change{
      Notified(kEditId, EN_UPDATE), {WM_CTLCOLOREDIT, kEditId, 0}, Notified(kEditId, EN_CHANGE)};
  // Focus comes first, then one full change for the typed "a" and one for the text set by message,
  // and the loss of focus when the button is clicked.
  std::vector<ParentEvent> expected{Notified(kEditId, EN_SETFOCUS)};
  expected.insert(expected.end(), change.begin(), change.end());
  expected.insert(expected.end(), change.begin(), change.end());
  expected.push_back(Notified(kEditId, EN_KILLFOCUS));
  std::vector<ParentEvent> seen;
  bool inChange = false;
  for (const ParentEvent& event : Take({WM_COMMAND, WM_CTLCOLOREDIT})) {
    // The button reports to the same parent; its events are left out.
    if (event.id != kEditId) continue;
    if (event.code == EN_UPDATE) inChange = true;
    // Clicks and focus changes repaint the edit too; only the repaint
    // between EN_UPDATE and EN_CHANGE belongs to a change.
    if (event.message == WM_CTLCOLOREDIT && !inChange) continue;
    // Closes the change, but the EN_CHANGE itself is still recorded below.
    if (event.code == EN_CHANGE) inChange = false;
    seen.push_back(event);
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(EditTest, SetSelClampsToTheText) {
  struct Case {
    int start;
    int end;
    std::pair<DWORD, DWORD> selection;
  };
  const Case cases[] = {
      {2, 4, {2, 4}},  {4, 2, {2, 4}},   {0, -1, {0, 5}},
      {3, 99, {3, 5}}, {99, 99, {5, 5}}, {-1, 0, {5, 5}},  // -1 drops the selection
  };
  const HWND edit = Make(L"Edit", 0, L"hello", kEditPlace, kEditId);
  for (const Case& c : cases) {
    // Every case starts from an empty selection at the end. That is why {-1, 0} expects {5, 5}:
    // the selection collapses there and does not move to 0.
    Select(edit, 5, 5);
    Select(edit, c.start, c.end);
    EXPECT_EQ(SelectionOf(edit), c.selection) << c.start << ", " << c.end;
    // Without pointers the answer is the packed value, start in the low word and end in the high
    // word: 2 to 4 comes back as 0x00040002.
    const auto packed = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
    EXPECT_EQ(std::make_pair(DWORD{LOWORD(packed)}, DWORD{HIWORD(packed)}), c.selection);
  }
}

// A password edit draws a star for each character: it looks exactly like
// a plain edit that holds the stars.
TEST_F(EditTest, APasswordShowsAStarForEachCharacter) {
  const HWND password = Make(L"Edit", ES_PASSWORD, L"lily", kEditPlace, kEditId);
  const HWND stars = Make(L"Edit", 0, L"****", RECT{10, 40, 210, 61}, 1009);
  Pump();
  EXPECT_EQ(platform::ui::TextOf(password), L"lily");
  // Counts the pixels that differ from the background, since two blank edits would also look
  // alike.
  int inked = 0;
  for (int y = 0; y < kEditPlace.bottom - kEditPlace.top; ++y) {
    for (int x = 0; x < kEditPlace.right - kEditPlace.left; ++x) {
      const COLORREF shown = platform::ui::PixelOf(password, POINT{x, y});
      // An ASSERT stops at the first difference; an EXPECT could report up to 4200 of them.
      ASSERT_EQ(shown, platform::ui::PixelOf(stars, POINT{x, y})) << x << ", " << y;
      inked += shown != GetSysColor(COLOR_WINDOW) ? 1 : 0;
    }
  }
  EXPECT_GT(inked, 0);
}

// What a page's password control does on EN_UPDATE: it keeps the typed
// characters and puts placeholders into the window, with the caret back in
// place. The edit must take a new text from inside its own notification.
TEST_F(EditTest, AParentMayReplaceTheTextWhileItHearsTheUpdate) {
  // Static because a lambda that becomes a WNDPROC can't capture anything. It outlives the test
  // body, hence the clear before use.
  static std::wstring secret;
  secret.clear();
  const WNDPROC recorder = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_UPDATE) {
      const auto edit = reinterpret_cast<HWND>(lParam);
      std::wstring shown = platform::ui::TextOf(edit);
      // SetWindowTextW below raises EN_UPDATE again, inside this call. The nested call finds
      // nothing but placeholders and does nothing, which ends the recursion.
      if (shown.find_first_not_of(L'\x1') != std::wstring::npos) {
        DWORD caret = 0;
        // The caret has to be read before the text is replaced, because setting a text puts it
        // back to 0.
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
        // A character that is no placeholder is new, and its position in the window is also its
        // position in the secret: with "ab" kept, the window shows two placeholders and "c", so
        // "c" goes in at 2.
        for (std::size_t i = 0; i < shown.size(); ++i)
          if (shown[i] != L'\x1') secret.insert(i, 1, shown[i]);
        SetWindowTextW(edit, std::wstring(shown.size(), L'\x1').c_str());
        SendMessageW(edit, EM_SETSEL, caret, caret);
      }
    }
    return DefWindowProcW(window, message, wParam, lParam);
  };
  const HWND host = CreateWindowExW(0, ClassWith(recorder), L"", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                                    60, nullptr, nullptr, nullptr, nullptr);
  const HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_PASSWORD, 5, 5, 200,
                                    21, host, nullptr, nullptr, nullptr);
  platform::ui::Click(edit, POINT{5, 5});
  Pump();
  platform::ui::Type(L"abc");
  Pump();
  EXPECT_EQ(platform::ui::TextOf(edit), std::wstring(3, L'\x1'));
  EXPECT_EQ(secret, L"abc");
  EXPECT_EQ(SelectionOf(edit), std::make_pair(DWORD{3}, DWORD{3}));
  DestroyWindow(host);
}

// A text wider than the edit scrolls to show the caret: after scrolling to
// the end, a click at the left edge lands well inside the text.
TEST_F(EditTest, ScrollCaretBringsTheEndIntoView) {
  const std::wstring wide(200, L'W');
  const HWND edit = FocusedEdit(0, wide.c_str());
  Select(edit, 200, 200);
  EXPECT_EQ(SendMessageW(edit, EM_SCROLLCARET, 0, 0), TRUE);
  platform::ui::Click(edit, POINT{1, 5});
  Pump();
  // Up to 50 characters may be visible at the end of the 200, so the check does not depend on the
  // exact width of a W.
  EXPECT_GT(SelectionOf(edit).first, 150u);
  // The way back: with the caret at 0 the same click must find the first character again.
  Select(edit, 0, 0);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  platform::ui::Click(edit, POINT{1, 5});
  Pump();
  EXPECT_EQ(SelectionOf(edit).first, 0u);
}

}  // namespace
