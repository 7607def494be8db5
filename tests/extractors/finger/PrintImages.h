// Grey images for the extraction tests: drawn ones and the developer prints
// of the shared data with the resolution their set is scanned at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "rasterlib/ImageLayout.h"
#include "NGrayscaleImage.h"
#include "NImage.h"
#include "NImageFile.h"
#include "NImageOperations.h"
#include "NPixelFormat.h"
#include "common/ObjectOwner.h"
#include "finger/rows/RowImageStore.h"

namespace fingertest {

// The developer print that the tests of a whole extraction read.
inline constexpr char kRealPrint[] = "fingerprints/fvc2002/DB1_B/101_1.tif";

// A width x height grey image at ppi, each pixel from value(x, y).
inline nfeatures::ObjectOwner GrayImage(NUInt width, NUInt height, float ppi,
                                  const std::function<NInt(NInt x, NInt y)>& value) {
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreate(NPF_GRAY8, width, height, 0, ppi, ppi, &hImage), N_OK);
  nfeatures::ObjectOwner image(hImage);
  if (hImage == nullptr) return image;
  NImage& fields = nraster::ImageOf(hImage);
  for (NUInt y = 0; y < height; ++y) {
    NByte* row = static_cast<NByte*>(fields.planes[0]) + std::size_t{y} * fields.stride;
    for (NUInt x = 0; x < width; ++x) row[x] = static_cast<NByte>(value(static_cast<NInt>(x), static_cast<NInt>(y)));
  }
  return image;
}

// A print file of any format RasterLib reads, as a grey image at ppi (the
// FVC files carry no resolution of their own).
inline nfeatures::ObjectOwner LoadPrint(const std::filesystem::path& file, float ppi) {
  HNImage hSource = nullptr;
  EXPECT_EQ(NImageCreateFromFileA(file.c_str(), nullptr, &hSource), N_OK) << file;
  const nfeatures::ObjectOwner source(hSource);
  if (hSource == nullptr) return nfeatures::ObjectOwner();
  HNImage hGray = nullptr;
  EXPECT_EQ(NImageCreateFromImage(NPF_GRAY8, 0, hSource, &hGray), N_OK) << file;
  if (hGray != nullptr) {
    nraster::ImageOf(hGray).horzResolution = ppi;
    nraster::ImageOf(hGray).vertResolution = ppi;
  }
  return nfeatures::ObjectOwner(hGray);
}

// The image's pixels copied into a work image of its size, as the
// pipelines take them.
inline nfe::RowImage CopyToRows(const NImage& image, nfe::RowImageStore& store) {
  EXPECT_EQ(store.Allocate(image.width, image.height), N_OK);
  const nfe::RowImage rows = store.Image();
  for (NUInt y = 0; y < image.height; ++y) {
    const NByte* source = static_cast<const NByte*>(image.planes[0]) + std::size_t{y} * image.stride;
    std::copy_n(source, image.width, rows.Row(y));
  }
  return rows;
}

// All pixels of a work image, row after row.
inline std::vector<NByte> PixelsOf(const nfe::RowImage& rows) {
  std::vector<NByte> pixels;
  for (NUInt y = 0; y < rows.height; ++y) pixels.insert(pixels.end(), rows.Row(y), rows.Row(y) + rows.width);
  return pixels;
}

}  // namespace fingertest
