// A window's painter and the compositor never meet in the window's surface:
// a composition that comes while a fill through the window's context is
// halfway down the surface waits for the fill, so that the screen shows the
// window wholly before or wholly after it, never torn. The fill is held at
// its middle row until the composition has either begun to wait for it or
// composed without waiting.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/FaultSeams.h"
#include "platform/GdiDrawing.h"
#include "platform/GdiObjects.h"
#include "platform/user32/UserTest.h"
#include "support/Screenshot.h"

namespace {

constexpr int kSharedSize = 64;
constexpr COLORREF kBeforeFill = RGB(0, 0, 0);  // the window before the fill
constexpr COLORREF kFilled = RGB(255, 0, 0);    // and after it

// Where the painter and the compositor meet, reached from the seams' actions.
class FillMeeting {
 public:
  // On the painter, halfway: lets the compositor go and waits until it has
  // waited for the pixels or composed.
  static void HalfFilled() {
    std::unique_lock lock(mutex_);
    halfFilled_ = true;
    changed_.notify_all();
    changed_.wait(lock, [] { return composeTried_; });
  }
  static void AwaitHalfFilled() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [] { return halfFilled_; });
  }
  static void ComposeTried() {
    const std::lock_guard lock(mutex_);
    composeTried_ = true;
    changed_.notify_all();
  }

 private:
  static inline std::mutex mutex_;
  static inline std::condition_variable changed_;
  static inline bool halfFilled_ = false;
  static inline bool composeTried_ = false;
};

COLORREF SharedPixelAt(HBITMAP screen, int x, int y) {
  DWORD value = 0;
  EXPECT_TRUE(platform::gdi::ReadPixelValue(screen, POINT{x, y}, &value));
  return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

class SurfaceSharingTest : public UserTest {};

TEST_F(SurfaceSharingTest, ACompositionWaitsForAFillHalfwayThroughTheWindowsSurface) {
  const HWND window = CreateWindowExW(0, ClassWith(DefWindowProcW), L"", WS_POPUP | WS_VISIBLE, 0,
                                      0, kSharedSize, kSharedSize, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const HDC context = GetDC(window);
  const RECT whole{0, 0, kSharedSize, kSharedSize};
  const HBRUSH black = CreateSolidBrush(kBeforeFill);
  const HBRUSH red = CreateSolidBrush(kFilled);
  FillRect(context, &whole, black);

  platform::ArmFaultSeam(platform::FaultSeam::kGdiPixelsAwaited,
                         {1, platform::SeamScope::kProcess, 0, &FillMeeting::ComposeTried});
  platform::ArmFaultSeam(platform::FaultSeam::kGdiRowFilled,
                         {kSharedSize / 2, platform::SeamScope::kThisThread, 0, &FillMeeting::HalfFilled});
  HBITMAP screen = nullptr;
  std::thread compositor([&] {
    FillMeeting::AwaitHalfFilled();
    screen = platform::ui::ComposeScreen(window);
    FillMeeting::ComposeTried();
  });
  FillRect(context, &whole, red);
  compositor.join();
  platform::DisarmFaultSeam(platform::FaultSeam::kGdiRowFilled);
  platform::DisarmFaultSeam(platform::FaultSeam::kGdiPixelsAwaited);

  ASSERT_NE(screen, nullptr);
  platform::ui::WritePng(screen, "platform_user32", "composed-during-a-fill");
  EXPECT_EQ(SharedPixelAt(screen, 0, 0), kFilled);
  EXPECT_EQ(SharedPixelAt(screen, kSharedSize - 1, kSharedSize - 1), kFilled) << "the screen shows half a fill";
  DeleteObject(screen);
  DeleteObject(red);
  DeleteObject(black);
  ReleaseDC(window, context);
  DestroyWindow(window);
}

}  // namespace
