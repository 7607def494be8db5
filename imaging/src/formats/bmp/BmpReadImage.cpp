// Reading a BMP file from a stream.
#include <algorithm>
#include <optional>

#include "nbase/NCheck.h"
#include "nbase/NObjectHelpers.h"
#include "formats/DecodeLimit.h"
#include "formats/ReaderFailures.h"
#include "formats/ScopedObject.h"
#include "formats/bmp/BmpCodec.h"
#include "formats/bmp/BmpHeader.h"
#include "image/ScopedBlock.h"
#include "image/SizeArithmetic.h"

namespace nraster::bmp {
namespace {

constexpr NUInt kMaxPaletteLength = 256;

// The palette as red, green, blue triples, the entry format of the indexed
// image formats the reader produces.
NResult ReadPalette(HNBinaryReader hReader, NLong start, const BmpHeader& header, NByte* rgb) {
  N_CHECK(NBinaryReaderSetPosition(hReader, start + static_cast<NLong>(header.paletteOffset)));
  NByte entry[4] = {};
  const size_t entrySize = header.threeBytePaletteEntries ? 3 : 4;
  for (NUInt i = 0; i < header.colorsUsed; ++i, rgb += 3) {
    N_CHECK(NBinaryReaderReadBytes(hReader, entry, entrySize));
    rgb[0] = entry[2];
    rgb[1] = entry[1];
    rgb[2] = entry[0];
  }
  return N_OK;
}

// Run-length codes store at most 255 pixels in one run of two bytes (RLE8,
// RLE4) or four bytes (RLE24). Deltas and line ends can skip more, but an
// image larger than its data could fill with runs is not a plausible file.
constexpr CodingDensity kRle8Or4Density = {255, 2};
constexpr CodingDensity kRle24Density = {255, 4};
constexpr CodingDensity kStoredBytes = {1, 1};

// The pixel data must be able to hold the image before an image of the
// claimed size is allocated: uncompressed rows need all their bytes (a
// stream too short for them fails with -15, as reading them would), and
// run-length data the bytes of its densest runs (-13). Methods without a
// decoder are refused here too, before the image is made.
NResult CheckDataCanHoldImage(const DecodeBudget& pixelData, const BmpHeader& header) {
  const PixelLayout& layout = header.layout;
  const NULong pixelCount = CheckedProduct(header.width, header.height);
  switch (layout.method) {
    case DecodeMethod::kRows:
    case DecodeMethod::kBitFields: {
      if (pixelCount == 0) return N_OK;
      const NULong lastRowBytes = (NULong{layout.bitsPerPixel} * header.width + 7) / 8;
      const NULong needed = CheckedProduct(layout.bytesPerRow, header.height - 1) + lastRowBytes;
      const std::optional<NULong>& available = pixelData.AvailableBytes();
      if (available && *available < needed) return nbase::Fail(N_E_END_OF_STREAM);
      return pixelData.CheckImage(pixelCount, needed, kStoredBytes);
    }
    case DecodeMethod::kRle8:
    case DecodeMethod::kRle4:
      return pixelData.CheckImage(pixelCount, pixelCount, kRle8Or4Density);
    case DecodeMethod::kRle24:
      return pixelData.CheckImage(pixelCount, pixelCount, kRle24Density);
    case DecodeMethod::kHuffman1D:
    case DecodeMethod::kEmbeddedJpeg:
    case DecodeMethod::kEmbeddedPng:
      break;
  }
  return nbase::Fail(N_E_NOT_IMPLEMENTED);
}

// An image of the file's size (at least 1 x 1) and resolutions whose pixels
// are zero. The allocator hands out zeroed blocks without writing them, so
// the RLE and empty images that stay mostly zero cost no more than they use.
NResult CreateZeroedImage(NPixelFormat pixelFormat, const BmpHeader& header, const NByte* palette,
                          HNImage* pHImage) {
  const NUInt width = std::max(header.width, 1u);
  const NUInt height = std::max(header.height, 1u);
  const NULong stride = PixelFormatFields::Of(pixelFormat).DefaultStride(width);
  const NULong size = CheckedProduct(stride, height);
  if (!FitsInBlock(size)) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  ScopedBlock pixels;
  N_CHECK(NCAlloc(static_cast<NSizeType>(size), pixels.Out()));
  void* const planes[] = {pixels.get()};
  N_CHECK(NImageCreateWrapperEx(pixelFormat, nullptr, nullptr,
                                header.colorsUsed != 0 ? palette : nullptr, header.colorsUsed,
                                width, height, static_cast<NUInt>(stride), header.horzResolution,
                                header.vertResolution, planes, NTrue, pHImage));
  pixels.Release();
  return N_OK;
}

NResult ReadImage(HNStream hStream, HNImage* pHImage) {
  DecodeBudget file;
  N_CHECK(DecodeBudget::OfStream(hStream, file));
  HNBinaryReader hReader = nullptr;
  N_CHECK(NBinaryReaderCreate(hStream, NFalse, N_BYTE_ORDER_LITTLE_ENDIAN, &hReader));
  const ScopedObject reader(hReader);
  NLong start = 0;
  N_CHECK(NBinaryReaderGetPosition(hReader, &start));
  BmpHeader header;
  N_CHECK(BmpReadHeader(hReader, header));

  NByte palette[kMaxPaletteLength * 3];
  if (header.colorsUsed != 0) N_CHECK(ReadPalette(hReader, start, header, palette));
  PixelLayout layout = header.layout;
  N_CHECK(BmpMasksToShifts(layout.bitsPerPixel, header.redMask, header.greenMask, header.blueMask,
                           header.alphaMask, layout.masks));
  NPixelFormat pixelFormat = 0;
  N_CHECK(BmpChoosePixelFormat(layout.bitsPerPixel, layout.masks, {}, &pixelFormat));
  // A colour table kept for display in a file of more than 8 bits per pixel
  // has no place in an image that is not indexed.
  if (header.colorsUsed != 0 && !PixelFormatFields::Of(pixelFormat).IsIndexed()) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  const NLong pixelDataStart = start + static_cast<NLong>(header.pixelDataOffset);
  N_CHECK(CheckDataCanHoldImage(file.Skipped(header.pixelDataOffset), header));

  HNImage hImage = nullptr;
  N_CHECK(CreateZeroedImage(pixelFormat, header, palette, &hImage));
  ScopedObject image(hImage);
  if (header.width != 0 && header.height != 0) {
    N_CHECK(NBinaryReaderSetPosition(hReader, pixelDataStart));
    N_CHECK(BmpDecodePixels(hReader, ImageOf(hImage), layout));
  }
  *pHImage = image.Release();
  return N_OK;
}

}  // namespace
}  // namespace nraster::bmp

NResult BmpReadImage(HNStream hStream, HNImage* pHImage) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK_NOT_NULL(pHImage);
  return nraster::SayEarlyEnd(nraster::bmp::ReadImage(hStream, pHImage), nraster::texts::kBmp);
}
