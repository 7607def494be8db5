/*
 * Covers the screen with a drawn logon tile: a status line, the user's initial and name, a masked
 * password box and a note. The constructor registers the window class, creates a hidden window,
 * stores the address of tile_ in it and only then shows it. Each WM_PAINT reads the tile back
 * through that address, so the object must stay where it is while the window exists. The
 * destructor destroys the window before tile_ goes.
 */
#include "scenarios/SerialisedTileScreen.h"

#include <cwctype>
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

void Fill(HDC dc, const RECT& area, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

void Frame(HDC dc, RECT area, COLORREF colour, int width) {
  const HBRUSH brush = CreateSolidBrush(colour);
  for (int i = 0; i < width; ++i) {
    FrameRect(dc, &area, brush);
    // FrameRect draws a border one unit thick, so a thicker frame is made of nested ones that grow
    // inwards and never leave the area.
    area = {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
  }
  DeleteObject(brush);
}

void Write(HDC dc, const std::wstring& text, RECT area, int height, int weight, COLORREF colour,
           UINT format = DT_CENTER | DT_SINGLELINE | DT_VCENTER) {
  const HFONT font = CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 FF_SWISS, L"Arial");
  const HGDIOBJ previous = SelectObject(dc, font);
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
  // The font has to leave the device context before it is deleted, as GDI objects must not be
  // deleted while selected.
  SelectObject(dc, previous);
  DeleteObject(font);
}

void Paint(HDC dc, const RECT& screen, const SerialisedTile& tile) {
  Fill(dc, screen, kScreenColour);
  // All boxes are placed around this column. On a screen 1024 wide it is 512, so the card runs
  // from 352 to 672 and the picture from 456 to 568.
  const int middle = (screen.left + screen.right) / 2;
  Write(dc, tile.status, {0, 120, screen.right, 170}, 36, FW_NORMAL, kWhite);

  const RECT card{middle - 160, 200, middle + 160, 500};
  Fill(dc, card, kTileColour);
  // Selected: the tile LogonUI serialised.
  Frame(dc, card, kWhite, 2);
  const RECT picture{middle - 56, 224, middle + 56, 336};
  Fill(dc, picture, kPictureColour);
  // No account picture here: the user's initial stands in for it.
  std::wstring initial = tile.user.substr(0, 1);
  // An empty user name gives an empty string here, and no letter is drawn.
  for (wchar_t& c : initial) c = static_cast<wchar_t>(std::towupper(c));
  Write(dc, initial, picture, 72, FW_BOLD, kInk);
  Write(dc, tile.user, {card.left, 350, card.right, 390}, 28, FW_BOLD, kWhite);
  const RECT box{middle - 120, 404, middle + 120, 436};
  Fill(dc, box, kWhite);
  Frame(dc, box, kInk, 1);
  // Drawn from the length alone: 8 gives eight circles, 0 an empty box.
  Write(dc, std::wstring(tile.passwordLength, kMask), {box.left + 10, box.top, box.right, box.bottom},
        16, FW_NORMAL, kInk, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  Write(dc, L"Password", {card.left, 450, card.right, 480}, 16, FW_NORMAL, kPale);

  // The note may wrap over several lines, so it starts at the top of its area; DT_VCENTER works
  // only with DT_SINGLELINE.
  Write(dc, tile.note, {40, 560, screen.right - 40, 680}, 16, FW_NORMAL, kPale,
        DT_CENTER | DT_WORDBREAK);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint{};
  // BeginPaint also validates the window's area; without it Windows would keep sending WM_PAINT.
  const HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  Paint(dc, client,
        *reinterpret_cast<const SerialisedTile*>(GetWindowLongPtrW(window, GWLP_USERDATA)));
  EndPaint(window, &paint);
  return 0;
}

void RegisterOnce() {
  // The static runs the registration once per process, since registering the same class name twice
  // fails. A failure is remembered too, so later calls also throw.
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  if (!registered) throw std::runtime_error("the serialised tile's window class cannot be made");
}

}  // namespace

SerialisedTileScreen::SerialisedTileScreen(SerialisedTile tile) : tile_(std::move(tile)) {
  RegisterOnce();
  window_ = CreateWindowExW(WS_EX_TOPMOST, kClassName, L"", WS_POPUP, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                            nullptr, nullptr, nullptr, nullptr);
  if (window_ == nullptr) throw std::runtime_error("the serialised tile's window cannot be made");
  // Must come before ShowWindow: Procedure dereferences this pointer on the first WM_PAINT.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&tile_));
  ShowWindow(window_, SW_SHOW);
  // Paints at once instead of waiting for a message loop, so the tile is drawn when the
  // constructor returns.
  UpdateWindow(window_);
}

SerialisedTileScreen::~SerialisedTileScreen() { DestroyWindow(window_); }

}  // namespace logondemo
