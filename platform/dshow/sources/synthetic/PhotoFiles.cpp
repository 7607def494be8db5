#include "sources/synthetic/PhotoFiles.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "src/jpeg/JpegReader.h"

namespace platform::dshow::sources::synthetic {

namespace {

constexpr std::int64_t kMaxPhotoSide = 8192;

std::optional<Canvas> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  if (image.width == 0 || image.height == 0 || image.width > kMaxPhotoSide ||
      image.height > kMaxPhotoSide) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_BGR;
  Canvas canvas(image.width, image.height);
  if (png_image_finish_read(&image, nullptr, canvas.pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return canvas;
}

// The bytes from the file's position to its end; 0 when they cannot be
// told, which no JPEG fits.
std::int64_t BytesLeft(std::FILE* file) {
  struct stat status {};
  const long position = std::ftell(file);
  if (fstat(fileno(file), &status) != 0 || position < 0 || status.st_size < position) return 0;
  return status.st_size - position;
}

}  // namespace

std::optional<Canvas> ReadJpegPhoto(std::FILE* file) {
  JpegReader reader(file, BytesLeft(file));
  if (!reader.ReadHeader() || reader.Width() > kMaxPhotoSide || reader.Height() > kMaxPhotoSide) {
    return std::nullopt;
  }
  Canvas canvas(reader.Width(), reader.Height());
  // A photo that draws warnings is shown as libjpeg made it out.
  const JpegOutcome outcome = reader.ReadRows(canvas.pixels.data(), canvas.width * 3);
  if (outcome != JpegOutcome::kDecoded && outcome != JpegOutcome::kDamaged) return std::nullopt;
  return canvas;
}

std::optional<Canvas> ReadPhoto(const std::string& path) {
  if (std::optional<Canvas> png = ReadPng(path)) return png;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  return ReadJpegPhoto(file.get());
}

Canvas ScaleToFit(const Canvas& photo, std::int64_t width, std::int64_t height) {
  // The larger of the two scales that keep the photo inside the frame.
  const double scale = std::min(static_cast<double>(width) / static_cast<double>(photo.width),
                                static_cast<double>(height) / static_cast<double>(photo.height));
  Canvas scaled(std::clamp<std::int64_t>(static_cast<std::int64_t>(photo.width * scale), 1, width),
                std::clamp<std::int64_t>(static_cast<std::int64_t>(photo.height * scale), 1, height));
  for (std::int64_t row = 0; row < scaled.height; ++row) {
    const double y = std::clamp((static_cast<double>(row) + 0.5) / scale - 0.5, 0.0,
                                static_cast<double>(photo.height - 1));
    const std::int64_t y0 = static_cast<std::int64_t>(y);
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
