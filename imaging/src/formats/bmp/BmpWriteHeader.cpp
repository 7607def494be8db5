// Preparing a BMP write: target palette, conversion and headers.
#include <cstdint>

#include "nbase/NCheck.h"
#include "formats/PixelsPerMetre.h"
#include "formats/bmp/BmpWriter.h"
#include "pixels/Palettes.h"

namespace nraster::bmp {
namespace {

// The sum of what WriteFileHeader writes: 2 + 4 + 2 + 2 + 4 bytes.
constexpr NUInt kFileHeaderSize = 14;
constexpr NUInt kInfoHeaderSize = 40;
constexpr NUInt kBitFieldsCompression = 3;
constexpr NUInt kColorSpaceWindows = 0x57696E20;  // "Win "
// End points (nine values) and gamma (three) of a version 4 header.
constexpr int kColorSpaceValueCount = 12;

// The header's signed pixels per metre, from pixels per inch; values beyond
// 31 bits are written as 0.
NInt PixelsPerMetre(float resolution) {
  return static_cast<NInt>(PixelsPerMetreFromResolution(resolution, kCentimetresPerInch));
}

// The image's own palette must match its format before anything is written.
NResult CheckImagePalette(const NImage& image, const PixelFormatFields& fields) {
  // An image that is not indexed may carry neither a palette length nor a palette pointer.
  if (!fields.IsIndexed()) {
    return image.paletteLength != 0 || image.palette != nullptr
               ? nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE)
               : N_OK;
  }
  // An indexed image needs between one entry and as many as its index can address, for example 16
  // for 4 bits. A wrong length and a null palette give different errors.
  if (image.paletteLength == 0 || image.paletteLength > fields.PaletteCapacity()) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  return image.palette == nullptr ? nbase::Fail(N_E_ARGUMENT) : N_OK;
}

// The target palette: the image's own converted to the target entry format,
// or for a grayscale image the default gray ramp over every index.
NResult PreparePalette(const NImage& image, WritePlan& plan) {
  NBool matchPalette = NFalse;
  // The entry format follows from rowFormat. The result must be in the plan before
  // PrepareConversion, which maps pixels to this palette, and before PixelDataOffset, which counts
  // its entries.
  N_CHECK(NImagePreparePalette(plan.layout->rowFormat, nullptr, nullptr, nullptr, 0,
                               image.pixelFormat, image.minValue, image.maxValue, image.palette,
                               image.paletteLength, plan.palette.Out(), &plan.paletteLength,
                               &matchPalette));
  return N_OK;
}

// Rows are converted in writing order: from the last image row up for
// bottom-up files.
NResult PrepareConversion(const NImage& image, bool bottomUp, WritePlan& plan) {
  const NPixelFormat rowFormat = plan.layout->rowFormat;
  // The buffer holds a single row. The conversion gets a destination stride of 0, so each
  // converted row replaces the one before.
  N_CHECK(plan.convertedRow.Allocate(PixelFormatFields::Of(rowFormat).MinRowSize(image.width)));
  void* dst[] = {plan.convertedRow.get()};
  const void* src[N_IMAGE_MAX_PLANE_COUNT] = {};
  // With height 3 and stride 16 a bottom-up write starts at byte 32, and the negative stride below
  // then leads to 16 and 0. The multiplication is done in 64 bits so that a large image does not
  // wrap.
  const NULong firstRow = bottomUp ? NULong{image.height - 1} * image.stride : 0;
  for (NUInt p = 0; p < FieldsOf(image).PlaneCount(); ++p) {
    src[p] = static_cast<const NByte*>(image.planes[p]) + firstRow;
  }
  // The stride is widened to a signed type before the minus sign, as negating the unsigned value
  // would wrap.
  const NLong stride = bottomUp ? -NLong{image.stride} : NLong{image.stride};
  N_CHECK(NPixelConversionCreate(rowFormat, nullptr, nullptr, plan.palette.get(),
                                 plan.paletteLength, dst, 0, image.pixelFormat, image.minValue,
                                 image.maxValue, image.palette, image.paletteLength, src, stride,
                                 image.width, NFalse, &plan.conversion));
  return N_OK;
}

NUInt PixelDataOffset(const WritePlan& plan) {
  const SaveModeLayout& layout = *plan.layout;
  // Masks follow the 40-byte header as 12 extra bytes, while the 108-byte header already counts
  // them in its size. Mode 9 therefore has its pixels at 14 + 40 + 12 = 66, mode 14 at 14 + 108 =
  // 122, and mode 3 with 256 colours at 14 + 40 + 1024 = 1078.
  const bool trailingMasks =
      layout.headerSize == kInfoHeaderSize && layout.compression == kBitFieldsCompression;
  return kFileHeaderSize + layout.headerSize + 4 * plan.paletteLength + (trailingMasks ? 12 : 0);
}

NResult WriteFileHeader(HNBinaryWriter hWriter, const WritePlan& plan) {
  const NULong offset = PixelDataOffset(plan);
  const NULong fileSize = offset + CheckedProduct(plan.bytesPerRow, plan.height);
  // The size field has 32 bits, so a larger file is refused before its first byte is written.
  if (fileSize > UINT32_MAX) return nbase::Fail(N_E_NOT_SUPPORTED);
  N_CHECK(NBinaryWriterWriteCharsA(hWriter, "BM", 2));
  N_CHECK(NBinaryWriterWriteUInt32(hWriter, static_cast<NUInt>(fileSize)));
  N_CHECK(NBinaryWriterWriteUInt16(hWriter, 0));
  N_CHECK(NBinaryWriterWriteUInt16(hWriter, 0));
  N_CHECK(NBinaryWriterWriteUInt32(hWriter, static_cast<NUInt>(offset)));
  return N_OK;
}

NResult WriteInfoHeader(HNBinaryWriter hWriter, const NImage& image, bool bottomUp,
                        const WritePlan& plan) {
  const SaveModeLayout& layout = *plan.layout;
  const NInt height = static_cast<NInt>(image.height);
  N_CHECK(NBinaryWriterWriteUInt32(hWriter, layout.headerSize));
  N_CHECK(NBinaryWriterWriteInt32(hWriter, static_cast<NInt>(image.width)));
  // A negative height marks a top-down file: 3 rows are stored as 3 when bottom-up and as -3
  // otherwise.
  N_CHECK(NBinaryWriterWriteInt32(hWriter, bottomUp ? height : -height));
  N_CHECK(NBinaryWriterWriteUInt16(hWriter, 1));
  N_CHECK(NBinaryWriterWriteUInt16(hWriter, static_cast<NUShort>(layout.bitsPerPixel)));
  N_CHECK(NBinaryWriterWriteUInt32(hWriter, layout.compression));
  N_CHECK(NBinaryWriterWriteUInt32(hWriter, 0));
  N_CHECK(NBinaryWriterWriteInt32(hWriter, PixelsPerMetre(image.horzResolution)));
  N_CHECK(NBinaryWriterWriteInt32(hWriter, PixelsPerMetre(image.vertResolution)));
  N_CHECK(NBinaryWriterWriteUInt32(hWriter, plan.paletteLength));
  N_CHECK(NBinaryWriterWriteUInt32(hWriter, 0));
  // In the 40-byte header these masks are an appendix, in the 108-byte one they are fields at the
  // same position. Each mode with the larger header uses bit fields; one without them would come
  // out 12 bytes short of its stated size.
  if (layout.compression == kBitFieldsCompression) {
    N_CHECK(NBinaryWriterWriteUInt32(hWriter, layout.redMask));
    N_CHECK(NBinaryWriterWriteUInt32(hWriter, layout.greenMask));
    N_CHECK(NBinaryWriterWriteUInt32(hWriter, layout.blueMask));
  }
  if (layout.headerSize > kInfoHeaderSize) {
    N_CHECK(NBinaryWriterWriteUInt32(hWriter, layout.alphaMask));
    N_CHECK(NBinaryWriterWriteUInt32(hWriter, kColorSpaceWindows));
    for (int i = 0; i < kColorSpaceValueCount; ++i) N_CHECK(NBinaryWriterWriteUInt32(hWriter, 0));
  }
  // The step through the palette is the entry size of the row format, which can differ from the
  // four bytes each entry takes in the file.
  const NUInt entrySize =
      PixelFormatFields::Of(layout.rowFormat & kPaletteEntryMask).PixelValueSize();
  for (NUInt i = 0; i < plan.paletteLength; ++i) {
    const NByte* entry = plan.palette.get() + NULong{i} * entrySize;
    // The file stores blue, green, red and a zero byte, the reverse of the order in memory.
    const NByte stored[] = {entry[2], entry[1], entry[0], 0};
    N_CHECK(NBinaryWriterWriteBytes(hWriter, stored, sizeof stored));
  }
  return N_OK;
}

}  // namespace

NResult BmpWriteHeader(const NImage& image, const BmpSaveMode& mode, NUInt bytesPerRow,
                       HNBinaryWriter hWriter, bool writeInfoHeader, bool writeFileHeader,
                       WritePlan& plan) {
  // Set before anything else, because the palette, conversion and header steps all read the layout
  // through the plan.
  plan.layout = &SaveModeLayoutOf(mode.saveMode);
  const SaveModeLayout& layout = *plan.layout;
  plan.width = image.width;
  plan.height = image.height;
  N_CHECK(BmpMasksToShifts(layout.bitsPerPixel, layout.redMask, layout.greenMask, layout.blueMask,
                           layout.alphaMask, plan.masks));
  const NULong rowBits = NULong{image.width} * layout.bitsPerPixel;
  // A row size given by the caller may add padding but must hold the pixels: five 24-bit pixels
  // need at least 15 bytes.
  if (bytesPerRow != 0 && bytesPerRow < (rowBits + 7) / 8) return nbase::Fail(N_E_ARGUMENT);
  // The default rounds up to whole 32-bit words: 120 bits give (120 + 31) / 32 * 4 = 16 bytes.
  plan.bytesPerRow = bytesPerRow != 0 ? bytesPerRow : (rowBits + 31) / 32 * 4;

  const PixelFormatFields fields = FieldsOf(image);
  N_CHECK(CheckImagePalette(image, fields));
  if (PixelFormatFields::Of(layout.rowFormat).IsIndexed()) N_CHECK(PreparePalette(image, plan));
  N_CHECK(PrepareConversion(image, mode.bottomUp != 0, plan));
  // Without a writer the call only validates the image and fills the plan. The file size limit is
  // not tested then, as it belongs to WriteFileHeader.
  if (hWriter == nullptr) return N_OK;
  // The file header comes first and states the pixel offset in advance, so PixelDataOffset must
  // agree with what WriteInfoHeader goes on to write.
  if (writeFileHeader) N_CHECK(WriteFileHeader(hWriter, plan));
  if (writeInfoHeader) N_CHECK(WriteInfoHeader(hWriter, image, mode.bottomUp != 0, plan));
  return N_OK;
}

}  // namespace nraster::bmp
