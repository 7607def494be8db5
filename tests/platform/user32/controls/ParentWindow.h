// The parent window of the list controls' tests: a visible, active popup
// that records the notifications, owner-draw requests and colour queries its
// children send, answers WM_MEASUREITEM with the heights a test gives and
// draws owner-drawn items as a coloured band with their text (a combo box's
// string, or the text a list item's data points to).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/CommCtrl.h"
#include "platform/GdiDrawing.h"
#include "platform/WinUserControls.h"
#include "platform/user32/UserTest.h"

namespace controlstest {

struct Notification {
  int id;
  UINT code;  // WM_COMMAND's high word, or NMHDR::code
  bool operator==(const Notification&) const = default;
};

struct DrawnItem {
  UINT type;
  UINT itemId;
  UINT state;
  ULONG_PTR data;
  RECT rect;
};

class ParentWindow {
 public:
  ParentWindow(int width = 320, int height = 240);
  ~ParentWindow();
  ParentWindow(const ParentWindow&) = delete;
  ParentWindow& operator=(const ParentWindow&) = delete;

  HWND Handle() const { return window_; }
  // A child control of the class at the rectangle, with the id.
  HWND MakeChild(const wchar_t* className, DWORD style, RECT rect, int id = 100,
                 const wchar_t* text = L"");

  std::vector<Notification> notifications;
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DrawnItem> drawn;
  // The height WM_MEASUREITEM answers for an item's data (0: leave it).
  std::function<UINT(const MEASUREITEMSTRUCT&)> heightOf;
  // The brush WM_CTLCOLORLISTBOX answers with (NULL: the default).
  HBRUSH listBrush = nullptr;
  // Runs after a WM_COMMAND notification is recorded.
  std::function<void(const Notification&)> onCommand;
  // Answers WM_NOTIFY (LVN_GETDISPINFOW and the rest).
  std::function<LRESULT(NMHDR&)> onNotify;

  std::vector<UINT> CommandCodes() const;

  // Paints the parent, then each child, as a pump would.
  void PaintAll() const;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void DrawItem(const DRAWITEMSTRUCT& item);

  HWND window_ = nullptr;
};

}  // namespace controlstest
