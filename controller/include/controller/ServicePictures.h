// The two forms in which the logon service's pictures arrive: the bytes of
// a BMP file, and the device-dependent bitmap made from them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The GDI layer's bitmap handle type.
struct HBITMAP__;

namespace zandrel {

// The bytes of a complete BMP file; empty (or null) when the service had no
// picture. Every call that answers with bytes makes a new vector.
using PictureBytes = std::shared_ptr<std::vector<std::uint8_t>>;

inline PictureBytes MakePictureBytes() { return std::make_shared<std::vector<std::uint8_t>>(); }

// A GDI bitmap handle shared by its copies; the last copy deletes it.
class SharedBitmap {
 public:
  using Handle = HBITMAP__*;

  // Holds a null handle.
  SharedBitmap() = default;
  // Takes the handle over; DeleteGdiObject releases it.
  explicit SharedBitmap(Handle handle);

  Handle Get() const noexcept { return handle_.get(); }

 private:
  std::shared_ptr<HBITMAP__> handle_;
};

// A bitmap whose handle is null: what a picture operation returns when the
// service had no picture.
inline SharedBitmap MakeEmptySharedBitmap() { return SharedBitmap(); }

// The device-dependent bitmap of the screen's format made from BMP file
// bytes; the bytes are checked as SplitBmpBytes checks them.
SharedBitmap BitmapFromBmpBytes(std::span<const std::uint8_t> bytes);

// The bitmap form of a picture operation's bytes: an empty bitmap for no
// picture, else the converted bytes.
SharedBitmap BitmapOfPicture(const PictureBytes& picture);

// The pixel bits and the bitmap information of a BMP file, both checked to
// lie within the file's bytes.
struct BmpParts {
  // The information header and its colour table, from byte 14.
  std::span<const std::uint8_t> info;
  // The rows, from the offset that the file header gives.
  std::span<const std::uint8_t> bits;
};

// Splits BMP file bytes into their parts. Bytes whose header, offset,
// dimensions, bit count, colour table or rows do not fit the bytes are
// refused with IPCUnexpectedDataException: they came from another process.
BmpParts SplitBmpBytes(std::span<const std::uint8_t> bytes);

}  // namespace zandrel
