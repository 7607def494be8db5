// Reading a device-dependent bitmap or a DIB section into a new image.
#include "Bmp.h"
#include "nbase/NCheck.h"
#include "NMemoryStream.h"
#include "formats/ScopedObject.h"
#include "formats/bmp/BmpHBitmap.h"
#include "image/ScopedBlock.h"
#include "platform/WinError.h"

namespace nraster::bmp {
namespace {

// Both checks of the description keep the colour count within this, so the fixed arrays below are
// large enough.
constexpr NUInt kMaxColorCount = 256;

// The colour table of the bitmap as red, green, blue triples, read through a
// memory context it is selected into for the time.
NResult ReadColorTable(HBITMAP hBitmap, NUInt count, NByte* rgb) {
  // count must not exceed the table's 256 entries; rgb needs room for 3 bytes per entry.
  RGBQUAD table[kMaxColorCount];
  const HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return nbase::FailWin32(GetLastError(), "CreateCompatibleDC");
  // GDI lets a bitmap be selected into only one device context at a time, so this fails while the
  // caller has it selected in another.
  const HGDIOBJ previous = SelectObject(dc, hBitmap);
  if (previous == nullptr || previous == HGDI_ERROR) {
    const DWORD error = GetLastError();
    DeleteDC(dc);
    return nbase::FailWin32(error, "SelectObject");
  }
  const UINT copied = GetDIBColorTable(dc, 0, count, table);
  // Saved before the clean-up calls, which may overwrite the thread's last error. The old bitmap
  // goes back in before the context is deleted, so the caller's bitmap is not left selected.
  const DWORD error = GetLastError();
  SelectObject(dc, previous);
  DeleteDC(dc);
  // Nothing copied is reported with the Win32 error; a short table has no such error and gets the
  // general failure.
  if (copied == 0) return nbase::FailWin32(error, "GetDIBColorTable");
  if (copied != count) return nbase::Fail(N_E_FAILED);
  for (NUInt i = 0; i < count; ++i, rgb += 3) {
    // RGBQUAD stores blue first, so the fields are picked by name to get red, green, blue.
    rgb[0] = table[i].rgbRed;
    rgb[1] = table[i].rgbGreen;
    rgb[2] = table[i].rgbBlue;
  }
  return N_OK;
}

// A device-dependent bitmap's bits are fetched into pixels; a DIB section's
// are read where they are.
NResult BitsOf(HBITMAP hBitmap, const DIBSECTION& description, bool dibSection,
               const PixelLayout& layout, ScopedBlock& fetched, const void*& bits) {
  if (dibSection) {
    bits = description.dsBm.bmBits;
    return N_OK;
  }
  // The caller owns the block and must keep it as long as bits is in use. The cast below fits
  // because CheckBitmap limits the size to 0x7FFFFFFF.
  N_CHECK(fetched.Allocate(layout.dataSize));
  const auto size = static_cast<LONG>(layout.dataSize);
  const LONG copied = GetBitmapBits(hBitmap, size, fetched.get());
  if (copied == 0) return nbase::FailWin32(GetLastError(), "GetBitmapBits");
  if (copied != size) return nbase::Fail(N_E_FAILED);
  bits = fetched.get();
  return N_OK;
}

NResult LoadImageFromHBitmap(HBITMAP hBitmap, HNImage* pHImage) {
  N_CHECK_NOT_NULL(hBitmap);
  N_CHECK_NOT_NULL(pHImage);
  DIBSECTION description{};
  // The returned size tells the kinds apart: a device-dependent bitmap fills only a BITMAP, which
  // is the first member of DIBSECTION, so dsBm is valid in both cases.
  const int size = GetObjectW(hBitmap, sizeof description, &description);
  if (size == 0) return nbase::FailWin32(GetLastError(), "GetObjectW");
  if (size != sizeof(BITMAP) && size != sizeof(DIBSECTION)) return nbase::Fail(N_E_NOT_SUPPORTED);
  const bool dibSection = size == sizeof(DIBSECTION);
  HBitmapLayout layout;
  N_CHECK(BmpCheckHBitmapDescription(description, dibSection, layout));

  NByte palette[kMaxColorCount * 3];
  if (layout.colorCount != 0) N_CHECK(ReadColorTable(hBitmap, layout.colorCount, palette));
  PixelLayout& pixels = layout.pixels;
  // The alpha mask is passed as 0, so the image gets no extra channel. The default choice below
  // keeps palette entries at 24 bits, matching the triples ReadColorTable writes.
  N_CHECK(BmpMasksToShifts(pixels.bitsPerPixel, layout.redMask, layout.greenMask, layout.blueMask,
                           0, pixels.masks));
  NPixelFormat pixelFormat = 0;
  N_CHECK(BmpChoosePixelFormat(pixels.bitsPerPixel, pixels.masks, {}, &pixelFormat));
  HNImage hImage = nullptr;
  N_CHECK(NImageCreateEx(pixelFormat, nullptr, nullptr, layout.colorCount != 0 ? palette : nullptr,
                         layout.colorCount, layout.width, layout.height, 0, layout.horzResolution,
                         layout.vertResolution, &hImage));
  // Holds the image while the steps below can still fail; pHImage is written only after the pixels
  // are decoded.
  ScopedObject image(hImage);

  // Declared before the stream and the reader, so it is destroyed after them and the memory they
  // read from outlives both.
  ScopedBlock fetched;
  const void* bits = nullptr;
  N_CHECK(BitsOf(hBitmap, description, dibSection, pixels, fetched, bits));
  HNStream hStream = nullptr;
  N_CHECK(NMemoryStreamCreateFromBufferForRead(bits, pixels.dataSize, &hStream));
  const ScopedObject stream(hStream);
  HNBinaryReader hReader = nullptr;
  N_CHECK(NBinaryReaderCreate(hStream, NFalse, N_BYTE_ORDER_LITTLE_ENDIAN, &hReader));
  const ScopedObject reader(hReader);
  N_CHECK(BmpDecodePixels(hReader, ImageOf(hImage), pixels));
  *pHImage = image.Release();
  return N_OK;
}

}  // namespace
}  // namespace nraster::bmp

NResult BmpLoadImageFromHBitmap(HBITMAP hBitmap, HNImage* pHImage) {
  NErrorReset();
  N_CHECK(nraster::bmp::LoadImageFromHBitmap(hBitmap, pHImage));
  return N_OK;
}
