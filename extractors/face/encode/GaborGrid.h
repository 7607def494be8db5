// The filter grid of the face coder: a bank of Gabor filters of ScaleCount
// scales and OrientationCount orientations bound to a set of points over an
// image of one size, and the jets taken at those points: for every point,
// the magnitudes of the responses of all filters, preceded by their norm.
#pragma once

#include "NDefs.h"
#include "NImage.h"
#include "face/encode/GaborKernel.h"
#include "face/settings/NleExtractParams.h"

// Grids are centred on this point of the normalised face.
inline constexpr NInt kNleGridCentre = 75;

struct NleGaborGrid {
  // ScaleCount x OrientationCount filters, scale-major.
  NleGaborKernel** Kernels;
  NInt ScaleCount;
  NInt OrientationCount;
  NInt PointCountX;
  NInt PointCountY;
  // Pixel positions; points run row by row (GridY outer, GridX inner).
  NInt* GridX;
  NInt* GridY;
  // The only image size the grid accepts.
  NInt ImageWidth;
  NInt ImageHeight;
  // [filter][point]: the mean of the filter's real and imaginary parts over
  // the part of its window that lies inside the image when the window is
  // centred on the point.
  double* KernelMeanReal;
  double* KernelMeanImaginary;
};

// Doubles in the jet of one point.
inline NInt NleGaborJetLength(const NleGaborGrid& grid) {
  return 1 + grid.ScaleCount * grid.OrientationCount;
}

// Replaces *ppGrid (freed first) with a grid of (2a + 1) x (2a + 1) points
// sx and sy pixels apart around (75, 75), with the filters that pParams
// names (FilterScaleCount, FilterOrientationCount) and bound to
// NormalizedWidth x NormalizedHeight. A negative a gives no points.
// -1 "Operation failed" when the filters cannot be built (at most 16 scales
// and 64 orientations); -10 when points would lie outside the image or there
// would be more than 8193 per side. When a step after the filters fails,
// *ppGrid holds the grid without points.
NResult NleGaborGridCreate(NInt a, NInt sx, NInt sy, const NleExtractParams* pParams,
                           NleGaborGrid** ppGrid);

// Frees the grid and everything it holds; nothing for NULL.
void NleGaborGridFree(NleGaborGrid* pGrid);

// Fills pResponses with PointCount x NleGaborJetLength doubles: the jets of
// pImage (8 bits per pixel, exactly the grid's image size, rows without
// padding; else -10 "pImage is invalid"), point after point. A response is
// the correlation of the image with the filter over the part of its window
// inside the image, less the filter's mean there times the image's sum there.
NResult NleComputeJets(const NleGaborGrid* pGrid, HNImage pImage, double* pResponses);
