/*
 * Loads a photo from disk into a canvas and resizes canvases to a frame. ReadPhoto tries the file
 * as PNG first and, if that fails, reads its bytes and passes them to ReadJpegPhoto. Both decoders
 * check the sides given in the header before they allocate pixels, so a huge claimed size costs no
 * memory. ScaleToFit is separate and works on any canvas with non-zero sides.
 */
#include "sources/synthetic/PhotoFiles.h"

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "src/jpeg/JpegReader.h"

namespace platform::dshow::sources::synthetic {

namespace {

constexpr std::int64_t kMaxPhotoSide = 8192;

std::optional<Canvas> ReadPng(const std::string& path) {
  png_image image{};
  // libpng refuses the image unless the version is set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  if (image.width == 0 || image.height == 0 || image.width > kMaxPhotoSide ||
      image.height > kMaxPhotoSide) {
    png_image_free(&image);
    return std::nullopt;
  }
  // This format has no alpha. With no background colour given, libpng blends transparent pixels
  // onto what the buffer holds, here the canvas's zeros, so they come out over black.
  image.format = PNG_FORMAT_BGR;
  Canvas canvas(image.width, image.height);
  // A row stride of 0 means tightly packed rows, top first, which is how a canvas stores them. On
  // success libpng releases the image itself.
  if (png_image_finish_read(&image, nullptr, canvas.pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return canvas;
}

// A JPEG photo is read whole before it is decoded, and a file of more than
// 256 MiB is not taken for one: the pixels of the largest photo, 8192 x
// 8192, take 192 MiB raw.
constexpr std::uintmax_t kMostPhotoBytes = std::uintmax_t{256} << 20;

std::optional<std::vector<BYTE>> ReadFile(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // A missing file or a directory is reported through the error code, not thrown.
  if (error || size > kMostPhotoBytes) return std::nullopt;
  std::vector<BYTE> bytes(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  // A file that has become shorter since its size was taken fails here, as does one that cannot be
  // opened.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes))) return std::nullopt;
  return bytes;
}

std::optional<Canvas> ReadPhotoWith(JpegReader& reader) {
  if (!reader.ReadHeader() || reader.Width() > kMaxPhotoSide || reader.Height() > kMaxPhotoSide) {
    return std::nullopt;
  }
  Canvas canvas(reader.Width(), reader.Height());
  // A photo that draws warnings is shown as libjpeg made it out.
  const JpegOutcome outcome = reader.ReadRows(canvas.pixels.data(), canvas.width * 3);
  if (outcome != JpegOutcome::kDecoded && outcome != JpegOutcome::kDamaged) return std::nullopt;
  return canvas;
}

}  // namespace

std::optional<Canvas> ReadJpegPhoto(std::span<const BYTE> jpeg, JpegWork* work) {
  JpegReader reader(jpeg.data(), std::ssize(jpeg));
  std::optional<Canvas> photo = ReadPhotoWith(reader);
  // Filled in after the attempt and also when it failed, so the caller learns the work done on a
  // rejected photo too.
  if (work != nullptr) *work = reader.Work();
  return photo;
}

std::optional<Canvas> ReadPhoto(const std::string& path) {
  // The content decides, not the extension: a PNG named .jpg is still read as PNG.
  if (std::optional<Canvas> png = ReadPng(path)) return png;
  const std::optional<std::vector<BYTE>> jpeg = ReadFile(path);
  if (!jpeg) return std::nullopt;
  return ReadJpegPhoto(*jpeg);
}

Canvas ScaleToFit(const Canvas& photo, std::int64_t width, std::int64_t height) {
  // The larger of the two scales that keep the photo inside the frame.
  const double scale = std::min(static_cast<double>(width) / static_cast<double>(photo.width),
                                static_cast<double>(height) / static_cast<double>(photo.height));
  // An 800 x 200 photo in a 400 x 400 frame has scale min(0.5, 2) = 0.5 and becomes 400 x 100. The
  // lower bound keeps a very flat photo at least a pixel high; the upper one holds against
  // rounding past the frame.
  Canvas scaled(std::clamp<std::int64_t>(static_cast<std::int64_t>(photo.width * scale), 1, width),
                std::clamp<std::int64_t>(static_cast<std::int64_t>(photo.height * scale), 1, height));
  for (std::int64_t row = 0; row < scaled.height; ++row) {
    // Maps pixel centres, not corners. At scale 0.5 row 0 reads from 0.5, an even mix of source
    // rows 0 and 1; at scale 2 it would read from -0.25 and is clamped to 0.
    const double y = std::clamp((static_cast<double>(row) + 0.5) / scale - 0.5, 0.0,
                                static_cast<double>(photo.height - 1));
    const std::int64_t y0 = static_cast<std::int64_t>(y);
    // On the last source row both neighbours are the same row, which keeps the read inside the
    // photo.
    const std::int64_t y1 = std::min(y0 + 1, photo.height - 1);
    const double fy = y - static_cast<double>(y0);
    BYTE* out = scaled.Row(row);
    for (std::int64_t column = 0; column < scaled.width; ++column) {
      const double x = std::clamp((static_cast<double>(column) + 0.5) / scale - 0.5, 0.0,
                                  static_cast<double>(photo.width - 1));
      const std::int64_t x0 = static_cast<std::int64_t>(x);
      const std::int64_t x1 = std::min(x0 + 1, photo.width - 1);
      const double fx = x - static_cast<double>(x0);
      for (int channel = 0; channel < 3; ++channel) {
        const auto at = [&](std::int64_t r, std::int64_t c) {
          return static_cast<double>(photo.Row(r)[c * 3 + channel]);
        };
        const double top = at(y0, x0) + (at(y0, x1) - at(y0, x0)) * fx;
        const double bottom = at(y1, x0) + (at(y1, x1) - at(y1, x0)) * fx;
        *out++ = static_cast<BYTE>(top + (bottom - top) * fy + 0.5);
      }
    }
  }
  return scaled;
}

}  // namespace platform::dshow::sources::synthetic
