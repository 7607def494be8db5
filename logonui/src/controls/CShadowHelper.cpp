/*
 * Shows a shadow around a dialog in a second, layered window and keeps the two in step by
 * subclassing the dialog. Initialize has to succeed once beforehand, as it finds the drawing
 * function and registers the window class. Create then makes the shadow window, still hidden, and
 * Enable shows it. DialogProcedure looks up the dialog's helper in a list kept per thread and
 * hands the message to OnDialogMessage, which moves, hides or rebuilds the shadow. A rebuild goes
 * through Update, which reads the dialog's outline, renders the image and gives it to the layered
 * window.
 */
#include "controls/CShadowHelper.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/GdiDrawing.h"
#include "platform/WinGdi.h"
#include "platform/WinModule.h"
#include "platform/WinUserLayered.h"

namespace zandrel {
namespace {

// Bits of status_. Minimizing an enabled, shown shadow takes it from 7 to 5: kEnabled survives, so
// a later WM_SIZE can bring the shadow back.
constexpr std::uint8_t kEnabled = 1;
constexpr std::uint8_t kShown = 2;
constexpr std::uint8_t kDialogVisible = 4;

constexpr UINT kCompositionChanged = 798;
constexpr wchar_t kShadowClass[] = L"ZandrelShadowHelperWindow";

using UpdateLayeredWindowFunction = decltype(&::UpdateLayeredWindow);
std::atomic<UpdateLayeredWindowFunction> updateLayeredWindow{nullptr};
std::mutex initializeLock;

// Head of the list linked through nextOnThread_. A window's messages arrive on the thread that
// created it, so no lock is needed, but a helper must be created and destroyed on its dialog's
// thread, or it is not found in the list.
thread_local CShadowHelper* followingOnThread = nullptr;

}  // namespace

CShadowHelper::~CShadowHelper() { StopFollowing(); }

CShadowHelper* CShadowHelper::Following(HWND dialog) {
  CShadowHelper* helper = followingOnThread;
  while (helper != nullptr && helper->dialog_ != dialog) helper = helper->nextOnThread_;
  return helper;
}

void CShadowHelper::StopFollowing() {
  // Walks the links rather than the helpers, so the head and a later entry are removed alike; a
  // helper that is not in the list passes through unharmed.
  for (CShadowHelper** link = &followingOnThread; *link != nullptr;
       link = &(*link)->nextOnThread_) {
    if (*link == this) {
      *link = nextOnThread_;
      break;
    }
  }
  dialog_ = nullptr;
  nextOnThread_ = nullptr;
}

bool CShadowHelper::Initialize(HINSTANCE instance) {
  const std::lock_guard lock(initializeLock);
  // True is returned only by the call that does the work; a repeated call returns false although
  // the shadow is ready for use.
  if (updateLayeredWindow.load() != nullptr) return false;
  const auto found = reinterpret_cast<UpdateLayeredWindowFunction>(
      GetProcAddress(LoadLibraryW(L"USER32.DLL"), "UpdateLayeredWindow"));
  if (found == nullptr) return false;
  updateLayeredWindow = found;
  WNDCLASSEXW shadowClass{};
  shadowClass.cbSize = sizeof(shadowClass);
  shadowClass.style = CS_HREDRAW | CS_VREDRAW;
  shadowClass.lpfnWndProc = DefWindowProcW;
  shadowClass.hInstance = instance;
  // No cursor: the window lets the mouse through to what lies beneath.
  shadowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  shadowClass.lpszClassName = kShadowClass;
  RegisterClassExW(&shadowClass);
  return true;
}

void CShadowHelper::Create(HWND dialog, const ShadowParameters& parameters) {
  parameters_ = parameters;
  // A dialog subclassed twice must reach only its newest helper: the one
  // that followed it before lets go.
  if (CShadowHelper* previous = Following(dialog)) previous->StopFollowing();
  StopFollowing();
  dialog_ = dialog;
  nextOnThread_ = followingOnThread;
  // Linked before the dialog is subclassed, so DialogProcedure finds this helper from the first
  // message on.
  followingOnThread = this;
  shadow_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowClass, L"",
                            WS_POPUPWINDOW, CW_USEDEFAULT, 0, 0, 0, dialog,
                            nullptr, nullptr, nullptr);
  // With no bit set, Show hides the shadow until Enable is called.
  status_ = 0;
  Show(dialog);
  previousProcedure_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogProcedure)));
}

void CShadowHelper::Enable(HWND dialog, bool on) {
  status_ = on ? kEnabled : static_cast<std::uint8_t>(status_ & ~kEnabled);
  Show(dialog);
}

void CShadowHelper::Show(HWND dialog) {
  // Rebuilds the other bits from kEnabled alone, so an enabled shadow comes out as 7 and a
  // disabled one as 0.
  status_ &= kEnabled;
  if (status_ & kEnabled) status_ |= kShown | kDialogVisible;
  if (status_ & kShown) {
    ShowWindow(shadow_, SW_SHOWNA);
    Update(dialog);
  } else {
    ShowWindow(shadow_, SW_HIDE);
  }
}

void CShadowHelper::Apply(HWND dialog, const ShadowParameters& parameters) {
  parameters_ = parameters;
  Update(dialog);
}

// Fills rows_ with one half-open span per pixel row. Without a window region each row keeps the
// full width set here.
void CShadowHelper::ReadShape(HWND dialog, int width, int height) {
  rows_.assign(static_cast<std::size_t>(std::max(0, height)), RowSpan{0, width});
  HRGN region = CreateRectRgn(0, 0, width, height);
  if (GetWindowRgn(dialog, region) != ERROR) {
    for (int y = 0; y < height; ++y) {
      int first = 0;
      while (first < width && !PtInRegion(region, first, y)) ++first;
      int last = width - 1;
      while (last > first && !PtInRegion(region, last, y)) --last;
      // In a row 10 wide whose pixels 2 to 7 lie inside, the span is {2, 8}; a gap between them is
      // ignored. A row wholly outside gets {width, 0}, whose start lies past its end.
      rows_[y] = first < width ? RowSpan{first, last + 1} : RowSpan{width, 0};
    }
  }
  DeleteObject(region);
}

void CShadowHelper::Update(HWND dialog) {
  const UpdateLayeredWindowFunction update = updateLayeredWindow.load();
  // Nothing to do before Initialize has succeeded or after WM_DESTROY has cleared the shadow
  // window.
  if (update == nullptr || shadow_ == nullptr) return;
  RECT window{};
  GetWindowRect(dialog, &window);
  const int width = window.right - window.left, height = window.bottom - window.top;
  ReadShape(dialog, width, height);
  const int imageWidth = ShadowImage::ImageWidth(width, parameters_);
  const int imageHeight = ShadowImage::ImageHeight(height, parameters_);
  if (imageWidth <= 0 || imageHeight <= 0) return;

  if (!canvas_.Fit(imageWidth, imageHeight)) return;
  image_.Render(rows_, width, parameters_, canvas_.Pixels());

  const int size = std::max<int>(0, parameters_.size);
  // The image reaches size pixels beyond the dialog before the offset applies: left edge 100,
  // offset 5 and size 10 put it at 95. WM_MOVE must use the same sum, or the shadow would jump.
  POINT position{window.left + parameters_.xOffset - size, window.top + parameters_.yOffset - size};
  SIZE extent{imageWidth, imageHeight};
  POINT origin{0, 0};
  // Constant alpha 255 leaves the transparency to each pixel's own alpha; this mode expects
  // colours already multiplied by it.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  MoveWindow(shadow_, position.x, position.y, imageWidth, imageHeight, FALSE);
  update(shadow_, nullptr, &position, &extent, canvas_.Dc(), &origin, 0, &blend, ULW_ALPHA);
}

LRESULT CALLBACK CShadowHelper::DialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  CShadowHelper* const helper = Following(dialog);
  if (helper == nullptr) return DefWindowProcW(dialog, message, wParam, lParam);
  return helper->OnDialogMessage(dialog, message, wParam, lParam);
}

LRESULT CShadowHelper::OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC previous = previousProcedure_;
  switch (message) {
    case WM_DESTROY:
      DestroyWindow(shadow_);
      // Cleared so that an Update arriving later returns early instead of using a destroyed
      // window.
      shadow_ = nullptr;
      canvas_.Release();
      break;
    case WM_MOVE:
      // Moving leaves the outline unchanged, so the image is kept and only its position set.
      if (status_ & kShown) {
        RECT window{};
        GetWindowRect(dialog, &window);
        const int size = std::max<int>(0, parameters_.size);
        SetWindowPos(shadow_, HWND_TOP, window.left + parameters_.xOffset - size,
                     window.top + parameters_.yOffset - size, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
      }
      break;
    case WM_SIZE:
      if (status_ & kEnabled) OnSize(dialog, wParam, lParam);
      break;
    case WM_PAINT:
      if (updatePending_) {
        Update(dialog);
        updatePending_ = false;
      }
      break;
    case WM_SHOWWINDOW:
      if (status_ & kEnabled) {
        // The dialog handles the message first, and its result is returned below, so it is not
        // called a second time.
        const LRESULT result = CallWindowProcW(previous, dialog, message, wParam, lParam);
        if (!wParam) {
          ShowWindow(shadow_, SW_HIDE);
          status_ &= ~(kShown | kDialogVisible);
        } else {
          // Show builds the image at once; the flag has the next WM_PAINT build it again from the
          // shape the dialog has by then.
          updatePending_ = true;
          Show(dialog);
        }
        return result;
      }
      break;
    case WM_NCDESTROY:
      // The last message a window receives: the helper leaves the list before the handle can be
      // reused for another window.
      StopFollowing();
      break;
    case WM_EXITSIZEMOVE:
      if (status_ & kShown) Update(dialog);
      break;
    case kCompositionChanged:
      Show(dialog);
      break;
    default:
      break;
  }
  return CallWindowProcW(previous, dialog, message, wParam, lParam);
}

// Growing defers the rebuild to the next paint, when the dialog has its new
// shape; shrinking rebuilds at once.
void CShadowHelper::OnSize(HWND dialog, WPARAM kind, LPARAM size) {
  if (kind == SIZE_MINIMIZED || kind == SIZE_MAXIMIZED) {
    ShowWindow(shadow_, SW_HIDE);
    status_ &= ~kShown;
  } else if (GetWindowLongPtrW(dialog, GWL_STYLE) & WS_VISIBLE) {
    status_ |= kDialogVisible;
    // First showing, or return from minimized or maximized, where kShown was cleared: the image is
    // built before the window appears.
    if (!(status_ & kShown)) {
      status_ |= kShown;
      Update(dialog);
      ShowWindow(shadow_, SW_SHOWNA);
      updatePending_ = true;
    } else if (LOWORD(size) > LOWORD(lastSize_) || HIWORD(size) > HIWORD(lastSize_)) {
      // Growth in one direction is enough: 400 by 300 to 420 by 280 waits for the paint, 380 by
      // 300 does not.
      updatePending_ = true;
    } else {
      Update(dialog);
    }
  }
  lastSize_ = size;
}

}  // namespace zandrel
