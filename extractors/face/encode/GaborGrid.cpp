// Building a filter grid: the kernels, the point lists and the kernel means
// over every point's clipped window.
#include "face/encode/GaborGrid.h"

#include <algorithm>
#include <numbers>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "common/ScratchBlock.h"

namespace {

// With at most 64 orientations this caps the bank at 1024 filters, so the int products of the two
// counts cannot overflow. The coarsest scale allowed, 15, has a half-size of 108 and kernels 217
// wide.
constexpr NInt kMaxScaleCount = 16;
constexpr NInt kMaxOrientationCount = 64;
// Points per side at most 2 x 4096 + 1, which keeps every count in 32 bits.
constexpr NInt kMaxHalfCount = 4096;

// A zero-filled array that the grid owns from then on.
template <typename T>
NResult AllocateZeroed(NULong count, T** pArray) {
  nfeatures::Scratch<T> array;
  N_CHECK(nfeatures::AllocateScratch(count, array, true));
  *pArray = array.release();
  return N_OK;
}

// Takes a partly built bank too: slots the build did not fill are still null from the zeroed
// allocation and are passed on like the others. count must be the full scales times orientations.
void FreeKernels(NleGaborKernel** kernels, NInt count) {
  if (kernels == nullptr) return;
  for (NInt i = 0; i < count; ++i) NleGaborKernelFree(kernels[i]);
  NFree(kernels);
}

// The filter bank, scale-major; NULL when any filter cannot be built.
NleGaborKernel** CreateKernels(NInt scaleCount, NInt orientationCount) {
  const NInt count = scaleCount * orientationCount;
  NleGaborKernel** kernels = nullptr;
  if (NFailed(AllocateZeroed(NULong{static_cast<NUInt>(count)}, &kernels))) return nullptr;
  for (NInt s = 0; s < scaleCount; ++s) {
    for (NInt o = 0; o < orientationCount; ++o) {
      // The angles cover half a turn, since the opposite direction merely conjugates a filter and
      // leaves the response magnitude unchanged. With 16 orientations the step is 11.25 degrees,
      // so o = 4 gives 45.
      const double orientation = o * std::numbers::pi / orientationCount;
      if (NFailed(NleGaborKernelCreate(NleGaborWaveNumber(s), orientation,
                                       &kernels[s * orientationCount + o]))) {
        FreeKernels(kernels, count);
        return nullptr;
      }
    }
  }
  return kernels;
}

// Whether the 2a + 1 positions centre - a step .. centre + a step lie in
// 0 .. extent - 1; computed in 64 bits, so any a and step can be asked.
bool PositionsInside(NInt a, NInt step, NInt extent) {
  const NLong reach = NLong{a} * (step < 0 ? -NLong{step} : NLong{step});
  // The limit on a matters for step 0, where reach is 0 however large a is. For a = 4 and step 15,
  // reach is 60 and the positions run 15 .. 135, so extent must be at least 136.
  return a <= kMaxHalfCount && kNleGridCentre - reach >= 0 && kNleGridCentre + reach < extent;
}

// Needs a and step already accepted by PositionsInside, which keeps the count and the products
// within int. A negative step gives the positions in descending order.
NResult CreatePositions(NInt a, NInt step, NInt** pPositions) {
  const NInt count = 2 * a + 1;
  NInt* positions = nullptr;
  N_CHECK(AllocateZeroed(NULong{static_cast<NUInt>(count)}, &positions));
  for (NInt i = 0; i < count; ++i) positions[i] = kNleGridCentre + (i - a) * step;
  *pPositions = positions;
  return N_OK;
}

// Summed-area table of a size x size matrix: entry (r, c) of the
// (size + 1)-square table sums the cells above row r and left of column c.
void SumArea(const double* matrix, NInt size, double* table) {
  const NInt columns = size + 1;
  // The zero top row and left column let WindowMean subtract at top 0 or left 0 without a special
  // case.
  std::fill(table, table + columns, 0.0);
  for (NInt r = 0; r < size; ++r) {
    double rowSum = 0.0;
    table[(r + 1) * columns] = 0.0;
    for (NInt c = 0; c < size; ++c) {
      rowSum += matrix[r * size + c];
      // The entry above covers the earlier rows and rowSum the current one. For the matrix 1 2 / 3
      // 4 the last entry is 3 + 7 = 10.
      table[(r + 1) * columns + c + 1] = table[r * columns + c + 1] + rowSum;
    }
  }
}

// The mean over kernel rows top..bottom and columns left..right (inclusive).
double WindowMean(const double* table, NInt size, NInt top, NInt bottom, NInt left, NInt right) {
  const NInt columns = size + 1;
  // The bounds are inclusive, hence the + 1 on bottom and right. The strips above and to the left
  // both contain the top-left corner, so it is added back once.
  const double sum = table[(bottom + 1) * columns + right + 1] - table[top * columns + right + 1] -
                     table[(bottom + 1) * columns + left] + table[top * columns + left];
  return sum / ((bottom - top + 1) * (right - left + 1));
}

// The point lists and the kernel means of a grid whose kernels are built.
NResult BindPoints(NleGaborGrid& grid, NInt a, NInt sx, NInt sy) {
  // Leaves the arrays and point counts as they were, so the new grid must start out zeroed.
  if (a < 0) return N_OK;
  N_CHECK(CreatePositions(a, sx, &grid.GridX));
  N_CHECK(CreatePositions(a, sy, &grid.GridY));
  const NInt countX = 2 * a + 1, countY = 2 * a + 1;
  const NULong points = NULong{static_cast<NUInt>(countX)} * static_cast<NUInt>(countY);
  const NInt filters = grid.ScaleCount * grid.OrientationCount;
  // Needs 64 bits: 8193 x 8193 points times 1024 filters is about 6.9e10.
  const NULong means = points * static_cast<NUInt>(filters);
  N_CHECK(AllocateZeroed(means, &grid.KernelMeanReal));
  N_CHECK(AllocateZeroed(means, &grid.KernelMeanImaginary));

  // The half-size does not shrink as the scale index grows, so the last filter is as wide as any
  // and its tables fit every other. Smaller kernels use the front of the same storage, with their
  // own row length.
  const NInt largest = grid.Kernels[filters - 1]->Width;
  nfeatures::Scratch<double> tables;
  N_CHECK(nfeatures::AllocateScratch(2 * NULong{static_cast<NUInt>(largest + 1)} * (largest + 1), tables));
  double* realTable = tables.get();
  double* imaginaryTable = realTable + (largest + 1) * (largest + 1);
  for (NInt filter = 0; filter < filters; ++filter) {
    const NleGaborKernel& kernel = *grid.Kernels[filter];
    const NInt size = kernel.Width, half = size / 2;
    SumArea(kernel.Real, size, realTable);
    SumArea(kernel.Imaginary, size, imaginaryTable);
    for (NInt yi = 0; yi < countY; ++yi) {
      const NInt py = grid.GridY[yi];
      // Kernel row half lies on the point, so clipping keeps at most py rows above it. With half =
      // 8, py = 3 and a height of 150, rows 5 .. 16 remain. The point is inside the image, so the
      // window keeps at least its centre cell and the mean never divides by 0.
      const NInt top = half - std::min(py, half);
      const NInt bottom = half + std::min(half, grid.ImageHeight - 1 - py);
      for (NInt xi = 0; xi < countX; ++xi) {
        const NInt px = grid.GridX[xi];
        const NInt left = half - std::min(px, half);
        const NInt right = half + std::min(half, grid.ImageWidth - 1 - px);
        // NleComputeJets reads the means with this same filter-first layout; change both together.
        const NULong index = NULong{static_cast<NUInt>(filter)} * points + yi * countX + xi;
        grid.KernelMeanReal[index] = WindowMean(realTable, size, top, bottom, left, right);
        grid.KernelMeanImaginary[index] = WindowMean(imaginaryTable, size, top, bottom, left, right);
      }
    }
  }
  // Set last, so the counts are nonzero only once every array is filled.
  grid.PointCountX = countX;
  grid.PointCountY = countY;
  return N_OK;
}

// Clearing the pointers matters because a grid whose binding failed stays with the caller, and
// NleGaborGridFree releases its points again.
void ReleasePoints(NleGaborGrid& grid) {
  NFree(grid.GridX);
  NFree(grid.GridY);
  NFree(grid.KernelMeanReal);
  NFree(grid.KernelMeanImaginary);
  grid.GridX = grid.GridY = nullptr;
  grid.KernelMeanReal = grid.KernelMeanImaginary = nullptr;
  grid.PointCountX = grid.PointCountY = 0;
}

}  // namespace

NResult NleGaborGridCreate(NInt a, NInt sx, NInt sy, const NleExtractParams* pParams,
                           NleGaborGrid** ppGrid) {
  N_CHECK_NOT_NULL(ppGrid);
  N_CHECK_NOT_NULL(pParams);
  // *ppGrid must be null or a live grid on entry; an uninitialised pointer would be freed here.
  NleGaborGridFree(*ppGrid);
  *ppGrid = nullptr;
  const NInt scaleCount = pParams->FilterScaleCount;
  const NInt orientationCount = pParams->FilterOrientationCount;
  if (scaleCount < 1 || scaleCount > kMaxScaleCount || orientationCount < 1 ||
      orientationCount > kMaxOrientationCount) {
    return nbase::Fail(N_E_FAILED);
  }
  const NInt width = pParams->NormalizedWidth, height = pParams->NormalizedHeight;
  if (a >= 0 && (!PositionsInside(a, sx, width) || !PositionsInside(a, sy, height))) {
    return nbase::Fail(N_E_ARGUMENT, u"The grid points do not lie inside the normalized image");
  }
  NleGaborKernel** kernels = CreateKernels(scaleCount, orientationCount);
  if (kernels == nullptr) return nbase::Fail(N_E_FAILED);
  void* block = nullptr;
  const NResult allocated = NCAlloc(sizeof(NleGaborGrid), &block);
  if (NFailed(allocated)) {
    // No grid owns the kernels yet, so they must be freed by hand.
    FreeKernels(kernels, scaleCount * orientationCount);
    return allocated;
  }
  auto* grid = static_cast<NleGaborGrid*>(block);
  grid->Kernels = kernels;
  grid->ScaleCount = scaleCount;
  grid->OrientationCount = orientationCount;
  grid->ImageWidth = width;
  grid->ImageHeight = height;
  *ppGrid = grid;
  // The caller already holds the grid here, so after a failure it keeps the kernels and must still
  // free it.
  const NResult bound = BindPoints(*grid, a, sx, sy);
  if (NFailed(bound)) ReleasePoints(*grid);
  return bound;
}

void NleGaborGridFree(NleGaborGrid* pGrid) {
  if (pGrid == nullptr) return;
  ReleasePoints(*pGrid);
  // The counts must still be those the bank was built with, as they give the array's length.
  FreeKernels(pGrid->Kernels, pGrid->ScaleCount * pGrid->OrientationCount);
  NFree(pGrid);
}
