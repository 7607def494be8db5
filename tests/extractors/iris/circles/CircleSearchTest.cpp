#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NERecord.h"
#include "common/ObjectOwner.h"
#include "extractors/iris/IrisTestSupport.h"
#include "iris/edges/EdgeMap.h"

namespace iristest {
namespace {

// A gray image of discs drawn from the outside in, with its edge map at full
// resolution.
struct Disc {
  double x;
  double y;
  double r;
  std::uint8_t level;
};

struct DiscImage {
  int width;
  int height;
  std::vector<std::uint8_t> pixels;
  nee::NeeEdgeMap map;

  DiscImage(int w, int h, std::uint8_t background, std::vector<Disc> discs)
      : width(w), height(h), pixels(std::size_t(w) * h, background) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (const Disc& d : discs) {
          if (std::hypot(x - d.x, y - d.y) < d.r) pixels[std::size_t(y) * w + x] = d.level;
        }
      }
    }
    const nfeatures::GrayRaster raster{NUInt(w), NUInt(h), NUInt(w), pixels.data()};
    EXPECT_EQ(nee::NeeBuildEdgeMap(raster, false, &map), N_OK);
  }

  nee::NeeCircle Search(NInt minR, NInt maxR, bool precise, NInt hintX = -1, NInt hintY = -1,
                   NInt tolerance = -1) {
    return SearchJudging(map.gray, minR, maxR, precise, hintX, hintY, tolerance);
  }

  // The coarse search judging interiors by the drawn levels instead of the
  // map's contrast-stretched gray.
  nee::NeeCircle SearchJudgingDrawnLevels(NInt minR, NInt maxR) {
    return SearchJudging({width, height, pixels.data()}, minR, maxR, false, -1, -1, -1);
  }

 private:
  nee::NeeCircle SearchJudging(const nee::NeeImage& gray, NInt minR, NInt maxR, bool precise,
                               NInt hintX, NInt hintY, NInt tolerance) {
    nee::NeeCircle circle;
    EXPECT_EQ(nee::NeeHoughCircle(maxR, &circle, gray, map.edges, map.direction.get(),
                             map.orientation.get(), minR, false, hintX, hintY, tolerance,
                             precise),
              N_OK);
    return circle;
  }
};

bool Near(const nee::NeeCircle& found, double x, double y, double r, double tolerance) {
  return found.Found() && std::fabs(found.x - x) <= tolerance &&
         std::fabs(found.y - y) <= tolerance && std::fabs(found.r - r) <= tolerance;
}

TEST(IrisCircleSearch, AnInvertedRadiusRangeFindsNoCircle) {
  DiscImage image(120, 100, 200, {{60, 50, 25, 30}});
  EXPECT_EQ(image.Search(30, 29, false), nee::NeeCircle{});
  EXPECT_TRUE(Near(image.Search(16, 34, false), 60, 50, 25, 2)) << image.Search(16, 34, false);
}

// With no hint every edge votes and every cell may win: a disc in a corner
// of a wide image is found.
TEST(IrisCircleSearch, WithoutAHintTheWholeImageIsSearched) {
  DiscImage image(240, 120, 200, {{200, 86, 20, 30}});
  EXPECT_TRUE(Near(image.Search(12, 30, false), 200, 86, 20, 2)) << image.Search(12, 30, false);
}

TEST(IrisCircleSearch, AHintMakesFartherCentresIneligible) {
  DiscImage image(160, 140, 200, {{80, 70, 24, 30}});
  struct Case {
    NInt hintX;
    NInt hintY;
    NInt tolerance;
    bool found;
  };
  const Case cases[] = {
      {90, 70, 20, true},   // 10 pixels away
      {110, 70, 20, false},  // 30 pixels away
      {80, 70, 0, false},    // no distance allowed: every cell weighs 0
      {80, 70, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hintX << "," << c.hintY << " tolerance " << c.tolerance);
    const nee::NeeCircle circle = image.Search(16, 34, false, c.hintX, c.hintY, c.tolerance);
    if (c.found) {
      EXPECT_TRUE(Near(circle, 80, 70, 24, 2)) << circle;
    } else if (circle.Found()) {
      // Whatever is found lies within the tolerance of the hint.
      EXPECT_LE(std::hypot(circle.x - c.hintX, circle.y - c.hintY), c.tolerance) << circle;
      EXPECT_FALSE(Near(circle, 80, 70, 24, 2)) << circle;
    }
  }
}

// The coarse search that pins the pupil: of two discs whose rims make votes
// of similar strength, the larger but brighter one wins the vote; the other
// takes its place only when its interior is clearly darker, its median
// below half the winner's. (The rival is looked for outside the winner's
// bounding square, so a disc concentric with the winner never replaces it.)
TEST(IrisCircleSearch, TheDarkerDiscWins) {
  DiscImage image(220, 160, 210, {{60, 80, 31, 130}, {160, 80, 27, 20}});
  EXPECT_TRUE(Near(image.Search(16, 40, true), 60, 80, 31, 2)) << image.Search(16, 40, true);
  const nee::NeeCircle circle = image.Search(16, 40, false);
  EXPECT_TRUE(Near(circle, 160, 80, 27, 2)) << circle;
}

// The edge map stretches the contrast, which leaves the darkest disc at 0
// whatever its level; the rule is exercised on the drawn levels, where a
// median of 101 (interior 100) against 131 (interior 130) is not below
// half and 61 (interior 60) is; at the edge, 66 (interior 65) is not and 65
// (interior 64) is.
TEST(IrisCircleSearch, ARivalMustBeDarkerByTheFactor) {
  const struct {
    std::uint8_t rivalLevel;
    bool rivalWins;
  } cases[] = {{100, false}, {65, false}, {64, true}, {60, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rival interior " << int{c.rivalLevel} << " against 130");
    DiscImage image(220, 160, 210, {{60, 80, 31, 130}, {160, 80, 27, c.rivalLevel}});
    EXPECT_TRUE(Near(image.Search(16, 40, true), 60, 80, 31, 2)) << image.Search(16, 40, true);
    const nee::NeeCircle circle = image.SearchJudgingDrawnLevels(16, 40);
    if (c.rivalWins) {
      EXPECT_TRUE(Near(circle, 160, 80, 27, 2)) << circle;
    } else {
      EXPECT_TRUE(Near(circle, 60, 80, 31, 2)) << circle;
    }
  }
}

TEST(IrisCircleSearch, PreciseSearchesClearEdgesOrientedBetween61And119Degrees) {
  const int width = 8;
  std::vector<NByte> gray(width, 0);
  std::vector<NByte> edges(width, 255);
  // Rounded: 60, 61, 119, 120, 90, 0, 179 and 61 degrees.
  const std::vector<float> orientation = {60.4F, 60.6F, 119.4F, 119.6F, 90, 0, 179, 61};
  const std::vector<float> direction(width, 1);
  const nee::NeeImage grayImage{width, 1, gray.data()};
  const nee::NeeImage edgeImage{width, 1, edges.data()};
  nee::NeeCircle circle;
  ASSERT_EQ(nee::NeeHoughCircle(6, &circle, grayImage, edgeImage, direction.data(),
                           orientation.data(), 4, false, -1, -1, -1, true),
            N_OK);
  EXPECT_EQ(edges, (std::vector<NByte>{255, 0, 0, 255, 0, 255, 255, 0}));
  // The coarse search leaves the edge map alone.
  std::vector<NByte> coarse(width, 255);
  const nee::NeeImage coarseImage{width, 1, coarse.data()};
  ASSERT_EQ(nee::NeeHoughCircle(6, &circle, grayImage, coarseImage, direction.data(),
                           orientation.data(), 4, false, -1, -1, -1, false),
            N_OK);
  EXPECT_EQ(coarse, std::vector<NByte>(width, 255));
}

// The best-cell scan ends (S - 1) * g cells in: with three radii (g = 2
// slices) the last two cells of the second slice never win. A disc whose
// centre falls in the last cell is not found there; the same disc one cell
// up and left is.
TEST(IrisCircleSearch, TheBestCellScanStopsShortOfTheLastCells) {
  DiscImage corner(40, 40, 200, {{38, 38, 12, 30}});
  EXPECT_FALSE(Near(corner.Search(10, 12, true), 38, 38, 12, 0)) << corner.Search(10, 12, true);
  DiscImage inside(40, 40, 200, {{30, 30, 12, 30}});
  EXPECT_TRUE(Near(inside.Search(10, 12, true), 30, 30, 12, 1)) << inside.Search(10, 12, true);
}

TEST(IrisCircleSearch, SmoothingSumsThreeNeighboursInsideTheWindow) {
  // 1 slice of 1 x 5 cells, window around column 2 of half size 1: columns
  // 1..3, whose first and last keep their values.
  std::vector<NInt> line = {1, 2, 3, 4, 5};
  nee::NeeSmoothAccumulator(line.data(), 1, 1, 5, 2, 0, 1);
  EXPECT_EQ(line, (std::vector<NInt>{1, 2, 9, 4, 5}));
  // The whole plane without a window, and across three slices.
  std::vector<NInt> slices = {1, 0, 2, 0, 3, 0};
  nee::NeeSmoothAccumulator(slices.data(), 3, 1, 2, -1, -1, -1);
  EXPECT_EQ(slices, (std::vector<NInt>{1, 0, 6, 0, 3, 0}));
}

TEST(IrisCircleSearch, PruningKeepsTheEdgesABoundaryAroundTheCentreCanMake) {
  const int size = 21;
  std::vector<NByte> pixels(std::size_t(size) * size, 255);
  const nee::NeeImage edges{size, size, pixels.data()};
  nee::NeeKeepAnnulus(edges, 10, 10, 5, 8);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int d2 = (x - 10) * (x - 10) + (y - 10) * (y - 10);
      ASSERT_EQ(edges.At(x, y), d2 >= 25 && d2 <= 64 ? 255 : 0) << x << "," << y;
    }
  }
  // Left of the centre the outside must be brighter to the left (gx <= 0).
  std::vector<NByte> row(4, 255);
  const std::vector<float> gx = {1, -1, 1, -1};
  nee::NeeKeepPolarity({4, 1, row.data()}, gx.data(), 2);
  EXPECT_EQ(row, (std::vector<NByte>{0, 255, 255, 0}));
  // An edge across the ray from the centre has the ray's orientation.
  std::vector<NByte> ray(3, 255);
  const std::vector<float> orientation = {0, 40, 0};
  nee::NeeKeepRadialEdges({3, 1, ray.data()}, orientation.data(), 0, 0, 30);
  EXPECT_EQ(ray, (std::vector<NByte>{255, 0, 255}));
}

TEST(IrisCircleSearch, RefinementReadsTheBoundaryNearestTheSearchRadius) {
  // One angle, five radii 10..14 (middle 12).
  struct Case {
    std::vector<NByte> rows;
    double radius;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, 12},      // no mark: the search radius
      {{0, 255, 0, 0, 0}, 11},    // inside
      {{0, 0, 0, 0, 255}, 15},    // outside, walked past its run
      {{0, 0, 255, 0, 0}, 11},    // at the middle
  };
  for (const Case& c : cases) {
    double x = 0;
    double y = 0;
    NInt valid = 0;
    nee::NeeBoundaryRadii(c.rows.data(), 1, 5, &x, &y, &valid, 10);
    EXPECT_DOUBLE_EQ(x, c.radius);
    EXPECT_EQ(valid, 1);
  }
  std::vector<NByte> map(4);
  std::vector<NByte> pixels(25, 0);
  EXPECT_EQ(nee::NeePolarSample(1, {5, 5, pixels.data()}, map.data(), 2, 2, 2, 2, 3), N_E_ARGUMENT);
  // Without a valid point there is no circle to measure.
  const double px[] = {0, 3};
  const double py[] = {3, 0};
  const NInt none[] = {0, 0};
  nee::NeeCircle refined;
  EXPECT_FALSE(nee::NeeRefineCircle({5, 10, 10}, px, py, none, 2, nullptr, &refined));
}

TEST(IrisCircleSearch, HintToleranceZeroLeavesNoPupil) {
  EyeShape shape;
  struct Case {
    NBool deinterlace;
    NInt tolerance;
  };
  // 1 halved by deinterlacing is 0 too.
  const Case cases[] = {{NFalse, 0}, {NTrue, 1}};
  for (const Case& c : cases) {
    NeeSegmentParams parameters = DefaultSegment();
    parameters.Deinterlace = c.deinterlace;
    parameters.Circle0 = c.tolerance;
    parameters.Circle1 = static_cast<NInt>(shape.pupil.y);
    parameters.Circle2 = static_cast<NInt>(shape.pupil.x);
    const nee::NeeEyeCircles circles = FindCircles(shape, parameters);
    EXPECT_FALSE(circles.pupil.Found()) << circles.pupil;
    EXPECT_FALSE(circles.iris.Found());
  }
}

TEST(IrisCircleSearch, AHintNearThePupilKeepsItAndAFarOneLosesIt) {
  EyeShape shape;
  NeeSegmentParams parameters = DefaultSegment();
  parameters.Deinterlace = NFalse;
  parameters.Circle0 = 20;
  parameters.Circle1 = static_cast<NInt>(shape.pupil.y);
  parameters.Circle2 = static_cast<NInt>(shape.pupil.x) + 8;
  ExpectNear(FindCircles(shape, parameters).pupil, shape.pupil, 2);
  parameters.Circle2 = static_cast<NInt>(shape.pupil.x) + 40;
  const nee::NeeCircle far = FindCircles(shape, parameters).pupil;
  if (far.Found()) {
    EXPECT_GT(std::fabs(far.x - shape.pupil.x), 2) << far;
  }
}

TEST(IrisCircleSearch, SegmentStoresBothCirclesAsBoundingSquares) {
  EyeShape shape;
  std::vector<std::uint8_t> pixels = DrawEye(shape);
  HNERecord hRecord = nullptr;
  ASSERT_EQ(NERecordCreate(320, 280, 0, &hRecord), N_OK);
  const nfeatures::ObjectOwner owner(hRecord);
  NERecord& record = *reinterpret_cast<NERecord*>(hRecord);
  const NeeSegmentParams parameters = DefaultSegment();
  ASSERT_EQ(nee::NeeSegment(RasterOf(shape, pixels), &record, parameters), N_OK);
  const nee::NeeEyeCircles circles = FindCircles(shape, parameters);
  ASSERT_TRUE(record.FirstBoxPresent);
  ASSERT_TRUE(record.SecondBoxPresent);
  const nee::NeeCircle& p = circles.pupil;
  const nee::NeeCircle& i = circles.iris;
  EXPECT_EQ(record.FirstBox.Left, p.x - p.r);
  EXPECT_EQ(record.FirstBox.Top, p.y - p.r);
  EXPECT_EQ(record.FirstBox.Width, 2 * p.r);
  EXPECT_EQ(record.FirstBox.Height, 2 * p.r);
  EXPECT_EQ(record.SecondBox.Left, i.x - i.r);
  EXPECT_EQ(record.SecondBox.Width, 2 * i.r);
  // A blank image clears both marks.
  std::fill(pixels.begin(), pixels.end(), 128);
  ASSERT_EQ(nee::NeeSegment(RasterOf(shape, pixels), &record, parameters), N_OK);
  EXPECT_FALSE(record.FirstBoxPresent);
  EXPECT_FALSE(record.SecondBoxPresent);
}

}  // namespace
}  // namespace iristest
