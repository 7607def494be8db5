// libtiff's own decode of a TIFF file, as the reference the reader's images
// are compared with: the raw samples of every row of every plane, in host
// byte order with the predictors undone, and the colour map.
#pragma once

#include <tiffio.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "imaging/ImagingTestSupport.h"

namespace tifftest {

// Reads one TIFF directory into plain rows of bytes through libtiff. The file is opened into a
// handle that closes it, the tags settle whether samples are interleaved in one plane or kept in a
// plane each, and tiles or scanlines then fill the same table of rows. Row y of plane p is at
// index p * height + y in either case. A tile or scanline that cannot be read makes the whole
// result empty.
struct LibtiffImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t samplesPerPixel = 0;
  std::uint16_t photometric = 0;
  // The rows of each plane, plane after plane.
  std::vector<imagingtest::Bytes> rows;
  // Red, green and blue thirds; empty without a colour map.
  std::vector<std::uint16_t> colorMap;
};

// unique_ptr calls this only for a non-null pointer, so a failed open closes nothing.
struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// The handle is null when libtiff cannot open the file, so callers must test it. The warning
// handler is global to libtiff and stays off after the call.
inline TiffHandle OpenWithLibtiff(const std::filesystem::path& path) {
  TIFFSetWarningHandler(nullptr);
  return TiffHandle(TIFFOpen(path.c_str(), "r"));
}

// Copies the rows of each tile into place, clamped to the image.
inline bool ReadTiles(TIFF* tif, LibtiffImage& image, std::uint16_t planes,
                      std::uint16_t samplesPerRow) {
  std::uint32_t tileWidth = 0;
  std::uint32_t tileLength = 0;
  TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
  TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength);
  // Edge tiles are stored at full size too, so one buffer of a whole tile serves for all of them.
  std::vector<NByte> tile(static_cast<std::size_t>(TIFFTileSize(tif)));
  const auto tileRow = static_cast<std::size_t>(TIFFTileRowSize(tif));
  const std::size_t bitsPerPixel = std::size_t{image.bitsPerSample} * samplesPerRow;
  for (std::uint16_t p = 0; p < planes; ++p) {
    for (std::uint32_t y = 0; y < image.height; y += tileLength) {
      for (std::uint32_t x = 0; x < image.width; x += tileWidth) {
        if (TIFFReadTile(tif, tile.data(), x, y, 0, p) < 0) return false;
        // Leaves out the padding right of the image: with 24-bit pixels, width 100 and tiles of
        // 64, the second tile has 36 pixels to copy, 108 bytes. The + 7 rounds a partly used last
        // byte up.
        const std::size_t bytes = (bitsPerPixel * std::min(tileWidth, image.width - x) + 7) / 8;
        for (std::uint32_t r = 0; r < tileLength && y + r < image.height; ++r) {
          const NByte* from = tile.data() + r * tileRow;
          std::copy(from, from + bytes,
                    image.rows[p * image.height + y + r].begin() + bitsPerPixel * x / 8);
        }
      }
    }
  }
  return true;
}

// The directory libtiff stands on.
inline std::optional<LibtiffImage> ReadWithLibtiff(TIFF* tif) {
  LibtiffImage image;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &image.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &image.height);
  // The defaulted calls supply the TIFF default when a tag is absent, such as 1 bit and 1 sample.
  // Width, height and photometric are read without one and stay 0.
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &image.bitsPerSample);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &image.samplesPerPixel);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &image.photometric);
  const bool separate = planar == PLANARCONFIG_SEPARATE;
  const std::uint16_t planes = separate ? image.samplesPerPixel : 1;
  const std::uint16_t samplesPerRow = separate ? 1 : image.samplesPerPixel;
  // Rows end on a whole byte: 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes.
  const std::size_t rowSize =
      (std::size_t{image.bitsPerSample} * samplesPerRow * image.width + 7) / 8;
  image.rows.assign(std::size_t{planes} * image.height, imagingtest::Bytes(rowSize));
  if (TIFFIsTiled(tif)) {
    if (!ReadTiles(tif, image, planes, samplesPerRow)) return std::nullopt;
  } else {
    std::vector<NByte> scanline(static_cast<std::size_t>(TIFFScanlineSize(tif)));
    for (std::uint16_t p = 0; p < planes; ++p) {
      // Rows are asked for from the top down, because libtiff decodes a compressed strip
      // sequentially.
      for (std::uint32_t y = 0; y < image.height; ++y) {
        if (TIFFReadScanline(tif, scanline.data(), y, p) < 0) return std::nullopt;
        std::copy(scanline.begin(), scanline.begin() + static_cast<std::ptrdiff_t>(rowSize),
                  image.rows[p * image.height + y].begin());
      }
    }
  }
  std::uint16_t* red = nullptr;
  std::uint16_t* green = nullptr;
  std::uint16_t* blue = nullptr;
  if (image.photometric == PHOTOMETRIC_PALETTE &&
      TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue)) {
    // Each third has one entry for each possible sample value: 4 bits give 16 entries, 48 in all.
    // The arrays belong to libtiff, so they are copied while the file is still open.
    const std::size_t entries = std::size_t{1} << image.bitsPerSample;
    for (const std::uint16_t* third : {red, green, blue}) {
      image.colorMap.insert(image.colorMap.end(), third, third + entries);
    }
  }
  return image;
}

}  // namespace tifftest
