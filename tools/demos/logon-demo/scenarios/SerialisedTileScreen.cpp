/*
 * Paints a full-screen picture of a logon tile from the values in a SerialisedTile. The
 * constructor makes the fonts and brushes, then the window, and stores its own address in the
 * window; the window procedure reads that address back to reach Paint. The first paint happens
 * inside the constructor, so the members Paint reads must be ready before the window is shown. The
 * destructor takes the window down before the drawing objects it uses.
 */
#include "scenarios/SerialisedTileScreen.h"

#include <cwctype>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "platform/GdiDrawing.h"
#include "platform/GdiObjects.h"
#include "platform/GdiText.h"
#include "platform/WinGdi.h"

namespace logondemo {

namespace {

constexpr wchar_t kClassName[] = L"GlimraDemoSerialisedTile";
constexpr COLORREF kScreenColour = RGB(16, 52, 96);
constexpr COLORREF kTileColour = RGB(36, 88, 148);
constexpr COLORREF kPictureColour = RGB(196, 208, 224);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(24, 36, 56);
constexpr COLORREF kPale = RGB(176, 196, 220);
// The black circle a password box shows for each character.
constexpr wchar_t kMask = L'\u25CF';

// FrameRect draws a border one unit thick, so a thicker one is built from nested frames, each a
// pixel further in. The border stays inside the area: width 2 on rows 200 to 500 fills 200, 201,
// 498 and 499.
void Frame(HDC dc, RECT area, HBRUSH brush, int width) {
  for (int i = 0; i < width; ++i) {
    FrameRect(dc, &area, brush);
    area = {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
  }
}

// The previous font goes back into the context at the end, so that none of the screen's fonts is
// still selected when the destructor deletes it.
void Write(HDC dc, const std::wstring& text, RECT area, HFONT font, COLORREF colour,
           UINT format = DT_CENTER | DT_SINGLELINE | DT_VCENTER) {
  const HGDIOBJ previous = SelectObject(dc, font);
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
  SelectObject(dc, previous);
}

HFONT MakeFont(int height, int weight) {
  return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial");
}

// The static's initialiser runs once per process, because registering the same class name a second
// time would fail. A failure is remembered too: later calls throw without trying again.
void RegisterOnce(WNDPROC procedure) {
  static const bool registered = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  if (!registered) throw std::runtime_error("the serialised tile's window class cannot be made");
}

}  // namespace

SerialisedTileScreen::SerialisedTileScreen(SerialisedTile tile)
    : tile_(std::move(tile)),
      statusFont_(MakeFont(36, FW_NORMAL)),
      initialFont_(MakeFont(72, FW_BOLD)),
      nameFont_(MakeFont(28, FW_BOLD)),
      smallFont_(MakeFont(16, FW_NORMAL)),
      screenBrush_(CreateSolidBrush(kScreenColour)),
      tileBrush_(CreateSolidBrush(kTileColour)),
      pictureBrush_(CreateSolidBrush(kPictureColour)),
      whiteBrush_(CreateSolidBrush(kWhite)),
      inkBrush_(CreateSolidBrush(kInk)) {
  RegisterOnce(Procedure);
  window_ = CreateWindowExW(WS_EX_TOPMOST, kClassName, L"", WS_POPUP, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                            nullptr, nullptr, nullptr, nullptr);
  if (window_ == nullptr) throw std::runtime_error("the serialised tile's window cannot be made");
  // Must come before the window is shown, since Procedure follows this pointer on WM_PAINT.
  // Messages sent during creation don't need it; they go to DefWindowProcW.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ShowWindow(window_, SW_SHOW);
  // Sends WM_PAINT straight to Procedure, so the picture is drawn without a message loop.
  UpdateWindow(window_);
}

SerialisedTileScreen::~SerialisedTileScreen() {
  // The window goes first, so that no paint can reach a deleted font or brush.
  DestroyWindow(window_);
  for (const HGDIOBJ object : std::initializer_list<HGDIOBJ>{
           statusFont_, initialFont_, nameFont_, smallFont_, screenBrush_, tileBrush_,
           pictureBrush_, whiteBrush_, inkBrush_}) {
    DeleteObject(object);
  }
}

LRESULT CALLBACK SerialisedTileScreen::Procedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  reinterpret_cast<const SerialisedTileScreen*>(GetWindowLongPtrW(window, GWLP_USERDATA))
      ->Paint(dc, client);
  EndPaint(window, &paint);
  return 0;
}

void SerialisedTileScreen::Paint(HDC dc, const RECT& screen) const {
  FillRect(dc, &screen, screenBrush_);
  // Columns follow the screen's width while rows are fixed: at 1024 x 768 the middle is 512, the
  // card spans 352 to 672, and the note ends at row 680.
  const int middle = (screen.left + screen.right) / 2;
  Write(dc, tile_.status, {0, 120, screen.right, 170}, statusFont_, kWhite);

  const RECT card{middle - 160, 200, middle + 160, 500};
  FillRect(dc, &card, tileBrush_);
  // Selected: the tile LogonUI serialised.
  Frame(dc, card, whiteBrush_, 2);
  const RECT picture{middle - 56, 224, middle + 56, 336};
  FillRect(dc, &picture, pictureBrush_);
  // No account picture here: the user's initial stands in for it.
  std::wstring initial = tile_.user.substr(0, 1);
  // "ann" gives "A"; an empty user name leaves the picture without a letter.
  for (wchar_t& c : initial) c = static_cast<wchar_t>(std::towupper(c));
  Write(dc, initial, picture, initialFont_, kInk);
  Write(dc, tile_.user, {card.left, 350, card.right, 390}, nameFont_, kWhite);
  const RECT box{middle - 120, 404, middle + 120, 436};
  FillRect(dc, &box, whiteBrush_);
  Frame(dc, box, inkBrush_, 1);
  // Only the length is known here, so 22 characters become 22 circles. DrawTextW clips those that
  // run past the box's right edge.
  Write(dc, std::wstring(tile_.passwordLength, kMask), {box.left + 10, box.top, box.right, box.bottom},
        smallFont_, kInk, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  Write(dc, L"Password", {card.left, 450, card.right, 480}, smallFont_, kPale);

  Write(dc, tile_.note, {40, 560, screen.right - 40, 680}, smallFont_, kPale,
        DT_CENTER | DT_WORDBREAK);
}

}  // namespace logondemo
