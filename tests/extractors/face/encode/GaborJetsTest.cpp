/*
 * Tests the Gabor kernels, the grids of sample points that use them and the jets measured at those
 * points. MakeGrid builds a bank of 128 kernels with their per-point means, and NleComputeJets
 * turns one image into a norm and 128 magnitudes for each point. The references here are computed
 * by plain sums over the kernel matrices, cut to the part inside the image, so they share the
 * kernels with the tested code but not its way of summing. The later tests cover refused
 * arguments, replacement of an old grid and failing allocations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "extractors/face/ExtractionTestSupport.h"
#include "face/encode/GaborGrid.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace {

using facetest::GridPtr;
using facetest::ImagePtr;
using facetest::MakeGrayImage;
using facetest::MakeGrid;
using facetest::RandomPixels;

using facetest::kNormalisedSide;
// 8 scales of 16 orientations. Filter s * 16 + o sits in jet slot 1 + filter, because slot 0 holds
// the norm.
constexpr int kFilters = 128;
using facetest::kJetLength;

// The last argument is the stride. It equals the width here, as NleComputeJets refuses rows with
// padding.
ImagePtr FaceImage(const std::vector<uint8_t>& pixels) {
  return MakeGrayImage(kNormalisedSide, kNormalisedSide, pixels, kNormalisedSide);
}

// Jets lie point after point, row by row, kJetLength values each. The buffer starts at -1, which
// no norm or magnitude can be, so a value left unwritten shows up in comparisons.
std::vector<double> JetsOf(const NleGaborGrid& grid, HNImage image) {
  const std::size_t points = std::size_t(grid.PointCountX) * grid.PointCountY;
  std::vector<double> jets(points * kJetLength, -1.0);
  EXPECT_EQ(NleComputeJets(&grid, image, jets.data()), N_OK);
  return jets;
}

// The clipped window of a kernel of half-size f centred on (px, py):
// kernel offsets x0..x1 and y0..y1.
struct KernelWindow {
  int x0, x1, y0, y1;
};

// For a point inside the image x0 <= 0 <= x1 and y0 <= 0 <= y1, so the window has at least the
// point's own cell. With f = 27, px = 15 gives offsets -15..27 and px = 135 gives -27..15.
KernelWindow ClippedWindow(int px, int py, int f) {
  return {-std::min(px, f), std::min(f, int(kNormalisedSide) - 1 - px), -std::min(py, f),
          std::min(f, int(kNormalisedSide) - 1 - py)};
}

// A response straight from the definition: the correlation over the
// clipped window with the kernel made mean-free over that window.
std::complex<double> ReferenceResponse(const NleGaborKernel& kernel,
                                       const std::vector<uint8_t>& pixels, int px, int py) {
  const int f = kernel.Width / 2;
  const KernelWindow w = ClippedWindow(px, py, f);
  std::complex<double> correlation = 0, kernelSum = 0;
  double imageSum = 0;
  int cells = 0;
  for (int y = w.y0; y <= w.y1; ++y) {
    for (int x = w.x0; x <= w.x1; ++x) {
      // Offset -f maps to row or column 0 of the matrix. Width serves for both axes because the
      // kernels are square.
      const int cell = (y + f) * kernel.Width + x + f;
      const std::complex<double> k(kernel.Real[cell], kernel.Imaginary[cell]);
      const double pixel = pixels[(py + y) * kNormalisedSide + px + x];
      correlation += pixel * k;
      kernelSum += k;
      imageSum += pixel;
      ++cells;
    }
  }
  // Equals the sum of pixel * (k - mean of k) over the window, multiplied out so that one pass is
  // enough. The mean is taken over the clipped cells and not over the whole kernel, which matters
  // near the borders.
  return correlation - imageSum * kernelSum / double(cells);
}

TEST(GaborKernel, SizesAndScalesOfTheBank) {
  // Each size equals 2 * ceil(4 pi / k) + 1 for the scale's wave number k. Scale 0: 4 pi / (pi /
  // 2) = 8 gives 17; scale 7: 8 * 2^1.75 = 26.9, rounded up to 27, gives 55.
  const int sizes[8] = {17, 21, 25, 29, 33, 41, 47, 55};
  const GridPtr grid = MakeGrid(0, 0, 0);
  for (int s = 0; s < 8; ++s) {
    for (int o = 0; o < 16; ++o) {
      const NleGaborKernel& kernel = *grid->Kernels[s * 16 + o];
      EXPECT_EQ(kernel.Width, sizes[s]) << s;
      EXPECT_EQ(kernel.Height, sizes[s]) << s;
      EXPECT_EQ(kernel.WaveNumber, NleGaborWaveNumber(s));
      EXPECT_DOUBLE_EQ(kernel.Orientation, o * std::numbers::pi / 16);
    }
  }
  // Each scale divides the wave number by 2^(1/4), so four scales halve it. Scales 0 and 4 must
  // come out exact, while scale 7 may differ by a few units in the last place.
  EXPECT_EQ(NleGaborWaveNumber(0), std::numbers::pi / 2);
  EXPECT_EQ(NleGaborWaveNumber(4), std::numbers::pi / 4);
  EXPECT_DOUBLE_EQ(NleGaborWaveNumber(7), std::numbers::pi / 2 * std::pow(2, -1.75));
  // Scale 0: d = 1/16, the column factor's centre.
  EXPECT_EQ(grid->Kernels[0]->ColumnCos[8], 1.0 / 16);
}

// The separable factors multiply to d exp(-d (x^2 + y^2) / 2)
// e^(i k (x cos theta + y sin theta)), x the column and y the row offset.
TEST(GaborKernel, MatricesAreTheSampledComplexGabor) {
  // The finest scale at angle 0, where the wave has no row component, a middle scale, and the
  // coarsest scale at an angle whose cosine is negative, which would expose a lost sign.
  for (const auto& [k, theta] : {std::pair{std::numbers::pi / 2, 0.0},
                                 std::pair{NleGaborWaveNumber(5), 3 * std::numbers::pi / 16},
                                 std::pair{NleGaborWaveNumber(7), 13 * std::numbers::pi / 16}}) {
    NleGaborKernel* kernel = nullptr;
    ASSERT_EQ(NleGaborKernelCreate(k, theta, &kernel), N_OK);
    const int f = kernel->Width / 2;
    // The Gaussian's variance is 1 / d, so its sigma is 2 pi / k. For k = pi / 2, d is 1/16 and
    // sigma is 4, and the half-size of 8 reaches two sigmas.
    const double d = k * k / (4 * std::numbers::pi * std::numbers::pi);
    for (int y = -f; y <= f; ++y) {
      for (int x = -f; x <= f; ++x) {
        const std::complex<double> expected =
            d * std::exp(-d * (x * x + y * y) / 2) *
            std::exp(std::complex<double>(0, k * (x * std::cos(theta) + y * std::sin(theta))));
        const int cell = (y + f) * kernel->Width + x + f;
        ASSERT_NEAR(kernel->Real[cell], expected.real(), 1e-15) << x << ", " << y;
        ASSERT_NEAR(kernel->Imaginary[cell], expected.imag(), 1e-15) << x << ", " << y;
      }
    }
    NleGaborKernelFree(kernel);
  }
  NleGaborKernel* kernel = nullptr;
  EXPECT_EQ(NleGaborKernelCreate(0.0, 0.0, &kernel), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_OUT_OF_RANGE, u"waveNumber is out of range", u"waveNumber");
  // A positive wave number can be out of range too: by the size rule 0.001 would need a half-size
  // of 12567. Neither refusal may set the output pointer.
  EXPECT_EQ(NleGaborKernelCreate(0.001, 0.0, &kernel), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(kernel, nullptr);
}

TEST(GaborGrid, PointsOfTheCoarseAndFineGrids) {
  // The first argument is a half-count a, giving 2a + 1 points per axis, spaced by the steps
  // around the centre 75. Here 75 - 4 * 15 = 15 is the first point and 135 the last; the fine grid
  // runs from 75 - 14 * 5 = 5 to 145.
  const GridPtr coarse = MakeGrid(4, 15, 15);
  const GridPtr fine = MakeGrid(14, 5, 5);
  ASSERT_EQ(coarse->PointCountX, 9);
  ASSERT_EQ(coarse->PointCountY, 9);
  ASSERT_EQ(fine->PointCountX, 29);
  ASSERT_EQ(fine->PointCountY, 29);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(coarse->GridX[i], 15 + 15 * i);
    EXPECT_EQ(coarse->GridY[i], 15 + 15 * i);
  }
  for (int i = 0; i < 29; ++i) {
    EXPECT_EQ(fine->GridX[i], 5 + 5 * i);
    EXPECT_EQ(fine->GridY[i], 5 + 5 * i);
  }
  // Fine points 2 + 3i are the coarse points.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(fine->GridX[2 + 3 * i], coarse->GridX[i]);
  EXPECT_EQ(coarse->ImageWidth, 151);
  EXPECT_EQ(coarse->ImageHeight, 151);
  EXPECT_EQ(NleGaborJetLength(*coarse), kJetLength);
}

// Corner point (15, 15) with the scale-7 kernel (f = 27): the window is cut
// to image rows and columns 0..42, kernel offsets -15..27.
TEST(GaborGrid, KernelMeansCoverTheWindowInsideTheImage) {
  const GridPtr coarse = MakeGrid(4, 15, 15);
  // Two filters of the largest scale, which are cut at the corner points, and one of scale 3,
  // whose half-size of 14 still fits at pixel 15 and so is never cut.
  for (const int filter : {7 * 16, 7 * 16 + 5, 3 * 16 + 11}) {
    const NleGaborKernel& kernel = *coarse->Kernels[filter];
    const int f = kernel.Width / 2;
    // Points 0, 8 and 80 are three corners of the 9 x 9 grid and 40 is its centre (75, 75), where
    // even the largest kernel fits whole.
    for (const int point : {0, 40, 80, 8}) {
      const KernelWindow w = ClippedWindow(coarse->GridX[point % 9], coarse->GridY[point / 9], f);
      if (filter == 7 * 16 && point == 0) {
        EXPECT_EQ(f, 27);
        EXPECT_EQ(w.x0, -15);
        EXPECT_EQ(w.x1, 27);
      }
      double real = 0, imaginary = 0, magnitude = 0;
      for (int y = w.y0; y <= w.y1; ++y) {
        for (int x = w.x0; x <= w.x1; ++x) {
          const int cell = (y + f) * kernel.Width + x + f;
          real += kernel.Real[cell];
          imaginary += kernel.Imaginary[cell];
          magnitude += std::fabs(kernel.Real[cell]) + std::fabs(kernel.Imaginary[cell]);
        }
      }
      const double cells = double(w.x1 - w.x0 + 1) * (w.y1 - w.y0 + 1);
      // The means are stored filter by filter, with the 81 points of one filter side by side. The
      // jets are ordered the other way round, point by point.
      const std::size_t index = std::size_t(filter) * 81 + point;
      // The tolerance follows the sum of absolute values, not the mean itself: positive and
      // negative cells cancel, so the mean can be tiny while its rounding error is not.
      EXPECT_NEAR(coarse->KernelMeanReal[index], real / cells, 1e-14 * magnitude / cells);
      EXPECT_NEAR(coarse->KernelMeanImaginary[index], imaginary / cells, 1e-14 * magnitude / cells);
    }
  }
}

// Responses at every point of several grids, borders included, against a
// direct 2-D sum over the clipped window.
TEST(GaborJets, ResponsesMatchADirectSumOverTheClippedWindow) {
  std::mt19937 rng(4123);
  struct GridCase {
    NInt a, sx, sy;
  };
  // The third grid has different steps in x and y, which would expose swapped axes. The last one
  // has a negative x step, so its columns run 150, 75, 0 and touch both image borders.
  for (const GridCase g : {GridCase{4, 15, 15}, GridCase{14, 5, 5}, GridCase{2, 37, 20},
                           GridCase{1, -75, 3}}) {
    SCOPED_TRACE(testing::Message() << "grid " << g.a << ", " << g.sx << ", " << g.sy);
    const GridPtr grid = MakeGrid(g.a, g.sx, g.sy);
    const std::vector<uint8_t> pixels = RandomPixels(rng, kNormalisedSide * kNormalisedSide);
    const ImagePtr image = FaceImage(pixels);
    const std::vector<double> jets = JetsOf(*grid, image.get());
    const int points = grid->PointCountX * grid->PointCountY;
    std::uniform_int_distribution<int> anyPoint(0, points - 1), anyFilter(0, kFilters - 1);
    double worst = 0;
    for (int sample = 0; sample < 400; ++sample) {
      const int point = anyPoint(rng), filter = anyFilter(rng);
      const std::complex<double> expected =
          ReferenceResponse(*grid->Kernels[filter], pixels, grid->GridX[point % grid->PointCountX],
                            grid->GridY[point / grid->PointCountX]);
      const double actual = jets[std::size_t(point) * kJetLength + 1 + filter];
      // Jets keep magnitudes only, so the phase of the reference is dropped before comparing. The
      // error is relative because responses differ in size between filters.
      worst = std::max(worst, std::fabs(actual - std::abs(expected)) / std::abs(expected));
    }
    EXPECT_LT(worst, 1e-9);
  }
}

TEST(GaborJets, TheNormIsTheLengthOfTheMagnitudes) {
  std::mt19937 rng(1);
  const GridPtr grid = MakeGrid(4, 15, 15);
  const ImagePtr image = FaceImage(RandomPixels(rng, kNormalisedSide * kNormalisedSide));
  const std::vector<double> jets = JetsOf(*grid, image.get());
  for (int point = 0; point < 81; ++point) {
    double squares = 0;
    for (int filter = 1; filter < kJetLength; ++filter) {
      squares += jets[point * kJetLength + filter] * jets[point * kJetLength + filter];
    }
    // The comparison is exact, so the squares have to be summed as they are here: another order of
    // addition could round differently.
    EXPECT_EQ(jets[point * kJetLength], std::sqrt(squares)) << point;
  }
}

// The mean correction cancels a constant image up to rounding.
TEST(GaborJets, AConstantImageHasZeroJets) {
  const GridPtr grid = MakeGrid(14, 5, 5);
  const ImagePtr image = FaceImage(std::vector<uint8_t>(kNormalisedSide * kNormalisedSide, 200));
  // With every pixel 200 the correlation is 200 * kernelSum, and the correction subtracts 200 *
  // cells * kernelSum / cells, the same number. Norms and magnitudes are not negative, so an upper
  // bound is enough.
  for (const double value : JetsOf(*grid, image.get())) ASSERT_LT(value, 1e-11);
}

// The same point in two grids gets the same jet, bit for bit: the fine
// grid's points 2 + 3i are the coarse grid's.
TEST(GaborJets, SharedPointsOfTheTwoGridsGetTheSameJets) {
  std::mt19937 rng(29);
  const GridPtr coarse = MakeGrid(4, 15, 15);
  const GridPtr fine = MakeGrid(14, 5, 5);
  const ImagePtr image = FaceImage(RandomPixels(rng, kNormalisedSide * kNormalisedSide));
  const std::vector<double> coarseJets = JetsOf(*coarse, image.get());
  const std::vector<double> fineJets = JetsOf(*fine, image.get());
  for (int yi = 0; yi < 9; ++yi) {
    for (int xi = 0; xi < 9; ++xi) {
      const auto coarseJet = coarseJets.begin() + (yi * 9 + xi) * kJetLength;
      // Coarse point (0, 0) is fine point 2 * 29 + 2 = 60; both lie at pixel (15, 15). Equality of
      // bits requires that a jet depends on the pixel position alone, not on the other points of
      // the grid.
      const auto fineJet = fineJets.begin() + ((2 + 3 * yi) * 29 + 2 + 3 * xi) * kJetLength;
      ASSERT_TRUE(std::equal(coarseJet, coarseJet + kJetLength, fineJet)) << xi << ", " << yi;
    }
  }
}

TEST(GaborJets, RefusesBadArgumentsAndImagesOfAnotherSize) {
  const GridPtr grid = MakeGrid(4, 15, 15);
  const ImagePtr face = FaceImage(std::vector<uint8_t>(kNormalisedSide * kNormalisedSide));
  // The width and height are right and only the stride differs, so this case fails on the stride
  // check alone.
  const ImagePtr padded =
      MakeGrayImage(kNormalisedSide, kNormalisedSide,
                    std::vector<uint8_t>(kNormalisedSide * kNormalisedSide), 152);
  const ImagePtr narrower =
      MakeGrayImage(150, kNormalisedSide, std::vector<uint8_t>(150 * kNormalisedSide), 150);
  const ImagePtr taller = MakeGrayImage(
      kNormalisedSide, 152, std::vector<uint8_t>(kNormalisedSide * 152), kNormalisedSide);
  std::vector<double> jets(81 * kJetLength, -1.0);

  struct Case {
    const char* name;
    const NleGaborGrid* grid;
    HNImage image;
    double* jets;
    NResult code;
    const char16_t* message;
    const char16_t* param;
  };
  // Each row has a single bad argument, so the expected code, message and parameter name can come
  // from that argument only.
  const Case cases[] = {
      {"null image", grid.get(), nullptr, jets.data(), N_E_ARGUMENT_NULL, u"pImage is NULL",
       u"pImage"},
      {"null jets", grid.get(), face.get(), nullptr, N_E_ARGUMENT_NULL, u"pResponses is NULL",
       u"pResponses"},
      {"null grid", nullptr, face.get(), jets.data(), N_E_ARGUMENT_NULL, u"pGrid is NULL",
       u"pGrid"},
      {"stride 152", grid.get(), padded.get(), jets.data(), N_E_ARGUMENT, u"pImage is invalid",
       u"pImage"},
      {"150 wide", grid.get(), narrower.get(), jets.data(), N_E_ARGUMENT, u"pImage is invalid",
       u"pImage"},
      {"152 high", grid.get(), taller.get(), jets.data(), N_E_ARGUMENT, u"pImage is invalid",
       u"pImage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NleComputeJets(c.grid, c.image, c.jets), c.code);
    EXPECT_LAST_ERROR(c.code, c.message, c.param);
  }
  // All the refusals must come before the first write to the output.
  EXPECT_EQ(jets, std::vector<double>(81 * kJetLength, -1.0));
}

TEST(GaborGrid, ANegativeHalfCountGivesAGridWithoutPoints) {
  const GridPtr grid = MakeGrid(-1, 5, 5);
  EXPECT_EQ(grid->PointCountX * grid->PointCountY, 0);
  const ImagePtr face = FaceImage(std::vector<uint8_t>(kNormalisedSide * kNormalisedSide));
  // One double is enough as a buffer, because a grid without points must write nothing and still
  // succeed.
  double untouched = -1;
  EXPECT_EQ(NleComputeJets(grid.get(), face.get(), &untouched), N_OK);
  EXPECT_EQ(untouched, -1);
}

TEST(GaborGrid, CreationReplacesTheOldGridAndRefusesWhatCannotBeBuilt) {
  NleExtractParams params = facetest::DefaultExtractParams();
  NleGaborGrid* grid = nullptr;
  ASSERT_EQ(NleGaborGridCreate(4, 15, 15, &params, &grid), N_OK);
  // The old grid is freed (the leak checker sees it otherwise).
  ASSERT_EQ(NleGaborGridCreate(1, 10, 10, &params, &grid), N_OK);
  EXPECT_EQ(grid->PointCountX, 3);

  params.FilterScaleCount = 0;
  // The slot still holds the grid of the previous call. A failed creation must leave null there
  // and not the old pointer.
  EXPECT_EQ(NleGaborGridCreate(4, 15, 15, &params, &grid), N_E_FAILED);
  EXPECT_LAST_ERROR(N_E_FAILED, u"Operation failed", u"");
  EXPECT_EQ(grid, nullptr);
  params = facetest::DefaultExtractParams();
  params.FilterOrientationCount = 65;
  EXPECT_EQ(NleGaborGridCreate(4, 15, 15, &params, &grid), N_E_FAILED);

  // Points past the image: 75 + 5 x 15 = 150 is the last column.
  params = facetest::DefaultExtractParams();
  // The x points just fit, but y would reach 75 + 5 * 16 = 155. Both axes and both signs of the
  // step are tried.
  EXPECT_EQ(NleGaborGridCreate(5, 15, 16, &params, &grid), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"The grid points do not lie inside the normalized image", u"");
  EXPECT_EQ(grid, nullptr);
  EXPECT_EQ(NleGaborGridCreate(5, -16, 15, &params, &grid), N_E_ARGUMENT);
  // With steps of 0 all the points would lie on the centre, yet the count 2a + 1 does not fit in
  // 32 bits, so the half-count itself has to be refused.
  EXPECT_EQ(NleGaborGridCreate(0x7FFFFFFF, 0, 0, &params, &grid), N_E_ARGUMENT);
  // A negative step is valid and reverses the order: the first row is 75 + 5 * 15 = 150.
  ASSERT_EQ(NleGaborGridCreate(5, 15, -15, &params, &grid), N_OK);
  EXPECT_EQ(grid->GridY[0], 150);
  NleGaborGridFree(grid);

  EXPECT_EQ(NleGaborGridCreate(4, 15, 15, nullptr, &grid), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pParams is NULL", u"pParams");
  EXPECT_EQ(NleGaborGridCreate(4, 15, 15, &params, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"ppGrid is NULL", u"ppGrid");
}

// A failure while the filters are built leaves no grid (-1); a later one
// leaves the grid without points, once the grid itself exists.
TEST(GaborGrid, AFailedAllocationLeavesNoGridOrOneWithoutPoints) {
  const NleExtractParams params = facetest::DefaultExtractParams();
  // Fails the first allocation, then the second, and so on, until k exceeds the number that
  // creation makes and the call succeeds. This reaches each failure point without knowing their
  // count.
  for (NInt k = 1;; ++k) {
    SCOPED_TRACE(k);
    NleGaborGrid* grid = nullptr;
    testsupport::FailCoreAllocationAt(k);
    const NResult result = NleGaborGridCreate(4, 15, 15, &params, &grid);
    testsupport::StopFailingCoreAllocations();
    if (result == N_OK) {
      EXPECT_EQ(grid->PointCountX, 9);
      NleGaborGridFree(grid);
      break;
    }
    if (result == N_E_FAILED) {
      EXPECT_EQ(grid, nullptr);
    } else {
      ASSERT_EQ(result, N_E_OUT_OF_MEMORY);
      // On this error the caller may still receive a grid and has to free it.
      if (grid != nullptr) {
        EXPECT_EQ(grid->PointCountX * grid->PointCountY, 0);
        NleGaborGridFree(grid);
      }
    }
  }
}

TEST(GaborJets, AFailedAllocationLeavesNothingBehind) {
  const GridPtr grid = MakeGrid(4, 15, 15);
  const ImagePtr face = FaceImage(std::vector<uint8_t>(kNormalisedSide * kNormalisedSide, 3));
  std::vector<double> jets(81 * kJetLength);
  // Grid, image and output buffer are made outside the callable, which holds nothing but the
  // NleComputeJets call.
  testsupport::EveryAllocationFails([&] { return NleComputeJets(grid.get(), face.get(), jets.data()); },
                                    [] {});
}

}  // namespace
