// PNG files made and read by libpng directly, without the codec: the
// reference the codec's results are held against.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "imaging/formats/CodecTestSupport.h"

namespace codectest {

// Runs libpng on byte vectors in memory, so that tests get pixels and files made without the
// codec. Decoding feeds libpng through a cursor over the file's bytes and returns the header
// fields, the pHYs values and the rows; encoding takes rows in the same form and collects libpng's
// output in a growing vector. libpng reports errors by a long jump, so both directions set their
// jump point before handing it any data. After an error they free the libpng structs, record a
// test failure and return an empty result.
struct RawPng {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colorType = 0;
  png_uint_32 xPixelsPerUnit = 0;
  png_uint_32 yPixelsPerUnit = 0;
  int unit = -1;            // no pHYs chunk
  std::vector<Bytes> rows;  // as stored: 16-bit samples big-endian
};

namespace png_reference_detail {

struct ByteSource {
  const Bytes* bytes;
  std::size_t position;
};

inline void ReadBytes(png_structp png, png_bytep data, size_t length) {
  auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
  // png_error does not return: it jumps back to the setjmp in DecodeWithLibpng, so a file cut
  // short never reaches the copy.
  if (source->position + length > source->bytes->size()) png_error(png, "end of data");
  std::memcpy(data, source->bytes->data() + source->position, length);
  source->position += length;
}

inline void AppendBytes(png_structp png, png_bytep data, size_t length) {
  auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

// Appended bytes are already in the vector, so there is nothing to flush. Passing a null pointer
// instead would select libpng's stdio flush, which takes the io pointer for a FILE.
inline void NoFlush(png_structp) {}

}  // namespace png_reference_detail

// Decodes without any transformation; fails the test on a libpng error.
inline RawPng DecodeWithLibpng(const Bytes& file) {
  RawPng raw;
  png_reference_detail::ByteSource source{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    ADD_FAILURE() << "libpng could not decode the file";
    return RawPng{};
  }
  png_set_read_fn(png, &source, png_reference_detail::ReadBytes);
  png_read_info(png, info);
  png_get_IHDR(png, info, &raw.width, &raw.height, &raw.bitDepth, &raw.colorType, nullptr, nullptr,
               nullptr);
  // Without the chunk this writes nothing, and the defaults of RawPng stay.
  png_get_pHYs(png, info, &raw.xPixelsPerUnit, &raw.yPixelsPerUnit, &raw.unit);
  raw.rows.assign(raw.height, Bytes(png_get_rowbytes(png, info)));
  std::vector<png_bytep> rowPointers;
  // The pointers lead into raw.rows, which must not be resized until png_read_image returns. An
  // interlaced file fills the same rows over several passes, so all of them have to exist
  // beforehand.
  for (Bytes& row : raw.rows) rowPointers.push_back(row.data());
  png_set_interlace_handling(png);
  png_read_image(png, rowPointers.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return raw;
}

// Encodes rows as stored (16-bit samples big-endian), with a pHYs chunk in
// metres when pixelsPerMetre is not 0.
inline Bytes EncodeWithLibpng(png_uint_32 width, int bitDepth, int colorType,
                              const std::vector<Bytes>& rows, png_uint_32 pixelsPerMetre = 0) {
  Bytes file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not encode the file";
    return Bytes{};
  }
  png_set_write_fn(png, &file, png_reference_detail::AppendBytes, png_reference_detail::NoFlush);
  png_set_IHDR(png, info, width, static_cast<png_uint_32>(rows.size()), bitDepth, colorType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (pixelsPerMetre != 0) {
    png_set_pHYs(png, info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  // libpng sees only a pointer and reads as many bytes as width, depth and colour type call for,
  // so each row must hold at least that many.
  for (const Bytes& row : rows) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return file;
}

}  // namespace codectest
