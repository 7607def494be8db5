// The jets of an image at the grid points. Responses are taken at the
// points only, never as filtered images, and separably: a kernel is a column
// factor times a row factor, so the correlation over a window is a sum
// across its rows of the row factor times the row's correlation with the
// column factor. The row correlations of one grid column serve every point
// of that column, and both sums fold each pair of opposite offsets into
// their even and odd parts, as the cosine factors are even and the sine
// factors odd. The mean correction uses the grid's kernel means and one
// integral image per call.
#include <algorithm>
#include <cmath>

#include "nbase/NCheck.h"
#include "common/GrayRaster.h"
#include "common/ScratchBlock.h"
#include "face/detect/cascade/IntegralOwner.h"
#include "face/encode/GaborGrid.h"
#include "face/encode/WeightedColumnSums.h"

namespace {

// Working storage of one call, sized once from the grid and the image.
struct JetScratch {
  // The folded image columns around one grid column: even part of offset x
  // at even + x * height, odd part at odd + x * height.
  double* even;
  double* odd;
  // The row correlations P (with the cosine) and Q (with the sine) of every
  // image row, with zero rows beyond the image on both sides.
  double* rowCos;
  double* rowSin;
  // The image sum over each point's window in the current grid column.
  double* windowSums;
};

// The image rows r at columns px + x and px - x, x = 0..half, as
// even[x] = I(px + x) + I(px - x) (even[0] = I(px)) and
// odd[x] = I(px + x) - I(px - x); pixels outside the image count 0.
void FoldColumns(const nfeatures::GrayRaster& image, NInt px, NInt half, const JetScratch& scratch) {
  const NUInt height = image.height;
  for (NUInt r = 0; r < height; ++r) scratch.even[r] = image.Row(r)[px];
  for (NInt x = 1; x <= half; ++x) {
    double* even = scratch.even + NULong{static_cast<NUInt>(x)} * height;
    double* odd = scratch.odd + NULong{static_cast<NUInt>(x)} * height;
    const bool hasRight = px + x < static_cast<NInt>(image.width);
    const bool hasLeft = px - x >= 0;
    for (NUInt r = 0; r < height; ++r) {
      const NByte* row = image.Row(r);
      const double right = hasRight ? row[px + x] : 0.0;
      const double left = hasLeft ? row[px - x] : 0.0;
      even[r] = right + left;
      odd[r] = right - left;
    }
  }
}

// P(r) and Q(r) for every image row: the row's correlation with the
// kernel's column factors around the grid column (the sine factor is 0 at
// offset 0).
void CorrelateRows(const NleGaborKernel& kernel, NInt half, NUInt height,
                   const JetScratch& scratch) {
  nle::WeightedColumnSums({kernel.ColumnCos + half, 0, half, scratch.even, height}, scratch.rowCos);
  nle::WeightedColumnSums({kernel.ColumnSin + half, 1, half, scratch.odd, height}, scratch.rowSin);
}

struct Response {
  double real;
  double imaginary;
};

// The correlation over the window centred on row py: the row correlations
// weighted with the row factors, rows outside the image reading 0.
Response CorrelateAcrossRows(const NleGaborKernel& kernel, NInt half, NInt py,
                             const JetScratch& scratch) {
  const double* rowCos = kernel.RowCos + half;
  const double* rowSin = kernel.RowSin + half;
  const double* p = scratch.rowCos + py;
  const double* q = scratch.rowSin + py;
  Response response{rowCos[0] * p[0], rowCos[0] * q[0]};
  for (NInt y = 1; y <= half; ++y) {
    const double pEven = p[y] + p[-y], pOdd = p[y] - p[-y];
    const double qEven = q[y] + q[-y], qOdd = q[y] - q[-y];
    response.real += rowCos[y] * pEven - rowSin[y] * qOdd;
    response.imaginary += rowCos[y] * qEven + rowSin[y] * pOdd;
  }
  return response;
}

// The image sum over the window of half-size half centred on (px, py), cut
// at the image, from an integral image without borders.
NUInt WindowSum(const NleIntegralEntry* integral, const nfeatures::GrayRaster& image, NInt px, NInt py,
                NInt half) {
  const NLong stride = NLong{image.width} + 1;
  const NLong left = std::max(px - half, 0), right = std::min<NLong>(px + half, image.width - 1);
  const NLong top = std::max(py - half, 0), bottom = std::min<NLong>(py + half, image.height - 1);
  return integral[(bottom + 1) * stride + right + 1] - integral[top * stride + right + 1] -
         integral[(bottom + 1) * stride + left] + integral[top * stride + left];
}

// The magnitudes of every filter at every point of grid column xi.
void ComputeGridColumn(const NleGaborGrid& grid, const nfeatures::GrayRaster& image,
                       const NleIntegralEntry* integral, NInt xi, const JetScratch& scratch,
                       double* jets) {
  const NInt px = grid.GridX[xi];
  const NInt points = grid.PointCountX * grid.PointCountY;
  const NInt jetLength = NleGaborJetLength(grid);
  for (NInt s = 0; s < grid.ScaleCount; ++s) {
    const NInt half = grid.Kernels[s * grid.OrientationCount]->Width / 2;
    FoldColumns(image, px, half, scratch);
    for (NInt yi = 0; yi < grid.PointCountY; ++yi) {
      scratch.windowSums[yi] = WindowSum(integral, image, px, grid.GridY[yi], half);
    }
    for (NInt o = 0; o < grid.OrientationCount; ++o) {
      const NInt filter = s * grid.OrientationCount + o;
      const NleGaborKernel& kernel = *grid.Kernels[filter];
      CorrelateRows(kernel, half, image.height, scratch);
      for (NInt yi = 0; yi < grid.PointCountY; ++yi) {
        const NInt point = yi * grid.PointCountX + xi;
        const NLong mean = NLong{filter} * points + point;
        Response r = CorrelateAcrossRows(kernel, half, grid.GridY[yi], scratch);
        r.real -= scratch.windowSums[yi] * grid.KernelMeanReal[mean];
        r.imaginary -= scratch.windowSums[yi] * grid.KernelMeanImaginary[mean];
        jets[NLong{point} * jetLength + 1 + filter] =
            std::sqrt(r.real * r.real + r.imaginary * r.imaginary);
      }
    }
  }
}

}  // namespace

NResult NleComputeJets(const NleGaborGrid* pGrid, HNImage pImage, double* pResponses) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pResponses);
  N_CHECK_NOT_NULL(pGrid);
  const NleGaborGrid& grid = *pGrid;
  nfeatures::GrayRaster image{};
  // The grid's kernel means hold for one image size only.
  if (!nfeatures::GrayRasterOf(pImage, &image) || image.stride != image.width ||
      image.width != static_cast<NUInt>(grid.ImageWidth) ||
      image.height != static_cast<NUInt>(grid.ImageHeight)) {
    return nbase::Fail(N_E_ARGUMENT, u"pImage is invalid", u"pImage");
  }
  const NInt points = grid.PointCountX * grid.PointCountY;
  if (points == 0) return N_OK;

  NleIntegralEntry* integralBlock = nullptr;
  N_CHECK(NleComputeIntegralImage(pImage, 0, 0, &integralBlock));
  const nle::IntegralOwner integral(integralBlock);
  const NInt maxHalf = grid.Kernels[grid.ScaleCount * grid.OrientationCount - 1]->Width / 2;
  const NULong height = image.height;
  const NULong paddedHeight = height + 2 * NULong{static_cast<NUInt>(maxHalf)};
  nfeatures::Scratch<double> block;
  N_CHECK(nfeatures::AllocateScratch(
      2 * (NULong{static_cast<NUInt>(maxHalf)} + 1) * height + 2 * paddedHeight + grid.PointCountY,
      block, true));
  JetScratch scratch{};
  scratch.even = block.get();
  scratch.odd = scratch.even + (NULong{static_cast<NUInt>(maxHalf)} + 1) * height;
  scratch.rowCos = scratch.odd + (NULong{static_cast<NUInt>(maxHalf)} + 1) * height + maxHalf;
  scratch.rowSin = scratch.rowCos + paddedHeight;
  scratch.windowSums = scratch.rowSin + paddedHeight - maxHalf;

  for (NInt xi = 0; xi < grid.PointCountX; ++xi) {
    ComputeGridColumn(grid, image, integral.get(), xi, scratch, pResponses);
  }
  const NInt jetLength = NleGaborJetLength(grid);
  for (NInt point = 0; point < points; ++point) {
    double* jet = pResponses + NLong{point} * jetLength;
    double squares = 0.0;
    for (NInt filter = 1; filter < jetLength; ++filter) squares += jet[filter] * jet[filter];
    jet[0] = std::sqrt(squares);
  }
  return N_OK;
}
