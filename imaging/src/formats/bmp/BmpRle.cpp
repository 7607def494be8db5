// Run-length encoded pixels: RLE8, RLE4 and RLE24.
#include <algorithm>

#include "nbase/NCheck.h"
#include "formats/bmp/BmpPixels.h"

namespace nraster::bmp {
namespace {

enum Escape : NByte { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

// The encoded bytes, fetched in chunks and never beyond the data size. The
// data may end early: Next then reports that no byte is left.
class EncodedBytes {
 public:
  EncodedBytes(HNStream hStream, NULong dataSize) : stream_(hStream), remaining_(dataSize) {}

  NResult Next(NByte& value, bool& available) {
    if (position_ == count_) N_CHECK(Refill());
    available = position_ < count_;
    if (available) value = chunk_[position_++];
    return N_OK;
  }

 private:
  NResult Refill() {
    const size_t wanted = static_cast<size_t>(std::min<NULong>(sizeof chunk_, remaining_));
    size_t read = 0;
    if (wanted != 0) N_CHECK(NStreamRead(stream_, chunk_, wanted, &read));
    remaining_ = read < wanted ? 0 : remaining_ - read;
    position_ = 0;
    count_ = read;
    return N_OK;
  }

  HNStream stream_;
  NULong remaining_;
  NByte chunk_[128];
  size_t position_ = 0;
  size_t count_ = 0;
};

// Where the next pixel goes. Rows wrap at the padded width; pixels at or
// beyond the image width are counted but not stored.
class RleCanvas {
 public:
  RleCanvas(NImage& image, const PixelLayout& layout)
      : image_(image),
        bitsPerPixel_(layout.bitsPerPixel),
        paddedWidth_(layout.bytesPerRow * 8 / layout.bitsPerPixel),
        bottomUp_(layout.bottomUp) {}

  bool Complete() const { return row_ >= image_.height; }
  // The last run or copy ended exactly at a row wrap.
  bool JustWrapped() const { return justWrapped_; }

  // Stores one pixel (an index, or red, green and blue) and moves on.
  void Put(NByte index) { Put(index, 0, 0); }
  void Put(NByte first, NByte second, NByte third) {
    if (column_ < image_.width) {
      NByte* row = RowOf(image_, 0, bottomUp_ ? image_.height - 1 - row_ : row_);
      switch (bitsPerPixel_) {
        case 4:
          row[column_ / 2] |= column_ % 2 == 0 ? first << 4 : first & 0x0F;
          break;
        case 8:
          row[column_] = first;
          break;
        default:
          row[3 * column_] = first;
          row[3 * column_ + 1] = second;
          row[3 * column_ + 2] = third;
      }
    }
    justWrapped_ = ++column_ == paddedWidth_;
    if (justWrapped_) NextRow();
  }

  void EndLine() {
    if (!justWrapped_) NextRow();
    justWrapped_ = false;
  }

  void Delta(NByte dx, NByte dy) {
    if (column_ + dx >= paddedWidth_)
      NextRow();
    else
      column_ += dx;
    row_ = static_cast<NUInt>(std::min<NULong>(NULong{row_} + dy, image_.height));
    justWrapped_ = false;
  }

 private:
  void NextRow() {
    column_ = 0;
    ++row_;
  }

  NImage& image_;
  NUInt bitsPerPixel_;
  NULong paddedWidth_;
  bool bottomUp_;
  NULong column_ = 0;
  NUInt row_ = 0;
  bool justWrapped_ = false;
};

class RleDecoder {
 public:
  RleDecoder(HNStream hStream, NImage& image, const PixelLayout& layout)
      : bytes_(hStream, layout.dataSize), canvas_(image, layout), bits_(layout.bitsPerPixel) {}

  NResult Run() {
    while (!canvas_.Complete()) {
      NByte first = 0;
      NByte second = 0;
      bool available = false;
      N_CHECK(Read(first, second, available));
      if (!available) return N_OK;
      if (first != 0) {
        N_CHECK(Repeat(first, second));
      } else if (second == kEndOfLine) {
        canvas_.EndLine();
      } else if (second == kEndOfBitmap) {
        return N_OK;
      } else if (second == kDelta) {
        NByte dx = 0;
        NByte dy = 0;
        N_CHECK(Read(dx, dy, available));
        if (!available) return N_OK;
        canvas_.Delta(dx, dy);
      } else {
        N_CHECK(Copy(second));
      }
    }
    return N_OK;
  }

 private:
  // Two bytes, or none available when the data ends within them.
  NResult Read(NByte& a, NByte& b, bool& available) {
    N_CHECK(bytes_.Next(a, available));
    if (available) N_CHECK(bytes_.Next(b, available));
    return N_OK;
  }

  // A run of count pixels whose value starts with first: one index, two
  // alternating nibbles, or (RLE24) the first stored byte of a colour.
  NResult Repeat(NByte count, NByte first) {
    if (bits_ == 24) {
      NByte green = 0;
      NByte red = 0;
      bool available = false;
      N_CHECK(Read(green, red, available));
      if (!available) return N_OK;
      for (NUInt i = 0; i < count && !canvas_.Complete(); ++i) canvas_.Put(red, green, first);
      return N_OK;
    }
    for (NUInt i = 0; i < count && !canvas_.Complete(); ++i) {
      canvas_.Put(bits_ == 4 ? (i % 2 == 0 ? first >> 4 : first & 0x0F) : first);
    }
    return N_OK;
  }

  // An absolute copy of count pixels, padded to an even number of bytes.
  NResult Copy(NByte count) {
    NULong used = 0;
    bool available = true;
    NByte stored[3] = {};
    for (NUInt i = 0; i < count && available && !canvas_.Complete(); ++i) {
      if (bits_ == 4) {
        if (i % 2 == 0) {
          N_CHECK(bytes_.Next(stored[0], available));
          ++used;
        }
        if (available) canvas_.Put(i % 2 == 0 ? stored[0] >> 4 : stored[0] & 0x0F);
        continue;
      }
      const NUInt byteCount = bits_ / 8;
      for (NUInt b = 0; b < byteCount && available; ++b) N_CHECK(bytes_.Next(stored[b], available));
      used += byteCount;
      if (!available) break;
      if (bits_ == 24)
        canvas_.Put(stored[2], stored[1], stored[0]);
      else
        canvas_.Put(stored[0]);
    }
    if (available && used % 2 != 0) N_CHECK(bytes_.Next(stored[0], available));
    return N_OK;
  }

  EncodedBytes bytes_;
  RleCanvas canvas_;
  NUInt bits_;
};

}  // namespace

NResult BmpDecodeRle(HNBinaryReader hReader, NImage& image, const PixelLayout& layout) {
  if (layout.bitsPerPixel != 4 && layout.bitsPerPixel != 8 && layout.bitsPerPixel != 24) {
    return nbase::Fail(N_E_NOT_IMPLEMENTED);
  }
  HNStream hStream = nullptr;
  N_CHECK(NBinaryReaderGetBaseStream(hReader, &hStream));
  RleDecoder decoder(hStream, image, layout);
  N_CHECK(decoder.Run());
  return N_OK;
}

}  // namespace nraster::bmp
