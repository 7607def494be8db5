#include "image/RectangleConversion.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "nbase/NCheck.h"
#include "image/ScopedBlock.h"
#include "pixels/PackedBits.h"
#include "pixels/PixelConversion.h"

namespace nraster {
namespace {

// The stretch of one side's rows that the engine reads or writes. A row of
// pixels narrower than a byte starts at the first pixel of the byte that
// holds the rectangle's left pixel, `lead` pixels before it.
struct RowWindow {
  NUInt bitsPerPixel;
  NUInt planeCount;
  NULong alignedLeft;
  NULong lead;

  static RowWindow Of(NPixelFormat pixelFormat, NUInt left) {
    const PixelFormatFields fields = PixelFormatFields::Of(pixelFormat);
    const NUInt bits = fields.BitsPerPixel();
    const NULong alignedLeft = bits < 8 ? (NULong{left} * bits & ~NULong{7}) / bits : left;
    return {bits, fields.PlaneCount(), alignedLeft, left - alignedLeft};
  }

  NULong RowBytes(NULong pixels) const { return (pixels * bitsPerPixel + 7) / 8; }
  NULong FirstByte() const { return alignedLeft * bitsPerPixel / 8; }
};

template <typename Plane>
using RowPointer = std::conditional_t<std::is_const_v<Plane>, const NByte*, NByte*>;

template <typename Plane>
NResult CheckSide(const RectangleSide<Plane>& side) {
  if (!NPixelFormatIsValid(side.description.pixelFormat)) return nbase::Fail(N_E_ARGUMENT);
  if (side.planes == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  const NUInt planeCount = PixelFormatFields::Of(side.description.pixelFormat).PlaneCount();
  for (NUInt p = 0; p < planeCount; ++p) {
    if (side.planes[p] == nullptr) return nbase::Fail(N_E_ARGUMENT);
  }
  return N_OK;
}

// The first byte of the window in the rectangle's top row, for every plane.
template <typename Plane>
void FirstRows(const RectangleSide<Plane>& side, const RowWindow& window, RowPointer<Plane>* rows) {
  const NULong offset = NULong{side.top} * side.stride + window.FirstByte();
  for (NUInt p = 0; p < window.planeCount; ++p) {
    rows[p] = static_cast<RowPointer<Plane>>(side.planes[p]) + offset;
  }
}

// True when the bytes that height rows starting at any of the first rows
// cover meet each other.
bool RowsOverlap(const NByte* const* firstRowsA, NUInt planesA, NULong strideA, NULong rowBytesA,
                 const NByte* const* firstRowsB, NUInt planesB, NULong strideB, NULong rowBytesB,
                 NUInt height) {
  const auto span = [height](const NByte* first, NULong stride, NULong rowBytes) {
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(first);
    return std::pair{begin, begin + (height - 1) * stride + rowBytes};
  };
  for (NUInt a = 0; a < planesA; ++a) {
    const auto [beginA, endA] = span(firstRowsA[a], strideA, rowBytesA);
    for (NUInt b = 0; b < planesB; ++b) {
      const auto [beginB, endB] = span(firstRowsB[b], strideB, rowBytesB);
      if (beginA < endB && beginB < endA) return true;
    }
  }
  return false;
}

// Copies the source rows into a block of their own, so that writing the
// destination cannot change rows not yet read.
NResult StageRows(const NByte** rows, NUInt planeCount, NULong rowBytes, NUInt height,
                  NULong* pStride, ScopedBlock& staging) {
  N_CHECK(staging.Allocate(CheckedProduct(NULong{planeCount} * height, rowBytes)));
  NByte* next = staging.get();
  for (NUInt p = 0; p < planeCount; ++p) {
    const NByte* planeCopy = next;
    for (NUInt y = 0; y < height; ++y, next += rowBytes) {
      std::memcpy(next, rows[p] + y * *pStride, rowBytes);
    }
    rows[p] = planeCopy;
  }
  *pStride = rowBytes;
  return N_OK;
}

// Copies count pixels of the given width from pixel srcFirst of one row to
// pixel dstFirst of another; every other bit of the destination stays.
void MergePixels(NByte* dst, NULong dstFirst, const NByte* src, NULong srcFirst, NULong count,
                 NUInt bits) {
  NULong done = 0;
  if (dstFirst * bits % 8 == 0 && srcFirst * bits % 8 == 0) {
    const NULong wholeBytes = count * bits / 8;
    std::memcpy(dst + dstFirst * bits / 8, src + srcFirst * bits / 8, wholeBytes);
    done = wholeBytes * 8 / bits;
  }
  // Only pixels narrower than a byte are left over.
  for (; done < count; ++done) {
    WritePackedBits(dst, dstFirst + done, bits, ReadPackedBits(src, srcFirst + done, bits));
  }
}

struct ConversionDeleter {
  void operator()(NPixelConversion* conversion) const { NPixelConversionFree(conversion); }
};

}  // namespace

NResult ConvertRectangle(const DestinationRectangle& destination, const SourceRectangle& source,
                         NUInt width, NUInt height, NBool matchPalette) {
  N_CHECK(CheckSide(destination));
  N_CHECK(CheckSide(source));
  if (width == 0 || height == 0) return N_OK;
  const RowWindow src = RowWindow::Of(source.description.pixelFormat, source.left);
  const RowWindow dst = RowWindow::Of(destination.description.pixelFormat, destination.left);
  // Each run converts the rectangle's pixels and the source's lead before them.
  const NULong count = width + src.lead;
  if (!FitsInBlock(count)) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);

  const NByte* srcRows[N_IMAGE_MAX_PLANE_COUNT] = {};
  NByte* dstRows[N_IMAGE_MAX_PLANE_COUNT] = {};
  FirstRows(source, src, srcRows);
  FirstRows(destination, dst, dstRows);
  NULong srcStride = source.stride;
  ScopedBlock staging;
  if (RowsOverlap(srcRows, src.planeCount, srcStride, src.RowBytes(count), dstRows, dst.planeCount,
                  destination.stride, dst.RowBytes(width + dst.lead), height)) {
    N_CHECK(StageRows(srcRows, src.planeCount, src.RowBytes(count), height, &srcStride, staging));
  }

  // The engine writes whole bytes; a rectangle that starts or ends inside a
  // byte is converted into a row of its own and merged bit by bit.
  const bool direct = src.lead == 0 && dst.lead == 0 && NULong{width} * dst.bitsPerPixel % 8 == 0;
  ScopedBlock rowBuffer;
  NByte* bufferRows[N_IMAGE_MAX_PLANE_COUNT] = {};
  if (!direct) {
    const NULong rowBytes = dst.RowBytes(count);
    N_CHECK(rowBuffer.Allocate(dst.planeCount * rowBytes));
    for (NUInt p = 0; p < dst.planeCount; ++p) bufferRows[p] = rowBuffer.get() + p * rowBytes;
  }
  void* engineDstRows[N_IMAGE_MAX_PLANE_COUNT] = {};
  const void* engineSrcRows[N_IMAGE_MAX_PLANE_COUNT] = {};
  for (NUInt p = 0; p < dst.planeCount; ++p) engineDstRows[p] = direct ? dstRows[p] : bufferRows[p];
  for (NUInt p = 0; p < src.planeCount; ++p) engineSrcRows[p] = srcRows[p];

  const PixelDescription& dstValues = destination.description;
  const PixelDescription& srcValues = source.description;
  NPixelConversion* conversion = nullptr;
  N_CHECK(NPixelConversionCreate(
      dstValues.pixelFormat, dstValues.minValue, dstValues.maxValue, dstValues.palette,
      dstValues.paletteLength, engineDstRows, direct ? static_cast<NLong>(destination.stride) : 0,
      srcValues.pixelFormat, srcValues.minValue, srcValues.maxValue, srcValues.palette,
      srcValues.paletteLength, engineSrcRows, static_cast<NLong>(srcStride),
      static_cast<NUInt>(count), matchPalette, &conversion));
  const std::unique_ptr<NPixelConversion, ConversionDeleter> owner(conversion);
  for (NUInt y = 0; y < height; ++y) {
    N_CHECK(NPixelConversionRun(conversion));
    if (direct) continue;
    for (NUInt p = 0; p < dst.planeCount; ++p) {
      MergePixels(dstRows[p], dst.lead, bufferRows[p], src.lead, width, dst.bitsPerPixel);
      dstRows[p] += destination.stride;
    }
  }
  return N_OK;
}

}  // namespace nraster
