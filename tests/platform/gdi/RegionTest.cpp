// Regions against pixman's: random rectangle sets are combined by both and
// must cover the same pixels with the same bounds and shape.
#include <pixman.h>

#include <random>

#include "platform/gdi/Canvas.h"
#include "platform/GdiRegions.h"

namespace gditest {
namespace {

using RegionTest = GdiTest;

// Corners run from 0 to 48 inclusive, so the pixels that can be covered are 0 to 47 on each axis.
constexpr int kGrid = 48;

// The same region as built by each library. Nothing is freed automatically: whoever fills a pair
// must call DeleteObject on one half and pixman_region32_fini on the other.
struct Pair {
  HRGN ours;
  pixman_region32_t theirs;
};

// The union of a few random rectangles, built by both.
void RandomRegion(std::mt19937& random, Pair& pair) {
  std::uniform_int_distribution<int> coordinate(0, kGrid);
  std::uniform_int_distribution<int> count(0, 6);
  // CombineRgn writes into an existing region, so the result starts out as an empty one. If the
  // count drawn is 0 it stays empty, which puts empty operands into the test too.
  pair.ours = CreateRectRgn(0, 0, 0, 0);
  pixman_region32_init(&pair.theirs);
  for (int n = count(random); n > 0; --n) {
    // The corners come unsorted and may coincide. CreateRectRgn takes them as they are, while
    // pixman needs the smaller corner and a size: x0 = 30 and x1 = 10 become x = 10 and width 20.
    const int x0 = coordinate(random), x1 = coordinate(random);
    const int y0 = coordinate(random), y1 = coordinate(random);
    const HRGN box = CreateRectRgn(x0, y0, x1, y1);
    // A failed ASSERT leaves only this helper and not the test that called it, which is why the
    // test asks HasFatalFailure itself.
    ASSERT_NE(CombineRgn(pair.ours, pair.ours, box, RGN_OR), ERROR);
    ASSERT_TRUE(DeleteObject(box));
    pixman_region32_union_rect(&pair.theirs, &pair.theirs, std::min(x0, x1), std::min(y0, y1),
                               unsigned(std::abs(x1 - x0)), unsigned(std::abs(y1 - y0)));
  }
}

// Pixman merges bands that line up, so a region that forms one rectangle is counted as one however
// many pieces it was built from.
int ShapeOf(pixman_region32_t* region) {
  const int rects = pixman_region32_n_rects(region);
  return rects == 0 ? NULLREGION : rects == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void ExpectSame(HRGN ours, int ourShape, pixman_region32_t* theirs, const char* what) {
  EXPECT_EQ(ourShape, ShapeOf(theirs)) << what;
  RECT box = {};
  EXPECT_EQ(GetRgnBox(ours, &box), ShapeOf(theirs)) << what;
  if (pixman_region32_not_empty(theirs)) {
    const pixman_box32_t* extents = pixman_region32_extents(theirs);
    EXPECT_EQ(box, (RECT{extents->x1, extents->y1, extents->x2, extents->y2})) << what;
  } else {
    // An empty region must report a box of zeros, so pixman's extents are not consulted for it.
    EXPECT_EQ(box, (RECT{0, 0, 0, 0})) << what;
  }
  // The scan goes one pixel beyond the grid on every side, so a region that grew past its edge is
  // noticed. The ASSERT stops at the first difference instead of reporting up to 50 * 50 of them.
  for (int y = -1; y <= kGrid; ++y) {
    for (int x = -1; x <= kGrid; ++x) {
      const bool inTheirs = pixman_region32_contains_point(theirs, x, y, nullptr) != 0;
      ASSERT_EQ(PtInRegion(ours, x, y) != FALSE, inTheirs) << what << " at " << x << "," << y;
    }
  }
}

TEST_F(RegionTest, CombineRgnAgreesWithPixman) {
  // The fixed seed gives the same rectangles on each run, so a failing round can be repeated.
  std::mt19937 random(53);
  for (int round = 0; round < 60; ++round) {
    Pair a, b;
    RandomRegion(random, a);
    RandomRegion(random, b);
    const HRGN result = CreateRectRgn(0, 0, 0, 0);
    pixman_region32_t expected;
    pixman_region32_init(&expected);

    // The comma expression has pixman compute its answer and then passes its address. The order in
    // which the arguments are evaluated does not matter, because the two calls write to separate
    // regions and both finish before ExpectSame begins.
    ExpectSame(result, CombineRgn(result, a.ours, b.ours, RGN_AND),
               (pixman_region32_intersect(&expected, &a.theirs, &b.theirs), &expected), "AND");
    ExpectSame(result, CombineRgn(result, a.ours, b.ours, RGN_OR),
               (pixman_region32_union(&expected, &a.theirs, &b.theirs), &expected), "OR");
    ExpectSame(result, CombineRgn(result, a.ours, b.ours, RGN_DIFF),
               (pixman_region32_subtract(&expected, &a.theirs, &b.theirs), &expected), "DIFF");
    pixman_region32_t backwards;
    pixman_region32_init(&backwards);
    // Pixman's answer for XOR is put together from two differences: what is only in a, joined with
    // what is only in b.
    pixman_region32_subtract(&backwards, &b.theirs, &a.theirs);
    pixman_region32_subtract(&expected, &a.theirs, &b.theirs);
    pixman_region32_union(&expected, &expected, &backwards);
    ExpectSame(result, CombineRgn(result, a.ours, b.ours, RGN_XOR), &expected, "XOR");
    ExpectSame(result, CombineRgn(result, a.ours, nullptr, RGN_COPY), &a.theirs, "COPY");
    // The destination may be an operand.
    pixman_region32_subtract(&expected, &a.theirs, &b.theirs);
    // Comes last among the comparisons because it overwrites a.ours, which afterwards no longer
    // matches a.theirs.
    ExpectSame(a.ours, CombineRgn(a.ours, a.ours, b.ours, RGN_DIFF), &expected, "DIFF in place");

    for (Pair* pair : {&a, &b}) {
      EXPECT_TRUE(DeleteObject(pair->ours));
      pixman_region32_fini(&pair->theirs);
    }
    EXPECT_TRUE(DeleteObject(result));
    pixman_region32_fini(&expected);
    pixman_region32_fini(&backwards);
    // Checked only after the regions are freed, so a mismatch ends the rounds without adding a
    // leak report from the fixture.
    if (HasFatalFailure()) return;
  }
}

TEST_F(RegionTest, OffsetMovesTheRegionWithinTheCoordinateRange) {
  const HRGN region = CreateRectRgn(10, 20, 30, 40);
  EXPECT_EQ(OffsetRgn(region, -10, 5), SIMPLEREGION);
  RECT box = {};
  GetRgnBox(region, &box);
  EXPECT_EQ(box, (RECT{0, 25, 20, 45}));
  // The right edge is at 20, and 20 + 0x7FFFFFFF does not fit a 32-bit coordinate. The move is
  // refused as a whole and no edge is shifted.
  EXPECT_EQ(OffsetRgn(region, 0x7FFFFFFF, 0), ERROR);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  GetRgnBox(region, &box);
  EXPECT_EQ(box, (RECT{0, 25, 20, 45})) << "a refused offset leaves the region";
  EXPECT_TRUE(PtInRegion(region, 0, 25));
  // The left and top edges belong to the region, the right and bottom ones do not.
  EXPECT_FALSE(PtInRegion(region, 20, 25));
  EXPECT_TRUE(DeleteObject(region));
}

TEST_F(RegionTest, BadHandlesAndModesAreRefused) {
  const HRGN region = CreateRectRgn(0, 0, 4, 4);
  Canvas canvas(2, 2);
  SetLastError(0);
  EXPECT_EQ(CombineRgn(region, region, reinterpret_cast<HRGN>(canvas.dc()), RGN_OR), ERROR);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  // The modes run from RGN_AND (1) to RGN_COPY (5), so 6 is the first value past them.
  EXPECT_EQ(CombineRgn(region, region, region, 6), ERROR);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_EQ(SelectClipRgn(canvas.dc(), reinterpret_cast<HRGN>(canvas.dc())), ERROR);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  RECT box = {};
  EXPECT_EQ(GetClipBox(nullptr, &box), ERROR);
  // The refused combinations named this region as their destination, yet it must remain a valid
  // simple region.
  EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
  EXPECT_TRUE(DeleteObject(region));
  EXPECT_EQ(GetRgnBox(region, &box), ERROR);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

TEST_F(RegionTest, TheClipIsACopyCutToTheBitmap) {
  Canvas canvas(10, 10);
  const HRGN region = CreateRectRgn(5, 5, 20, 20);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), region), SIMPLEREGION);
  // Moves the caller's region after it was selected. The clip box below still starts at (5, 5), so
  // the context works from its own copy.
  OffsetRgn(region, -5, -5);
  RECT box = {};
  EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{5, 5, 10, 10}));
  // Selecting a region with SelectObject sets the clip too.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(SelectObject(canvas.dc(), region)), SIMPLEREGION);
  GetClipBox(canvas.dc(), &box);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  EXPECT_EQ(IntersectClipRect(canvas.dc(), 20, 20, 30, 30), NULLREGION);
  // A null region removes the clip, so the whole bitmap can be drawn on again after the empty
  // intersection.
  EXPECT_EQ(SelectClipRgn(canvas.dc(), nullptr), SIMPLEREGION);
  GetClipBox(canvas.dc(), &box);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  EXPECT_TRUE(DeleteObject(region));
}

}  // namespace
}  // namespace gditest
