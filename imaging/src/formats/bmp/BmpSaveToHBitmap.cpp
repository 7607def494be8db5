// Writing an image into a new DIB section.
#include "Bmp.h"
#include "nbase/NCheck.h"
#include "NMemoryStream.h"
#include "formats/ScopedObject.h"
#include "formats/bmp/BmpWriter.h"
#include "platform/WinError.h"
#include "platform/WinGdi.h"

namespace nraster::bmp {
namespace {

// The bitmap information block of the largest header: its masks and palette
// grow the stream.
constexpr NSizeType kInfoCapacity = 108;

// A new bitmap that is deleted unless it is handed over.
class ScopedBitmap {
 public:
  explicit ScopedBitmap(HBITMAP bitmap) : bitmap_(bitmap) {}
  // A copy would make two destructors delete the same bitmap.
  ScopedBitmap(const ScopedBitmap&) = delete;
  ScopedBitmap& operator=(const ScopedBitmap&) = delete;
  ~ScopedBitmap() {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }

  // Clearing the member turns the destructor into a no-op, and the caller becomes the owner.
  HBITMAP Release() {
    const HBITMAP bitmap = bitmap_;
    bitmap_ = nullptr;
    return bitmap;
  }

 private:
  HBITMAP bitmap_;
};

NResult WriteRows(WritePlan& plan, void* bits) {
  HNStream hStream = nullptr;
  // The stream covers the bitmap's own memory, so rows are written in place. The plan's row size
  // must therefore equal that of the DIB section.
  N_CHECK(NMemoryStreamCreateFromBufferForWrite(bits, CheckedProduct(plan.bytesPerRow, plan.height),
                                                &hStream));
  const ScopedObject stream(hStream);
  HNBinaryWriter hWriter = nullptr;
  N_CHECK(NBinaryWriterCreate(hStream, NFalse, N_BYTE_ORDER_LITTLE_ENDIAN, &hWriter));
  const ScopedObject writer(hWriter);
  N_CHECK(BmpWriteRows(plan, hWriter, false));
  return N_OK;
}

NResult SaveImageToHBitmap(HNImage hImage, HBITMAP* phBitmap) {
  N_CHECK_NOT_NULL(phBitmap);
  BmpSaveMode mode = {};
  N_CHECK(BmpGetDefaultFileSaveMode(hImage, &mode));
  N_CHECK(BmpValidateForSave(hImage, NFalse, mode));
  HNStream hInfo = nullptr;
  N_CHECK(NMemoryStreamCreateWithCapacity(kInfoCapacity, &hInfo));
  const ScopedObject info(hInfo);
  HNBinaryWriter hWriter = nullptr;
  N_CHECK(NBinaryWriterCreate(hInfo, NFalse, N_BYTE_ORDER_LITTLE_ENDIAN, &hWriter));
  const ScopedObject writer(hWriter);
  WritePlan plan;
  // A row size of 0 selects rows padded to 4 bytes, the layout a DIB section uses. The file header
  // is left out because CreateDIBSection expects the block to begin with the information header.
  N_CHECK(BmpWriteHeader(ImageOf(hImage), mode, 0, hWriter, true, false, plan));
  void* block = nullptr;
  // Fetched only after the header is written, since masks and palette can grow the stream beyond
  // its first capacity.
  N_CHECK(NMemoryStreamGetBuffer(hInfo, &block));

  void* bits = nullptr;
  // DIB_RGB_COLORS says that the colour table holds real colours, not indices into a logical
  // palette. With no section handle given, the system allocates the pixel memory and frees it when
  // the bitmap is deleted.
  const HBITMAP created = CreateDIBSection(nullptr, static_cast<const BITMAPINFO*>(block),
                                           DIB_RGB_COLORS, &bits, nullptr, 0);
  if (created == nullptr) return nbase::FailWin32(GetLastError(), "CreateDIBSection");
  ScopedBitmap bitmap(created);
  N_CHECK(WriteRows(plan, bits));
  // Completes pending GDI work before the bitmap is handed over. On failure here or in WriteRows
  // the guard deletes the bitmap and phBitmap is left unset.
  if (!GdiFlush()) return nbase::FailWin32(GetLastError(), "GdiFlush");
  *phBitmap = bitmap.Release();
  return N_OK;
}

}  // namespace
}  // namespace nraster::bmp

NResult BmpSaveImageToHBitmap(HNImage hImage, HBITMAP* phBitmap) {
  NErrorReset();
  N_CHECK(nraster::bmp::SaveImageToHBitmap(hImage, phBitmap));
  return N_OK;
}
