// Headerless BMP rows to and from images.
#include "Bmp.h"
#include "nbase/NCheck.h"
#include "NMemoryStream.h"
#include "formats/ScopedObject.h"
#include "formats/bmp/BmpPixels.h"
#include "formats/bmp/BmpWriter.h"

namespace nraster::bmp {
namespace {

// Writes the rows through a memory stream laid over the caller's buffer, with the same plan and
// row routines that work on streams. The out values are set only after the rows are written, so a
// failure leaves them as they were.
NResult SaveImageToData(HNImage hImage, NInt saveMode, void* pPixels, NUInt bytesPerRow,
                        NBool bottomUp, void** ppPalette, NUInt* pPaletteLength,
                        NBool* pFourBytePaletteEntries) {
  N_CHECK_NOT_NULL(pPixels);
  N_CHECK_NOT_NULL(ppPalette);
  N_CHECK_NOT_NULL(pPaletteLength);
  N_CHECK_NOT_NULL(pFourBytePaletteEntries);
  const BmpSaveMode mode = {saveMode, bottomUp};
  // NTrue also admits the modes with alpha or 32-bit palette entries, which files do not hold.
  N_CHECK(BmpValidateForSave(hImage, NTrue, mode));
  WritePlan plan;
  N_CHECK(BmpWriteHeader(ImageOf(hImage), mode, bytesPerRow, nullptr, false, false, plan));
  HNStream hStream = nullptr;
  // pPixels must have room for the plan's bytesPerRow times its height: rows of 16 bytes and a
  // height of 10 take 160 bytes.
  N_CHECK(NMemoryStreamCreateFromBufferForWrite(
      pPixels, CheckedProduct(plan.bytesPerRow, plan.height), &hStream));
  const ScopedObject stream(hStream);
  HNBinaryWriter hWriter = nullptr;
  N_CHECK(NBinaryWriterCreate(hStream, NFalse, N_BYTE_ORDER_LITTLE_ENDIAN, &hWriter));
  // Declared after the stream holder, so the writer is freed before the stream it writes to.
  const ScopedObject writer(hWriter);
  N_CHECK(BmpWriteRows(plan, hWriter, true));
  *pPaletteLength = plan.paletteLength;
  // Only an indexed format with an extra channel has palette entries of four bytes; the caller
  // needs this flag to step through the palette.
  const PixelFormatFields target = PixelFormatFields::Of(plan.layout->rowFormat);
  *pFourBytePaletteEntries = target.IsIndexed() && target.extraChannel != kExtraNone;
  *ppPalette = plan.ReleasePalette();
  return N_OK;
}

// Builds an image from bare rows, with the caller's arguments standing in for the headers. A row
// may be padded but not shorter than its pixels: 5 pixels of 24 bits need (24 * 5 + 7) / 8 = 15
// bytes. The product is taken in NULong so that a large width does not wrap.
NResult LoadImageFromData(NInt bitsPerPixel, const void* pPalette, NUInt paletteLength,
                          const NUInt (&masks)[4], NBool hasAlpha, NBool bottomUp, NUInt width,
                          NUInt height, NUInt bytesPerRow, const void* pPixels,
                          float horzResolution, float vertResolution, HNImage* pHImage) {
  N_CHECK_NOT_NULL(pPixels);
  N_CHECK_NOT_NULL(pHImage);
  if (bottomUp != 0 && bottomUp != 1) return nbase::Fail(N_E_ARGUMENT);
  // Tested before the cast below, which would turn -1 into 4294967295.
  if (bitsPerPixel < 0) return nbase::Fail(N_E_ARGUMENT);
  const auto bits = static_cast<NUInt>(bitsPerPixel);
  PixelLayout layout = {DecodeMethod::kRows, bits, bytesPerRow, 0, {}, bottomUp != 0, true};
  // The array starts with alpha, but this call takes alpha last, hence masks[0] at the end. The
  // shifts must be in place before the pixel format is chosen from them.
  N_CHECK(BmpMasksToShifts(bits, masks[1], masks[2], masks[3], masks[0], layout.masks));
  NPixelFormat pixelFormat = 0;
  // Alpha counts only if the caller asks for it and also gives a mask for it.
  const PixelFormatChoice choice = {hasAlpha != 0 && masks[0] != 0, pPalette != nullptr};
  N_CHECK(BmpChoosePixelFormat(bits, layout.masks, choice, &pixelFormat));
  // Every row must hold its pixels, so that no row reads into the next.
  if (bytesPerRow < (NULong{bits} * width + 7) / 8) return nbase::Fail(N_E_ARGUMENT);
  layout.dataSize = CheckedProduct(bytesPerRow, height);

  HNImage hImage = nullptr;
  N_CHECK(NImageCreateEx(pixelFormat, nullptr, nullptr, pPalette, paletteLength, width, height, 0,
                         horzResolution, vertResolution, &hImage));
  // Owns the new image until the rows are read, so a failure on the way frees it and *pHImage is
  // not touched.
  ScopedObject image(hImage);
  HNStream hStream = nullptr;
  // The stream covers exactly bytesPerRow times height bytes, which pPixels must hold.
  N_CHECK(NMemoryStreamCreateFromBufferForRead(pPixels, layout.dataSize, &hStream));
  const ScopedObject stream(hStream);
  HNBinaryReader hReader = nullptr;
  N_CHECK(NBinaryReaderCreate(hStream, NFalse, N_BYTE_ORDER_LITTLE_ENDIAN, &hReader));
  const ScopedObject reader(hReader);
  N_CHECK(BmpReadRows(hReader, ImageOf(hImage), layout));
  *pHImage = image.Release();
  return N_OK;
}

}  // namespace
}  // namespace nraster::bmp

NResult BmpGetDefaultDataSaveMode(HNImage hImage, NInt* pSaveMode) {
  NErrorReset();
  N_CHECK(BmpGetSaveMode(hImage, pSaveMode, NTrue));
  return N_OK;
}

NResult BmpSaveImageToData(HNImage hImage, NInt saveMode, void* pPixels, NUInt bytesPerRow,
                           NBool bottomUp, void** ppPalette, NUInt* pPaletteLength,
                           NBool* pFourBytePaletteEntries) {
  NErrorReset();
  N_CHECK(nraster::bmp::SaveImageToData(hImage, saveMode, pPixels, bytesPerRow, bottomUp, ppPalette,
                                        pPaletteLength, pFourBytePaletteEntries));
  return N_OK;
}

NResult BmpLoadImageFromData(NInt bitsPerPixel, const void* pPalette, NUInt paletteLength,
                             NUInt alphaMask, NUInt redMask, NUInt greenMask, NUInt blueMask,
                             NBool hasAlpha, NBool bottomUp, NUInt width, NUInt height,
                             NUInt bytesPerRow, const void* pPixels, float horzResolution,
                             float vertResolution, HNImage* pHImage) {
  NErrorReset();
  // LoadImageFromData relies on this order by index: 0 is alpha, then red, green and blue.
  const NUInt masks[] = {alphaMask, redMask, greenMask, blueMask};
  N_CHECK(nraster::bmp::LoadImageFromData(bitsPerPixel, pPalette, paletteLength, masks, hasAlpha,
                                          bottomUp, width, height, bytesPerRow, pPixels,
                                          horzResolution, vertResolution, pHImage));
  return N_OK;
}
