// Uncompressed and bit-field rows, and the choice of decoder.
#include <cstring>

#include "nbase/NCheck.h"
#include "formats/bmp/BmpPixels.h"
#include "image/ScopedBlock.h"

namespace nraster::bmp {
namespace {

// Masked channels of every length are first widened to this 16-bit full scale, so one path serves
// both sample widths; 8-bit targets then keep the high byte.
constexpr NUInt kFullSample = 65535;

// The channel scaled to 16 bits; a channel without a mask reads as 0.
NUInt ScaledChannel(NUInt word, const ChannelMask& channel) {
  // Returning here also keeps the division below from a zero divisor, since (1 << 0) - 1 is 0.
  if (channel.length == 0) return 0;
  const NULong value = (word & channel.mask) >> channel.shift;
  // Dividing by the channel's largest value maps all ones to exactly 65535. In a 5-bit channel 31
  // gives 65535 and 16 gives 16 * 65535 / 31 = 33824, whose high byte is 132. The arithmetic is
  // 64-bit because a long mask would overflow 32 bits.
  return static_cast<NUInt>(value * kFullSample / ((NULong{1} << channel.length) - 1));
}

NUInt ReadWord(const NByte* bytes, NUInt bytesPerWord) {
  NUInt word = 0;
  // The first byte is the lowest, whatever the byte order of the machine: 0x1F, 0x7C becomes
  // 0x7C1F.
  for (NUInt i = 0; i < bytesPerWord; ++i) word |= NUInt{bytes[i]} << (8 * i);
  return word;
}

// The bit-field image formats: RGB of 8- or 16-bit samples, with or without
// an extra channel.
bool IsBitFieldTarget(const PixelFormatFields& fields) {
  const bool sampleWidthHandled = fields.bitsPerSampleLog2 == 3 || fields.bitsPerSampleLog2 == 4;
  const bool channelsHandled = (fields.extraChannel == kExtraNone && fields.channelCount == 3) ||
                               (fields.extraChannel != kExtraNone && fields.channelCount == 4);
  return fields.colorSpace == kColorSpaceRgb && !fields.IsIndexed() && !fields.isPlanar &&
         fields.sampleType == kSampleUnsigned && sampleWidthHandled && channelsHandled;
}

void DecodeBitFieldRow(const NByte* stored, NByte* row, NUInt width, const PixelLayout& layout,
                       const PixelFormatFields& fields) {
  const NUInt bytesPerWord = layout.bitsPerPixel / 8;
  const bool wideSamples = fields.bitsPerSampleLog2 == 4;
  const ChannelMasks& masks = layout.masks;
  NUInt samples[4];
  for (NUInt x = 0; x < width; ++x, stored += bytesPerWord) {
    const NUInt word = ReadWord(stored, bytesPerWord);
    samples[0] = ScaledChannel(word, masks.red);
    samples[1] = ScaledChannel(word, masks.green);
    samples[2] = ScaledChannel(word, masks.blue);
    // A missing alpha mask counts as full alpha, so the stored sample is 65535 with alphaAsStored
    // and 0 when the target holds alpha inverted.
    const NUInt alpha = masks.alpha.length == 0 ? kFullSample : ScaledChannel(word, masks.alpha);
    samples[3] = layout.alphaAsStored ? alpha : kFullSample - alpha;
    // The count comes from the target format, so a three-channel image drops samples[3].
    for (NUInt c = 0; c < fields.channelCount; ++c) {
      if (wideSamples) {
        const auto sample = static_cast<NUShort>(samples[c]);
        std::memcpy(row, &sample, sizeof sample);
        row += sizeof sample;
      } else {
        *row++ = static_cast<NByte>(samples[c] >> 8);
      }
    }
  }
}

}  // namespace

NResult BmpReadRows(HNBinaryReader hReader, NImage& image, const PixelLayout& layout) {
  const PixelFormatFields fields = FieldsOf(image);
  // Words of 16 and 32 bits go through the masks even when the method is kRows.
  const bool bitFields = layout.bitsPerPixel == 16 || layout.bitsPerPixel == 32;
  if (bitFields && !IsBitFieldTarget(fields)) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  // The last row in the file may come without its padding, so only its pixel bytes are required:
  // 15 for five 24-bit pixels, even if the other rows take 16. CheckDataCanHoldImage counts the
  // last row the same way.
  const NULong storedPixelBytes = (NULong{layout.bitsPerPixel} * image.width + 7) / 8;
  ScopedBlock stored;
  N_CHECK(stored.Allocate(layout.bytesPerRow));
  for (NUInt visited = 0; visited < image.height; ++visited) {
    const bool lastVisited = visited + 1 == image.height;
    N_CHECK(NBinaryReaderReadBytes(hReader, stored.get(),
                                   lastVisited ? storedPixelBytes : layout.bytesPerRow));
    // Rows are read in file order; for a bottom-up file of height 3 they land in image rows 2, 1,
    // 0.
    const NUInt y = layout.bottomUp ? image.height - 1 - visited : visited;
    NByte* row = RowOf(image, 0, y);
    if (bitFields) {
      DecodeBitFieldRow(stored.get(), row, image.width, layout, fields);
    } else if (layout.bitsPerPixel == 24) {
      SwapRedAndBlue(stored.get(), row, image.width);
    } else {
      // Packed rows are copied unchanged, but only up to the image's minimum row size, which
      // leaves the file's padding out.
      std::memcpy(row, stored.get(), fields.MinRowSize(image.width));
    }
  }
  return N_OK;
}

NResult BmpDecodePixels(HNBinaryReader hReader, NImage& image, const PixelLayout& layout) {
  switch (layout.method) {
    case DecodeMethod::kRows:
    case DecodeMethod::kBitFields:
      return BmpReadRows(hReader, image, layout);
    case DecodeMethod::kRle8:
    case DecodeMethod::kRle4:
    case DecodeMethod::kRle24:
      return BmpDecodeRle(hReader, image, layout);
    case DecodeMethod::kHuffman1D:
    case DecodeMethod::kEmbeddedJpeg:
    case DecodeMethod::kEmbeddedPng:
      break;
  }
  return nbase::Fail(N_E_NOT_IMPLEMENTED);
}

}  // namespace nraster::bmp
