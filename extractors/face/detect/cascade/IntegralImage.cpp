#include "face/detect/cascade/IntegralImage.h"

#include <algorithm>
#include <cstdint>

#include "ImageLayout.h"
#include "NCheck.h"
#include "NMemory.h"

namespace {

// Row by + 1 + y holds the entry above plus the running sum of image row y;
// the entries right of the image repeat the row's last image column. Images
// are at least one pixel wide and high.
void SumImageRows(const NImage& image, NULong bx, NULong by, NULong stride,
                  NleIntegralEntry* integral) {
  const NULong width = image.width;
  for (NUInt y = 0; y < image.height; ++y) {
    const NByte* pixels = nraster::RowOf(image, 0, y);
    NleIntegralEntry* row = integral + (by + 1 + y) * stride + bx + 1;
    const NleIntegralEntry* above = row - stride;
    NleIntegralEntry rowSum = 0;
    for (NULong x = 0; x < width; ++x) {
      rowSum += pixels[x];
      row[x] = above[x] + rowSum;
    }
    std::fill(row + width, row + (stride - bx - 1), row[width - 1]);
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
  // Blocks are 32-bit sized.
  const NULong size = NULong{stride} * rows * sizeof(NleIntegralEntry);
  if (size > UINT32_MAX) return nbase::Fail(N_E_OUT_OF_MEMORY);
  void* block = nullptr;
  N_CHECK(NCAlloc(static_cast<NSizeType>(size), &block));
  auto* integral = static_cast<NleIntegralEntry*>(block);

  SumImageRows(image, bx, by, stride, integral);
  // The rows below the image repeat its last row.
  const NleIntegralEntry* lastRow = integral + (NULong{by} + image.height) * stride + bx + 1;
  for (NULong r = NULong{by} + image.height + 1; r < rows; ++r) {
    std::copy_n(lastRow, stride - bx - 1, integral + r * stride + bx + 1);
  }
  *ppIntegral = integral;
  return N_OK;
}

void NleFreeIntegralImage(NleIntegralEntry* integral) { NFree(integral); }
