/*
 * Gives the list controls' tests a real top-level window to act as parent. The constructor creates
 * it with a class whose procedure only applies the defaults, then stores the object's address in
 * the window and switches to Procedure. From then on messages run through Procedure to Handle,
 * which appends what it sees to the public vectors and asks the test's callbacks for answers.
 * Tests set those callbacks and read the vectors afterwards; nothing here clears the vectors
 * between steps.
 */
#include "platform/user32/controls/ParentWindow.h"

#include <cwchar>

#include "platform/GdiText.h"

namespace controlstest {

namespace {

// The static's initializer registers the class on the first call, and later calls return the same
// name, so several parents in one process share one registration.
const wchar_t* ParentClass() {
  static const wchar_t* name = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
      return DefWindowProcW(window, message, wParam, lParam);
    };
    // A class background may be a system colour's index plus one, cast to a brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = L"ListControlsTestParent";
    RegisterClassExW(&windowClass);
    return L"ListControlsTestParent";
  }();
  return name;
}

// Owner-drawn items' colours, by their index.
constexpr COLORREF kBands[] = {RGB(0xE0, 0x60, 0x40), RGB(0x40, 0xA0, 0x60), RGB(0x40, 0x70, 0xD0),
                               RGB(0xC0, 0xA0, 0x20)};

}  // namespace

ParentWindow::ParentWindow(int width, int height) {
  window_ = CreateWindowExW(0, ParentClass(), L"", WS_POPUP | WS_VISIBLE, 100, 100, width, height,
                            nullptr, nullptr, nullptr, nullptr);
  // The pointer must be stored before the procedure is switched, because Procedure uses it without
  // a null test. Messages sent while CreateWindowExW runs therefore go to the defaults and are not
  // recorded.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  SetForegroundWindow(window_);
  InvalidateRect(window_, nullptr, TRUE);
}

// Messages sent during destruction still reach Handle; the members it uses outlive this body.
ParentWindow::~ParentWindow() { DestroyWindow(window_); }

// Takes edges, not a size: {10, 10, 210, 60} makes a child 200 by 50. The id comes back in the
// child's notifications.
HWND ParentWindow::MakeChild(const wchar_t* className, DWORD style, RECT rect, int id,
                             const wchar_t* text) {
  return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, window_,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

std::vector<UINT> ParentWindow::CommandCodes() const {
  std::vector<UINT> codes;
  for (const Notification& n : notifications) codes.push_back(n.code);
  return codes;
}

void ParentWindow::PaintAll() const {
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
  // The enumeration goes on as long as UpdateWindow returns nonzero, and it reaches nested
  // children too.
  EnumChildWindows(
      window_, [](HWND child, LPARAM) { return UpdateWindow(child); }, 0);
}

LRESULT CALLBACK ParentWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ParentWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self->Handle(message, wParam, lParam);
}

LRESULT ParentWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      notifications.push_back({LOWORD(wParam), HIWORD(wParam)});
      if (onCommand) onCommand(notifications.back());
      return 0;
    case WM_NOTIFY: {
      auto& header = *reinterpret_cast<NMHDR*>(lParam);
      notifications.push_back({static_cast<int>(header.idFrom), header.code});
      return onNotify ? onNotify(header) : 0;
    }
    case WM_MEASUREITEM: {
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // Copied before the height is replaced, so tests see the request as the control sent it.
      measured.push_back(item);
      if (heightOf) {
        if (const UINT height = heightOf(item); height != 0) item.itemHeight = height;
      }
      return TRUE;
    }
    case WM_DRAWITEM:
      DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_CTLCOLORLISTBOX:
      return reinterpret_cast<LRESULT>(listBrush);
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

void ParentWindow::DrawItem(const DRAWITEMSTRUCT& item) {
  drawn.push_back({item.CtlType, item.itemID, item.itemState, item.itemData, item.rcItem});
  // An id of -1 means there is no item, as in an empty list; the request is recorded but nothing
  // is painted.
  if (item.itemID == static_cast<UINT>(-1)) return;
  // The four colours repeat, so item 5 takes entry 1.
  const COLORREF band = kBands[item.itemID % std::size(kBands)];
  const HBRUSH brush =
      CreateSolidBrush((item.itemState & ODS_SELECTED) != 0 ? RGB(0, 0, 0x80) : band);
  FillRect(item.hDC, &item.rcItem, brush);
  DeleteObject(brush);
  wchar_t text[64] = {};
  if (item.CtlType == ODT_COMBOBOX) {
    SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
  } else if (item.itemData != 0) {
    // Items without strings carry their text's address as their data.
    wcsncpy(text, reinterpret_cast<const wchar_t*>(item.itemData), std::size(text) - 1);
  }
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, RGB(0xFF, 0xFF, 0xFF));
  RECT area = item.rcItem;
  area.left += 4;
  DrawTextW(item.hDC, text, -1, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace controlstest
