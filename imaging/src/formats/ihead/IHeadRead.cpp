// Reading IHead files: the header, then raw rows or compressed data.
#include <array>
#include <bit>
#include <optional>

#include "rasterlib/ImageLayout.h"
#include "nbase/NObjectHelpers.h"
#include "formats/DecodeLimit.h"
#include "formats/ReaderFailures.h"
#include "formats/ScopedObject.h"
#include "formats/ihead/IHeadCodec.h"
#include "formats/ihead/IHeadHeader.h"
#include "image/ScopedBlock.h"

namespace nraster {
namespace {

using ihead::IHeadHeader;

// The smallest code is one bit, so a byte of compressed data codes at most
// eight pixels.
constexpr NULong kMaxPixelsPerCodedByte = 8;

NResult ReadExactly(HNStream hStream, NByte* buffer, NULong count) {
  std::size_t read = 0;
  N_CHECK(NStreamRead(hStream, buffer, static_cast<std::size_t>(count), &read));
  if (read != count) return nbase::Fail(N_E_END_OF_STREAM);
  return N_OK;
}

// -15 when the stream is known to end within count bytes; a stream of
// unknown length is trusted up to the default cap.
NResult CheckAvailable(const std::optional<NULong>& remaining, NULong count) {
  if (remaining && count > *remaining) return nbase::Fail(N_E_END_OF_STREAM);
  N_CHECK(CheckDecodedSizePlausible(count, remaining, 1));
  return N_OK;
}

NResult RemainingBytes(HNStream hStream, std::optional<NULong>& remaining) {
  DecodeBudget budget;
  N_CHECK(DecodeBudget::OfStream(hStream, budget));
  remaining = budget.AvailableBytes();
  return N_OK;
}

NPixelFormat PixelFormatOf(const IHeadHeader& header) {
  return PixelFormatFields::Make(
      {.colorSpace = kColorSpaceGray,
       .channelCount = 1,
       .sampleType = header.isSigned ? NUInt{kSampleSigned} : NUInt{kSampleUnsigned},
       .bitsPerSampleLog2 = static_cast<NUInt>(std::countr_zero(header.depth))});
}

// Rows padded to a multiple of align bits.
NULong StrideOf(const IHeadHeader& header) {
  const NULong bits = NULong{header.width} * header.depth;
  return (bits + header.align - 1) / header.align * header.align / 8;
}

// Before the image is allocated: the rows, or the compressed data, are
// there to be read, and the compressed data can code the pixels.
NResult CheckPixelData(HNStream hStream, const IHeadHeader& header, NULong pixelBytes) {
  std::optional<NULong> remaining;
  N_CHECK(RemainingBytes(hStream, remaining));
  if (header.compression == ihead::kIHeadUncompressed) {
    N_CHECK(CheckAvailable(remaining, pixelBytes));
  } else {
    N_CHECK(CheckAvailable(remaining, header.compressedLength));
    N_CHECK(CheckDecodedSizePlausible(pixelBytes, header.compressedLength,
                                      kMaxPixelsPerCodedByte));
  }
  if (!FitsInBlock(pixelBytes)) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  return N_OK;
}

NResult ReadPixels(HNStream hStream, const IHeadHeader& header, NULong pixelBytes,
                   const NImage& image) {
  auto* pixels = static_cast<NByte*>(image.planes[0]);
  if (header.compression == ihead::kIHeadUncompressed) {
    N_CHECK(ReadExactly(hStream, pixels, pixelBytes));
    return N_OK;
  }
  ScopedBlock data;
  N_CHECK(data.Allocate(header.compressedLength));
  N_CHECK(ReadExactly(hStream, data.get(), header.compressedLength));
  N_CHECK(IHeadDecodeCompressed({data.get(), header.compressedLength}, header.width,
                                header.height, header.depth, pixels));
  return N_OK;
}

NResult ReadImage(HNStream hStream, HNImage* pHImage) {
  std::array<NByte, ihead::kIHeadPrefixSize> prefix;
  N_CHECK(ReadExactly(hStream, prefix.data(), prefix.size()));
  IHeadHeader header;
  N_CHECK(ihead::IHeadParseHeader(prefix, header));
  N_CHECK(ihead::IHeadCheckHeader(header));

  const NULong stride = StrideOf(header);
  const NULong pixelBytes = CheckedProduct(stride, header.height);
  N_CHECK(CheckPixelData(hStream, header, pixelBytes));
  const auto resolution = static_cast<float>(header.density);
  ScopedObject image;
  N_CHECK(NImageCreate(PixelFormatOf(header), header.width, header.height,
                       static_cast<NUInt>(stride), resolution, resolution, image.Out()));
  N_CHECK(ReadPixels(hStream, header, pixelBytes, ImageOf(image.get())));
  *pHImage = image.Release();
  return N_OK;
}

}  // namespace

NResult IHeadReadImage(HNStream hStream, HNImage* pHImage) {
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  N_CHECK_NOT_NULL(pHImage);
  return SayEarlyEnd(ReadImage(hStream, pHImage), texts::kIHead);
}

}  // namespace nraster
