// The fixture of the control tests: a visible parent window that records
// what its controls tell it (WM_COMMAND notifications, the WM_CTLCOLOR*
// queries, WM_DRAWITEM) and can answer colour queries with a brush, and a
// pump that hands the posted input to the controls.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/user32/UserTest.h"
#include "platform/GdiDrawing.h"
#include "platform/WinUserControls.h"

// One thing a control told or asked its parent.
struct ParentEvent {
  UINT message;
  int id;
  WORD code;  // the notification of a WM_COMMAND, else 0
  bool operator==(const ParentEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ParentEvent& event) {
  return out << "{0x" << std::hex << event.message << std::dec << ", " << event.id << ", 0x"
             << std::hex << event.code << std::dec << "}";
}

inline ParentEvent Notified(int id, WORD code) { return {WM_COMMAND, id, code}; }

// Handles every waiting message of the thread, painting included.
inline void PumpMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

class ControlTest : public UserTest {
 protected:
  ControlTest() {
    current_ = this;
    parent_ = CreateWindowExW(0, ClassWith(ParentProcedure), L"", WS_POPUP | WS_VISIBLE, 100, 100,
                              400, 240, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(parent_);
    SetForegroundWindow(parent_);
  }
  ~ControlTest() override {
    DestroyWindow(parent_);
    if (answer_ != nullptr) DeleteObject(answer_);
    current_ = nullptr;
  }

  // A child control of the parent at the rectangle (pixels).
  HWND Make(const wchar_t* className, DWORD style, const wchar_t* text, RECT at, int id) {
    const HWND control =
        CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                        at.right - at.left, at.bottom - at.top, parent_,
                        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(control, nullptr);
    return control;
  }

  // Colour queries are answered with a solid brush of the colour from now on.
  void AnswerColoursWith(COLORREF colour) {
    if (answer_ != nullptr) DeleteObject(answer_);
    answer_ = CreateSolidBrush(colour);
  }

  static void Pump() { PumpMessages(); }

  // The events since the last call, of the kinds given (all when empty).
  std::vector<ParentEvent> Take(std::vector<UINT> kinds = {}) {
    std::vector<ParentEvent> taken;
    for (const ParentEvent& event : events_) {
      if (kinds.empty() || std::find(kinds.begin(), kinds.end(), event.message) != kinds.end())
        taken.push_back(event);
    }
    events_.clear();
    return taken;
  }

  HWND parent_ = nullptr;

 private:
  static LRESULT CALLBACK ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlTest* test = current_;
    if (test == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
      case WM_COMMAND:
        test->events_.push_back({message, LOWORD(wParam), HIWORD(wParam)});
        return 0;
      case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        test->events_.push_back({message, static_cast<int>(item->CtlID), 0});
        test->drawn_ = *item;
        return TRUE;
      }
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN:
        test->events_.push_back({message, GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), 0});
        return reinterpret_cast<LRESULT>(test->answer_);
      default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
  }

  static inline ControlTest* current_ = nullptr;
  std::vector<ParentEvent> events_;
  HBRUSH answer_ = nullptr;

 protected:
  DRAWITEMSTRUCT drawn_{};
};
