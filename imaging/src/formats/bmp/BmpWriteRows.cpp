// Converting, packing and writing BMP rows, and the core writer.
#include <cstring>

#include "nbase/NCheck.h"
#include "nbase/NObjectHelpers.h"
#include "formats/ScopedObject.h"
#include "formats/bmp/BmpPixels.h"
#include "formats/bmp/BmpWriter.h"

namespace nraster::bmp {
namespace {

// An 8-bit sample reduced to the channel's length and moved to its place.
NUInt PackSample(NByte sample, const ChannelMask& channel) {
  // A channel the layout lacks has length 0 and must add no bits to the word.
  if (channel.length == 0) return 0;
  // Keeps the sample's top bits, so length must not exceed 8. With length 5 and shift 10, sample
  // 200 becomes 25 and lands as 25600.
  return (NUInt{sample} >> (8 - channel.length)) << channel.shift;
}

// Reads channelCount bytes and writes bytesPerWord bytes per pixel. Padding at the end of the row
// is left untouched.
void PackBitFieldRow(const NByte* converted, NByte* row, NUInt width, const WritePlan& plan,
                     bool alphaAsStored) {
  const NUInt bytesPerWord = plan.layout->bitsPerPixel / 8;
  const NUInt channels = PixelFormatFields::Of(plan.layout->rowFormat).channelCount;
  const ChannelMasks& masks = plan.masks;
  for (NUInt x = 0; x < width; ++x, converted += channels) {
    NUInt word = PackSample(converted[0], masks.red) | PackSample(converted[1], masks.green) |
                 PackSample(converted[2], masks.blue);
    if (channels == 4) {
      // Inverted storage turns 255 into 0 and 0 into 255.
      const NByte extra = alphaAsStored ? converted[3] : static_cast<NByte>(255 - converted[3]);
      word |= PackSample(extra, masks.alpha);
    }
    // Emits the low byte first, which gives little-endian words on any host.
    for (NUInt i = 0; i < bytesPerWord; ++i) *row++ = static_cast<NByte>(word >> (8 * i));
  }
}

}  // namespace

NResult BmpWriteRows(WritePlan& plan, HNBinaryWriter hWriter, bool alphaAsStored) {
  const NUInt bits = plan.layout->bitsPerPixel;
  ScopedBlock row;
  N_CHECK(row.Allocate(plan.bytesPerRow));
  // Cleared once, before the loop: bit packing and the copy below write pixel bytes only, so the
  // padding stays zero in every row.
  std::memset(row.get(), 0, plan.bytesPerRow);
  const NByte* converted = plan.convertedRow.get();
  for (NUInt y = 0; y < plan.height; ++y) {
    // Each run puts the next row, in writing order, into convertedRow. Exactly one run must go
    // with each row written.
    N_CHECK(NPixelConversionRun(plan.conversion));
    if (bits == 16 || bits == 32) {
      PackBitFieldRow(converted, row.get(), plan.width, plan, alphaAsStored);
    } else if (bits == 24) {
      SwapRedAndBlue(converted, row.get(), plan.width);
    } else {
      // Rounds up to whole bytes: 10 pixels of 1 bit take 2 bytes. The NULong product keeps wide
      // rows from overflowing 32 bits.
      std::memcpy(row.get(), converted, (NULong{bits} * plan.width + 7) / 8);
    }
    N_CHECK(NBinaryWriterWriteBytes(hWriter, row.get(), plan.bytesPerRow));
  }
  return N_OK;
}

}  // namespace nraster::bmp

NResult BmpWriteImage(HNImage hImage, const BmpSaveMode& mode, HNStream hStream) {
  N_CHECK(BmpValidateForSave(hImage, NFalse, mode));
  N_CHECK_HANDLE(hStream, NStreamTypeOf());
  HNBinaryWriter hWriter = nullptr;
  N_CHECK(NBinaryWriterCreate(hStream, NFalse, N_BYTE_ORDER_LITTLE_ENDIAN, &hWriter));
  const nraster::ScopedObject writer(hWriter);
  nraster::bmp::WritePlan plan;
  // Must precede the rows, since it fills the plan they use. The 0 asks for rows padded to 4
  // bytes.
  N_CHECK(
      nraster::bmp::BmpWriteHeader(nraster::ImageOf(hImage), mode, 0, hWriter, true, true, plan));
  N_CHECK(nraster::bmp::BmpWriteRows(plan, hWriter, false));
  return N_OK;
}
