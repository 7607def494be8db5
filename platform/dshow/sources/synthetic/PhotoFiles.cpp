#include "sources/synthetic/PhotoFiles.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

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

struct JpegErrors {
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

[[noreturn]] void LeaveJpeg(j_common_ptr decoder) {
  std::longjmp(reinterpret_cast<JpegErrors*>(decoder->err)->escape, 1);
}

void Quiet(j_common_ptr, int) {}

// Reads into `canvas`, which has no destructor run by the jump: it is the
// caller's.
bool ReadJpegInto(std::FILE* file, Canvas& canvas) {
  jpeg_decompress_struct decoder{};
  JpegErrors errors{};
  decoder.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = &LeaveJpeg;
  errors.base.emit_message = &Quiet;
  if (setjmp(errors.escape) != 0) {
    jpeg_destroy_decompress(&decoder);
    return false;
  }
  jpeg_create_decompress(&decoder);
  jpeg_stdio_src(&decoder, file);
  jpeg_read_header(&decoder, TRUE);
  if (decoder.image_width > kMaxPhotoSide || decoder.image_height > kMaxPhotoSide) {
    jpeg_destroy_decompress(&decoder);
    return false;
  }
  decoder.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&decoder);
  canvas.width = decoder.output_width;
  canvas.height = decoder.output_height;
  canvas.pixels.resize(static_cast<std::size_t>(canvas.width * canvas.height * 3));
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW row = canvas.Row(decoder.output_scanline);
    jpeg_read_scanlines(&decoder, &row, 1);
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  return canvas.width > 0 && canvas.height > 0;
}

std::optional<Canvas> ReadJpeg(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  Canvas canvas;
  if (!ReadJpegInto(file.get(), canvas)) return std::nullopt;
  return canvas;
}

}  // namespace

std::optional<Canvas> ReadPhoto(const std::string& path) {
  if (std::optional<Canvas> png = ReadPng(path)) return png;
  return ReadJpeg(path);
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
