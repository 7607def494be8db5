#include "face/detect/cascade/IntegralImage.h"

#include <algorithm>
#include <cstdint>

#include "rasterlib/ImageLayout.h"
#include "nbase/NCheck.h"
#include "NMemory.h"
#include "face/detect/cascade/IntegralRows.h"

namespace {

// Fills every entry of a block of `rows` rows: the top border (rows 0 to
// by) and the left border (columns 0 to bx) are 0; row by + 1 + y holds the
// entry above plus the running sum of image row y, the entries right of the
// image repeating the row's last image column; the rows below the image
// repeat its last row. Images are at least one pixel wide and high.
void FillIntegral(const NImage& image, NULong bx, NULong by, NULong stride, NULong rows,
                  NleIntegralEntry* integral) {
  const NULong width = image.width;
  const NULong bottom = by + 1 + image.height;
  std::fill_n(integral, (by + 1) * stride, NleIntegralEntry{0});
  for (NULong r = by + 1; r < rows; ++r) {
    NleIntegralEntry* row = integral + r * stride;
    std::fill_n(row, bx + 1, NleIntegralEntry{0});
    row += bx + 1;
    if (r < bottom) {
      nle::IntegralRow(nraster::RowOf(image, 0, static_cast<NUInt>(r - by - 1)), row - stride, row,
                       width);
      std::fill(row + width, row + (stride - bx - 1), row[width - 1]);
    } else {
      std::copy_n(row - stride, stride - bx - 1, row);
    }
  }
}

}  // namespace

bool NleIntegralGeometry(NULong width, NULong height, NULong bx, NULong by, NUInt* pStride,
                         NUInt* pRows) {
  // The sums stay below 2^34, and the product is formed only of factors of at
  // most 2^31: nothing wraps.
  const NULong stride = width + 2 * bx + 1;
  const NULong rows = height + 2 * by + 1;
  if (stride > kNleMaxIntegralEntries || rows > kNleMaxIntegralEntries ||
      stride * rows > kNleMaxIntegralEntries) {
    return false;
  }
  *pStride = static_cast<NUInt>(stride);
  *pRows = static_cast<NUInt>(rows);
  return true;
}

NResult NleComputeIntegralImage(HNImage pImage, NUInt bx, NUInt by, NleIntegralEntry** ppIntegral) {
  if (ppIntegral != nullptr) *ppIntegral = nullptr;
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(ppIntegral);
  const NImage& image = nraster::ImageOf(pImage);
  // The rows are read as one byte per pixel; any other width would read past
  // the rows of narrower pixels.
  if (nraster::FieldsOf(image).BitsPerPixel() != 8) {
    return nbase::Fail(N_E_ARGUMENT, u"pImage is not an image of 8 bits per pixel", u"pImage");
  }
  NUInt stride = 0;
  NUInt rows = 0;
  if (!NleIntegralGeometry(image.width, image.height, bx, by, &stride, &rows)) {
    return nbase::Fail(N_E_ARGUMENT, u"pImage is too large for an integral image", u"pImage");
  }
  // Blocks are 32-bit sized. Every entry is written below, so the block is
  // not cleared first.
  const NULong size = NULong{stride} * rows * sizeof(NleIntegralEntry);
  if (size > UINT32_MAX) return nbase::Fail(N_E_OUT_OF_MEMORY);
  void* block = nullptr;
  N_CHECK(NAlloc(static_cast<NSizeType>(size), &block));
  auto* integral = static_cast<NleIntegralEntry*>(block);
  FillIntegral(image, bx, by, stride, rows, integral);
  *ppIntegral = integral;
  return N_OK;
}

void NleFreeIntegralImage(NleIntegralEntry* integral) { NFree(integral); }
