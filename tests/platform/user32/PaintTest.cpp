#include <future>
#include <thread>
#include <vector>

#include "platform/user32/FillClient.h"
#include "platform/user32/UserTest.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiObjects.h"
#include "platform/GdiRegions.h"
#include "platform/WinError.h"
#include "support/Screenshot.h"
#include "ui/UiDriver.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
std::vector<UINT>* painting = nullptr;

// Fills far more than its own client area: what lands must be clipped.
LRESULT CALLBACK RedFiller(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (painting != nullptr && (message == WM_PAINT || message == WM_ERASEBKGND))
    painting->push_back(message);
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint{};
  const HDC context = BeginPaint(window, &paint);
  const HBRUSH red = CreateSolidBrush(kRed);
  const HGDIOBJ previous = SelectObject(context, red);
  BitBlt(context, -50, -50, 500, 500, nullptr, 0, 0, PATCOPY);
  SelectObject(context, previous);
  DeleteObject(red);
  EndPaint(window, &paint);
  return 0;
}

std::vector<RECT>* clipBoxes = nullptr;

// Records the clip box of each paint context it gets, which is no larger
// than the bitmap the context draws into, and fills it red.
LRESULT CALLBACK ClipBoxRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint{};
  const HDC context = BeginPaint(window, &paint);
  RECT box{};
  GetClipBox(context, &box);
  if (clipBoxes != nullptr) clipBoxes->push_back(box);
  const HBRUSH red = CreateSolidBrush(kRed);
  FillRect(context, &box, red);
  DeleteObject(red);
  EndPaint(window, &paint);
  return 0;
}

// Holds a paint open between BeginPaint and EndPaint until told to go on.
struct PaintGate {
  std::promise<void> entered;
  std::shared_future<void> go;
};
PaintGate* gate = nullptr;

// Fills its client area red in the paint that the gate holds, and nothing
// in later ones: what shows red is what that paint drew.
LRESULT CALLBACK GatedRedFiller(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint{};
  const HDC context = BeginPaint(window, &paint);
  if (gate != nullptr) {
    gate->entered.set_value();
    gate->go.wait();
    gate = nullptr;
    FillClient(window, context, kRed);
  }
  EndPaint(window, &paint);
  return 0;
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP described{};
  EXPECT_EQ(GetObjectW(bitmap, sizeof(described), &described), static_cast<int>(sizeof(described)));
  return SIZE{described.bmWidth, described.bmHeight};
}

class PaintTest : public UserTest {
 protected:
  PaintTest() { painting = &seen_; }
  ~PaintTest() override { painting = nullptr; }

  void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  std::vector<UINT> seen_;
};

TEST_F(PaintTest, AChildsFillLandsAtItsOffsetClippedToIt) {
  const HWND top = CreateWindowExW(0, ClassWith(DefWindowProcW), L"", WS_POPUP | WS_VISIBLE, 300,
                                   200, 100, 100, nullptr, nullptr, nullptr, nullptr);
  const HWND child = CreateWindowExW(0, ClassWith(RedFiller), L"", WS_CHILD | WS_VISIBLE, 20, 30,
                                     10, 10, top, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  Pump();
  EXPECT_EQ(platform::ui::PixelOf(top, POINT{20, 30}), kRed);
  EXPECT_EQ(platform::ui::PixelOf(top, POINT{29, 39}), kRed);
  EXPECT_EQ(platform::ui::PixelOf(child, POINT{0, 0}), kRed);
  for (POINT outside : {POINT{19, 30}, POINT{30, 30}, POINT{20, 40}, POINT{0, 0}, POINT{99, 99}}) {
    EXPECT_NE(platform::ui::PixelOf(top, outside), kRed) << outside.x << "," << outside.y;
  }
  DestroyWindow(top);
}

// A fill far larger than the window, through GetDC: what lands must be clipped.
void FillThroughWindowContext(HWND window) {
  const HDC context = GetDC(window);
  ASSERT_NE(context, nullptr);
  const HBRUSH red = CreateSolidBrush(kRed);
  const HGDIOBJ previous = SelectObject(context, red);
  BitBlt(context, -50, -50, 500, 500, nullptr, 0, 0, PATCOPY);
  SelectObject(context, previous);
  DeleteObject(red);
  EXPECT_EQ(ReleaseDC(window, context), 1);
  EXPECT_EQ(ReleaseDC(window, context), 0);
}

TEST_F(PaintTest, AWindowContextDrawsAtTheChildsOffsetClippedToItOrToItsParent) {
  // The child's client area is (30,40)-(40,50) in the top-level bitmap, its
  // parent's (10,10)-(70,70).
  const struct {
    const char* name;
    UINT childClassStyle;
    std::vector<POINT> red;
    std::vector<POINT> untouched;
  } cases[] = {
      {"own clip", 0, {{30, 40}, {39, 49}},
       {{29, 40}, {40, 40}, {30, 39}, {30, 50}, {69, 69}, {0, 0}}},
      // As far as a context at the child's origin reaches into the parent.
      {"parent's clip", CS_PARENTDC, {{30, 40}, {39, 49}, {69, 69}, {45, 60}},
       {{29, 40}, {30, 39}, {70, 70}, {70, 45}, {0, 0}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const HWND top = CreateWindowExW(0, ClassWith(DefWindowProcW), L"", WS_POPUP | WS_VISIBLE,
                                     300, 200, 100, 100, nullptr, nullptr, nullptr, nullptr);
    const HWND parent = CreateWindowExW(0, ClassWith(DefWindowProcW), L"",
                                        WS_CHILD | WS_VISIBLE, 10, 10, 60, 60, top, nullptr,
                                        nullptr, nullptr);
    const HWND child =
        CreateWindowExW(0, ClassWith(DefWindowProcW, test.childClassStyle), L"",
                        WS_CHILD | WS_VISIBLE, 20, 30, 10, 10, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    Pump();
    FillThroughWindowContext(child);
    EXPECT_EQ(platform::ui::PixelOf(child, POINT{0, 0}), kRed);
    for (POINT inside : test.red) {
      EXPECT_EQ(platform::ui::PixelOf(top, inside), kRed) << inside.x << "," << inside.y;
    }
    for (POINT outside : test.untouched) {
      EXPECT_NE(platform::ui::PixelOf(top, outside), kRed) << outside.x << "," << outside.y;
    }
    DestroyWindow(top);
  }
}

// A context draws in place where all it reaches may be shown, and through a
// copy where an ancestor cuts it; both must land the same, clipped, and a
// context kept open while its window gets a new bitmap must still land.
TEST_F(PaintTest, AWindowContextLandsClippedWhereverTheChildLiesAndAcrossAResize) {
  const HWND top = CreateWindowExW(0, ClassWith(DefWindowProcW), L"", WS_POPUP | WS_VISIBLE, 300,
                                   200, 100, 100, nullptr, nullptr, nullptr, nullptr);
  const HWND parent = CreateWindowExW(0, ClassWith(DefWindowProcW), L"", WS_CHILD | WS_VISIBLE,
                                      10, 10, 60, 60, top, nullptr, nullptr, nullptr);
  // (60, 60)-(90, 90) in the top-level bitmap, cut to the parent's (10, 10)-(70, 70).
  const HWND child = CreateWindowExW(0, ClassWith(DefWindowProcW), L"", WS_CHILD | WS_VISIBLE,
                                     50, 50, 30, 30, parent, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  Pump();
  FillThroughWindowContext(child);
  EXPECT_EQ(platform::ui::PixelOf(top, POINT{60, 60}), kRed);
  EXPECT_EQ(platform::ui::PixelOf(top, POINT{69, 69}), kRed);
  for (POINT outside : {POINT{70, 60}, POINT{60, 70}, POINT{75, 75}, POINT{59, 59}}) {
    EXPECT_NE(platform::ui::PixelOf(top, outside), kRed) << outside.x << "," << outside.y;
  }

  const HDC context = GetDC(top);
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(SetWindowPos(top, nullptr, 0, 0, 120, 120,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW));
  const HBRUSH red = CreateSolidBrush(kRed);
  const RECT corner = {0, 0, 5, 5};
  FillRect(context, &corner, red);
  DeleteObject(red);
  EXPECT_EQ(ReleaseDC(top, context), 1);
  EXPECT_EQ(platform::ui::PixelOf(top, POINT{4, 4}), kRed);
  DestroyWindow(top);
}

TEST_F(PaintTest, AWindowContextOfAGoneWindowIsRefusedAndOneLeftOpenGoesWithIt) {
  const HWND top = CreateWindowExW(0, ClassWith(DefWindowProcW), L"", WS_POPUP | WS_VISIBLE, 0,
                                   0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(GetDC(top), nullptr);
  DestroyWindow(top);
  SetLastError(0);
  EXPECT_EQ(GetDC(top), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(ReleaseDC(top, nullptr), 0);
}

// No more than a screenful of a window can be shown: that is what it keeps
// and what its paint contexts draw into, however large it is declared.
TEST_F(PaintTest, AWindowOfAnySizeCostsAtMostAScreenful) {
  std::vector<RECT> boxes;
  clipBoxes = &boxes;
  const HWND top = CreateWindowExW(0, ClassWith(DefWindowProcW), L"", WS_POPUP | WS_VISIBLE, 0, 0, 40000,
                                   30000, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(top, nullptr);
  // One child from inside the screenful to far past it, one from far above
  // and left of the window, one wholly past the screenful.
  for (const RECT& place : {RECT{100, 100, 30000, 30000}, RECT{-20000, -20000, 30000, 30000},
                            RECT{5000, 5000, 100, 100}}) {
    EXPECT_NE(CreateWindowExW(0, ClassWith(ClipBoxRecorder), L"", WS_CHILD | WS_VISIBLE, place.left, place.top,
                              place.right, place.bottom, top, nullptr, nullptr, nullptr),
              nullptr);
  }
  Pump();
  clipBoxes = nullptr;

  RECT declared{};
  GetWindowRect(top, &declared);
  EXPECT_EQ(declared.right - declared.left, 40000);
  EXPECT_EQ(declared.bottom - declared.top, 30000);
  const SIZE kept = BitmapSize(platform::WindowBitmap(top));
  EXPECT_EQ(kept.cx, 1024);
  EXPECT_EQ(kept.cy, 768);
  ASSERT_FALSE(boxes.empty());
  for (const RECT& box : boxes) {
    EXPECT_LE(box.right - box.left, 1024);
    EXPECT_LE(box.bottom - box.top, 768);
  }
  // What is kept shows as drawn: the screenful's far corner is the child's.
  EXPECT_EQ(platform::ui::PixelOf(top, POINT{1023, 767}), kRed);
  EXPECT_EQ(platform::ui::PixelOf(top, POINT{1024, 0}), platform::ui::kNoPixel);

  // Resized, and with the screen changed, it keeps the screenful still.
  SetWindowPos(top, nullptr, 0, 0, 50000, 500, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(BitmapSize(platform::WindowBitmap(top)).cx, 1024);
  EXPECT_EQ(BitmapSize(platform::WindowBitmap(top)).cy, 500);
  platform::SetScreenSize(1280, 1024);
  EXPECT_EQ(BitmapSize(platform::WindowBitmap(top)).cx, 1280);
  platform::SetScreenSize(1024, 768);
  EXPECT_EQ(BitmapSize(platform::WindowBitmap(top)).cx, 1024);
  DestroyWindow(top);
}

// The surface a paint draws into stays while another thread changes the
// screen's size, and is fitted to the new screen when the paint ends, with
// what the paint drew: no GDI object is left behind.
TEST_F(PaintTest, AScreenSizeChangeDuringAnotherThreadsPaintLeaksNothing) {
  const wchar_t* const windowClass = ClassWith(GatedRedFiller);
  const std::size_t before = platform::gdi::LiveGdiObjectCount();
  std::promise<void> go;
  PaintGate held{{}, go.get_future().share()};
  std::future<void> entered = held.entered.get_future();
  gate = &held;
  SIZE kept{};
  COLORREF corner = 0;
  std::thread painter([&] {
    const HWND window = CreateWindowExW(0, windowClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 1024,
                                        768, nullptr, nullptr, nullptr, nullptr);
    Pump();
    kept = BitmapSize(platform::WindowBitmap(window));
    corner = platform::ui::PixelOf(window, POINT{799, 599});
    EXPECT_FALSE(platform::ui::SaveScreenshot("PaintTest", "ScreenSizeChangedDuringAPaint").empty());
    DestroyWindow(window);
  });
  entered.wait();
  platform::SetScreenSize(800, 600);
  go.set_value();
  painter.join();
  EXPECT_EQ(kept.cx, 800);
  EXPECT_EQ(kept.cy, 600);
  EXPECT_EQ(corner, kRed);
  platform::SetScreenSize(1024, 768);
  EXPECT_EQ(platform::gdi::LiveGdiObjectCount(), before);
}

TEST_F(PaintTest, EraseBackgroundComesOnlyWithAnErasingInvalidation) {
  const HWND window = CreateWindowExW(0, ClassWith(RedFiller), L"", WS_POPUP | WS_VISIBLE, 0, 0, 20,
                                      20, nullptr, nullptr, nullptr, nullptr);
  Pump();
  seen_.clear();
  InvalidateRect(window, nullptr, FALSE);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
  EXPECT_EQ(update.right, 20);
  Pump();
  EXPECT_EQ(seen_, std::vector<UINT>{WM_PAINT});
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));

  seen_.clear();
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  EXPECT_EQ(seen_, (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  Pump();
  EXPECT_EQ(seen_.size(), 2u);
  DestroyWindow(window);
}

}  // namespace
