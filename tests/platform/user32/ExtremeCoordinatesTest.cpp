// Positions, sizes and points at and near the ends of the int range, through
// each call that places a window or moves a point by a window's place: the
// window's edges and the points land at the edge of the coordinates
// (platform/GdiCoordinates.h) instead of overflowing.
#include <array>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/CommCtrl.h"
#include "platform/GdiCoordinates.h"
#include "platform/WinUserControls.h"
#include "platform/WinUserLayered.h"
#include "platform/user32/HalvesSource.h"
#include "platform/user32/UserTest.h"

namespace {

// The expectations use this limit with both signs, so they follow it when it changes. Inputs such
// as 1 << 30 have to stay at or beyond it, or the cases that expect kEdge from them no longer
// hold.
constexpr LONG kEdge = platform::kMaxCoordinate;

// Rectangles and points as values that compare and print.
using Edges = std::array<LONG, 4>;
Edges EdgesOf(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
using Place = std::pair<LONG, LONG>;
Place PlaceOf(POINT point) { return {point.x, point.y}; }

// Declared early because Case takes the fixture by reference while the fixture derives from
// WithParamInterface<Case>; a reference is content with an incomplete type.
class ExtremeCoordinatesTest;

// One call under test. The name becomes part of the GoogleTest test name, so it must be unique in
// the table and hold only letters, digits and underscores.
struct Case {
  const char* name;
  std::function<void(ExtremeCoordinatesTest&)> run;
};

// Makes the windows a case asks for and destroys them when the case ends. The helpers are public
// because the lambdas in kCases call them from outside the class.
class ExtremeCoordinatesTest : public UserTest, public ::testing::WithParamInterface<Case> {
 public:
  ~ExtremeCoordinatesTest() override {
    // Children and owned windows go with the first ones made.
    for (HWND window : windows_) {
      // A child's handle is stale once its parent, made earlier, has been destroyed; the check
      // skips it, and skips a null handle from a failed creation.
      if (IsWindow(window)) DestroyWindow(window);
    }
  }

  // Hands position and size on unchanged, so the extreme values reach CreateWindowExW as written.
  // A failed creation is recorded without ending the case, which then goes on with a null handle.
  HWND Make(const wchar_t* windowClass, DWORD style, POINT at, SIZE size, HWND parent = nullptr,
            DWORD exStyle = 0) {
    const HWND window = CreateWindowExW(exStyle, windowClass, L"", style, at.x, at.y, size.cx,
                                        size.cy, parent, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    windows_.push_back(window);
    return window;
  }
  HWND Plain(DWORD style, POINT at, SIZE size, HWND parent = nullptr, DWORD exStyle = 0) {
    return Make(plainClass_, style, at, size, parent, exStyle);
  }

  static Edges WindowRect(HWND window) {
    RECT rect{};
    EXPECT_TRUE(GetWindowRect(window, &rect));
    return EdgesOf(rect);
  }

 private:
  const wchar_t* plainClass_ = ClassWith(DefWindowProcW);
  std::vector<HWND> windows_;
};

// INT_MIN is CW_USEDEFAULT to CreateWindowExW, so its near end is one more.
constexpr int kNearEnd = INT_MIN + 1;

const Case kCases[] = {
    {"CreateWindowExWAtTheFarEnd",
     [](ExtremeCoordinatesTest& test) {
       // Position plus size would be 4294967294, twice INT_MAX. All four edges are held at the
       // limit, which leaves an empty rectangle.
       const HWND window = test.Plain(WS_POPUP, POINT{INT_MAX, INT_MAX}, SIZE{INT_MAX, INT_MAX});
       EXPECT_EQ(test.WindowRect(window), (Edges{kEdge, kEdge, kEdge, kEdge}));
     }},
    {"GetWindowRectOfAWindowFarOut",
     [](ExtremeCoordinatesTest& test) {
       // 1 << 30 fits an int with room to spare, yet is held at the edge too: the limit is
       // narrower than the int range.
       const HWND window = test.Plain(WS_POPUP, POINT{1 << 30, 1 << 30}, SIZE{0, 0});
       EXPECT_EQ(test.WindowRect(window), (Edges{kEdge, kEdge, kEdge, kEdge}));
     }},
    {"SetWindowPosPastBothEnds",
     [](ExtremeCoordinatesTest& test) {
       const HWND window = test.Plain(WS_POPUP, POINT{0, 0}, SIZE{10, 10});
       // The right edge, INT_MAX - 1 + 2, would overflow. The bottom, INT_MIN + 5, would not, but
       // still lies beyond -kEdge, so top and bottom meet there.
       EXPECT_TRUE(SetWindowPos(window, nullptr, INT_MAX - 1, INT_MIN, 2, 5,
                                SWP_NOZORDER | SWP_NOACTIVATE));
       EXPECT_EQ(test.WindowRect(window), (Edges{kEdge, -kEdge, kEdge, -kEdge}));
     }},
    {"MoveWindowAcrossTheFarEnd",
     [](ExtremeCoordinatesTest& test) {
       const HWND window = test.Plain(WS_POPUP, POINT{0, 0}, SIZE{10, 10});
       // Only 5 + INT_MAX passes the end: left and top keep their 5 while right and bottom stop at
       // the limit.
       EXPECT_TRUE(MoveWindow(window, 5, 5, INT_MAX, INT_MAX, TRUE));
       EXPECT_EQ(test.WindowRect(window), (Edges{5, 5, kEdge, kEdge}));
     }},
    {"AChildBelowTheCaptionOfAWindowAtTheFarEnd",
     [](ExtremeCoordinatesTest& test) {
       // The caption pushes the client area further down from a top already near INT_MAX. The
       // child's left and right stay 0 and 10, as each axis is limited on its own.
       const HWND parent =
           test.Plain(WS_POPUP | WS_CAPTION, POINT{0, INT_MAX - 10}, SIZE{0, 0});
       const HWND child = test.Plain(WS_CHILD, POINT{0, 0}, SIZE{10, 10}, parent);
       EXPECT_EQ(test.WindowRect(child), (Edges{0, kEdge, 10, kEdge}));
       POINT corner{0, 0};
       EXPECT_TRUE(ClientToScreen(child, &corner));
       EXPECT_EQ(PlaceOf(corner), Place(0, kEdge));
     }},
    {"AChildInANestOfWindowsEachFarOut",
     [](ExtremeCoordinatesTest& test) {
       // This window and the three nested in it add up to 4 * (1 << 30), which wraps to 0 in 32
       // bits, so an unchecked sum would look like an ordinary place. The innermost top stops at
       // -kEdge and still has room for its height, hence 10 - kEdge; the right edge has no room
       // past kEdge.
       HWND window = test.Plain(WS_POPUP, POINT{1 << 30, -(1 << 30)}, SIZE{10, 10});
       for (int depth = 0; depth < 3; ++depth)
         window = test.Plain(WS_CHILD, POINT{1 << 30, -(1 << 30)}, SIZE{10, 10}, window);
       const HWND child = test.Plain(WS_CHILD, POINT{0, 0}, SIZE{10, 10}, window);
       EXPECT_EQ(test.WindowRect(child), (Edges{kEdge, -kEdge, kEdge, 10 - kEdge}));
     }},
    {"MapWindowPointsPastBothEnds",
     [](ExtremeCoordinatesTest& test) {
       const HWND window = test.Plain(WS_POPUP, POINT{100, 100}, SIZE{10, 10});
       // Mapping to the screen adds the window's 100, which overflows from INT_MAX; ScreenToClient
       // below subtracts it, which overflows from INT_MIN. Both directions are needed to reach
       // both ends.
       POINT points[] = {{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}};
       MapWindowPoints(window, nullptr, points, 2);
       EXPECT_EQ(PlaceOf(points[0]), Place(kEdge, -kEdge));
       EXPECT_EQ(PlaceOf(points[1]), Place(-kEdge, kEdge));
       POINT screen{INT_MIN, 0};
       EXPECT_TRUE(ScreenToClient(window, &screen));
       EXPECT_EQ(PlaceOf(screen), Place(-kEdge, -100));
     }},
    {"UpdateLayeredWindowToTheFarEnd",
     [](ExtremeCoordinatesTest& test) {
       const HWND window =
           test.Plain(WS_POPUP, POINT{0, 0}, SIZE{10, 10}, nullptr, WS_EX_LAYERED);
       const HalvesSource source(0xFFFF0000u, 0xFF00FF00u);
       // Adding the size of 100 to INT_MAX - 10 would overflow. The new place comes from the
       // update itself, not from SetWindowPos.
       POINT to{INT_MAX - 10, INT_MAX - 10};
       SIZE size{100, 100};
       POINT from{0, 0};
       EXPECT_TRUE(UpdateLayeredWindow(window, nullptr, &to, &size, source.dc(), &from, 0,
                                       nullptr, ULW_OPAQUE));
       EXPECT_EQ(test.WindowRect(window), (Edges{kEdge, kEdge, kEdge, kEdge}));
     }},
    {"UpdateLayeredWindowFromTheFarEndOfItsSource",
     [](ExtremeCoordinatesTest& test) {
       const HWND window =
           test.Plain(WS_POPUP, POINT{0, 0}, SIZE{10, 10}, nullptr, WS_EX_LAYERED);
       const HalvesSource source(0xFFFF0000u, 0xFF00FF00u);
       // The right edge is INT_MIN + 1 + INT_MAX = 0, so it must be worked out from the position
       // asked for: adding the width to a left already held at -kEdge would give another result.
       // The source point plus the width would overflow as well.
       POINT to{kNearEnd, 0};
       SIZE size{INT_MAX, 100};
       POINT from{INT_MAX, 0};
       EXPECT_TRUE(UpdateLayeredWindow(window, nullptr, &to, &size, source.dc(), &from, 0,
                                       nullptr, ULW_OPAQUE));
       EXPECT_EQ(test.WindowRect(window), (Edges{-kEdge, 0, 0, 100}));
     }},
    {"OffsetRectPastBothEnds",
     [](ExtremeCoordinatesTest&) {
       // No window is involved: right would be INT_MAX + 5, and top and bottom become INT_MIN and
       // INT_MIN + 1, both beyond -kEdge.
       RECT rect{INT_MAX - 1, 0, INT_MAX, 1};
       EXPECT_TRUE(OffsetRect(&rect, 5, INT_MIN));
       EXPECT_EQ(EdgesOf(rect), (Edges{kEdge, -kEdge, kEdge, -kEdge}));
     }},
    {"AComboBoxsHeightAtBothEnds",
     [](ExtremeCoordinatesTest& test) {
       const HWND parent = test.Plain(WS_POPUP, POINT{0, 0}, SIZE{200, 200});
       const DWORD style = WS_CHILD | CBS_DROPDOWNLIST;
       // A drop-down combo box takes its creation height as room for the list too, so 10 + INT_MAX
       // shows in the dropped rectangle.
       const HWND tall = test.Make(L"ComboBox", style, POINT{0, 10}, SIZE{100, INT_MAX}, parent);
       RECT dropped{};
       EXPECT_EQ(SendMessageW(tall, CB_GETDROPPEDCONTROLRECT, 0,
                              reinterpret_cast<LPARAM>(&dropped)),
                 CB_OKAY);
       EXPECT_EQ(dropped.bottom, kEdge);
       // Less than no height leaves room for one item below the field.
       const HWND flat = test.Make(L"ComboBox", style, POINT{0, 10}, SIZE{100, kNearEnd}, parent);
       EXPECT_EQ(SendMessageW(flat, CB_GETDROPPEDCONTROLRECT, 0,
                              reinterpret_cast<LPARAM>(&dropped)),
                 CB_OKAY);
       // Element 3 of Edges is the bottom.
       EXPECT_GT(dropped.bottom, test.WindowRect(flat)[3]);
     }},
    {"AListViewOfWideCellsToTheEndOfTheIntRange",
     [](ExtremeCoordinatesTest& test) {
       const HWND parent = test.Plain(WS_POPUP, POINT{0, 0}, SIZE{200, 200});
       const HWND view = test.Make(WC_LISTVIEWW, WS_CHILD | LVS_OWNERDATA, POINT{0, 0},
                                   SIZE{100, 100}, parent);
       // Cells wider than the view put one item in each row, so the last item's top is about
       // INT_MAX * SHRT_MAX, far past 32 bits. LVS_OWNERDATA lets the count be INT_MAX without
       // storing items.
       SendMessageW(view, LVM_SETICONSPACING, 0, MAKELPARAM(SHRT_MAX, SHRT_MAX));
       SendMessageW(view, LVM_SETITEMCOUNT, INT_MAX, 0);
       // LVM_GETITEMRECT reads the wanted part from left before it writes the rectangle there.
       RECT cell{LVIR_BOUNDS, 0, 0, 0};
       EXPECT_TRUE(SendMessageW(view, LVM_GETITEMRECT, INT_MAX - 1,
                                reinterpret_cast<LPARAM>(&cell)));
       EXPECT_EQ(EdgesOf(cell), (Edges{0, kEdge, SHRT_MAX, kEdge}));
       // Scrolls to the last item first, so that the hit test at INT_MAX runs with the view far
       // from its origin.
       EXPECT_TRUE(SendMessageW(view, LVM_ENSUREVISIBLE, INT_MAX - 1, FALSE));
       LVHITTESTINFO hit{POINT{INT_MAX, INT_MAX}, 0, 0, 0};
       EXPECT_EQ(SendMessageW(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
     }},
    {"TheCursorFarFromTheWindowThatHasTheMouse",
     [](ExtremeCoordinatesTest& test) {
       const HWND window = test.Plain(WS_POPUP | WS_VISIBLE, POINT{100, 100}, SIZE{50, 50});
       // With the capture, the window gets the move although the cursor is far outside it. Making
       // INT_MIN relative to a window at 100 would overflow; the case checks that the message
       // arrives, not its coordinates.
       SetCapture(window);
       platform::MoveCursor(POINT{INT_MIN, INT_MIN});
       MSG moved{};
       EXPECT_TRUE(PeekMessageW(&moved, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
       ReleaseCapture();
     }},
};

TEST_P(ExtremeCoordinatesTest, LandAtTheEdgeOfTheCoordinates) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(Calls, ExtremeCoordinatesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
