/*
 * Moves pictures between the image library's objects and GDI bitmaps. Library images go straight
 * into an OwnedObject and bitmap handles into an OwnedBitmap, so a throw part way releases what
 * was made; a result leaves through Share, which passes the handle to a SharedBitmap. Library
 * calls that fail end in Check or in OwnedBitmap's constructor, both of which throw with the
 * call's name.
 */
#include "stage/PhotoPictures.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "Bmp.h"
#include "NImageFile.h"
#include "NImageOperations.h"
#include "NPixelFormat.h"
#include "platform/GdiDrawing.h"
#include "platform/WinGdi.h"

namespace uigallery {

namespace {

using faceroad::OwnedObject;

void Check(NResult result, const char* call) {
  if (NFailed(result)) throw std::runtime_error(std::string(call) + " failed");
}

OwnedObject Converted(HNImage image, NPixelFormat format) {
  HNImage converted = nullptr;
  Check(NImageCreateFromImage(format, 0, image, &converted), "NImageCreateFromImage");
  return OwnedObject(converted);
}

// A bitmap handle, deleted with the object unless it was handed on.
class OwnedBitmap {
 public:
  explicit OwnedBitmap(HBITMAP bitmap, const char* call) : bitmap_(bitmap) {
    if (bitmap_ == nullptr) throw std::runtime_error(std::string(call) + " failed");
  }
  ~OwnedBitmap() {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;

  HBITMAP Get() const { return bitmap_; }
  // Leaves null behind, so the destructor does not delete a handle that now belongs to the
  // SharedBitmap.
  zandrel::SharedBitmap Share() { return zandrel::SharedBitmap(std::exchange(bitmap_, nullptr)); }

 private:
  HBITMAP bitmap_;
};

// Null stands for failure here; the callers wrap the result in an OwnedBitmap, which turns null
// into the exception.
HBITMAP BitmapOf(HNImage image) {
  HBITMAP bitmap = nullptr;
  return NSucceeded(BmpSaveImageToHBitmap(image, &bitmap)) ? bitmap : nullptr;
}

// A memory device context with a bitmap selected, as long as it lives.
class SelectedBitmap {
 public:
  explicit SelectedBitmap(HBITMAP bitmap)
      : dc_(CreateCompatibleDC(nullptr)), previous_(SelectObject(dc_, bitmap)) {}
  // The old bitmap goes back first, since GDI does not delete a bitmap that is still selected into
  // a device context.
  ~SelectedBitmap() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;

  HDC Dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace

OwnedObject LoadColourPhoto(const std::filesystem::path& file) {
  HNImage loaded = nullptr;
  if (NSucceeded(NImageCreateFromFileA(file.c_str(), nullptr, &loaded))) {
    const OwnedObject photo(loaded);
    return Converted(photo.get(), NPF_RGB24);
  }
  // The image library has no PGM codec; the tools' reader gives it in gray.
  const OwnedObject gray = faceroad::LoadGrayImage(file.string());
  return Converted(gray.get(), NPF_RGB24);
}

zandrel::SharedBitmap PictureOf(HNImage image) {
  return OwnedBitmap(BitmapOf(image), "BmpSaveImageToHBitmap").Share();
}

// The part must lie inside the image: the casts to NUInt would turn a negative left or top into a
// huge offset. A part of {40, 30, 360, 270} is cut to 320 x 240, and at 640 x 480 each of its
// pixels then covers two by two.
zandrel::SharedBitmap StretchedPart(HNImage image, const RECT& part, int width, int height) {
  HNImage cut = nullptr;
  Check(NImageCreateFromImagePart(NPF_RGB24, 0, image, static_cast<NUInt>(part.left),
                                  static_cast<NUInt>(part.top),
                                  static_cast<NUInt>(part.right - part.left),
                                  static_cast<NUInt>(part.bottom - part.top), &cut),
        "NImageCreateFromImagePart");
  const OwnedObject piece(cut);
  const OwnedBitmap source(BitmapOf(piece.get()), "BmpSaveImageToHBitmap");
  const SelectedBitmap from(source.Get());
  // Made compatible with the context that holds the source, to get its colour format; a fresh
  // memory context holds a monochrome bitmap and would give a monochrome frame.
  OwnedBitmap frame(CreateCompatibleBitmap(from.Dc(), width, height), "CreateCompatibleBitmap");
  {
    // The inner block ends the selection before the frame is handed on, so the receiver gets a
    // bitmap no context holds.
    const SelectedBitmap to(frame.Get());
    if (!StretchBlt(to.Dc(), 0, 0, width, height, from.Dc(), 0, 0, part.right - part.left,
                    part.bottom - part.top, SRCCOPY)) {
      throw std::runtime_error("StretchBlt failed");
    }
  }
  return frame.Share();
}

OwnedObject GrayOf(const zandrel::SharedBitmap& picture) {
  HNImage loaded = nullptr;
  Check(BmpLoadImageFromHBitmap(picture.Get(), &loaded), "BmpLoadImageFromHBitmap");
  const OwnedObject colour(loaded);
  return Converted(colour.get(), NPF_GRAY8);
}

}  // namespace uigallery
