// Helpers of the BMP codec tests: fixture files, their reference pixels,
// images as plain samples and BMP files built field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Bmp.h"
#include "rasterlib/ImageLayout.h"
#include "NImage.h"
#include "imaging/formats/CodecTestSupport.h"

namespace bmptest {

struct ImageDeleter {
  void operator()(HNObject hImage) const { NObjectFree(hImage); }
};
using ImagePtr = std::unique_ptr<NObject, ImageDeleter>;

using codectest::Bytes;
using codectest::ReadFileBytes;

// The folder of the committed BMP fixtures and one file in it.
inline std::filesystem::path FixtureFolder() { return codectest::FixtureFolder("bmp"); }
inline std::string FixturePath(const std::string& name) { return (FixtureFolder() / name).string(); }

// Pixels as samples, channel after channel, row after row.
struct Samples {
  NUInt width = 0;
  NUInt height = 0;
  NUInt channels = 0;
  NUInt maxValue = 0;
  std::vector<NUInt> values;
};

// A P6 (PPM) or P7 (PAM) file of 8- or 16-bit samples.
inline Samples ReadNetpbm(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  Samples samples;
  std::size_t position = 0;
  const auto token = [&]() {
    while (position < bytes.size() && std::isspace(bytes[position])) ++position;
    std::string text;
    while (position < bytes.size() && !std::isspace(bytes[position]))
      text += char(bytes[position++]);
    return text;
  };
  const std::string magic = token();
  if (magic == "P6") {
    samples.width = std::stoul(token());
    samples.height = std::stoul(token());
    samples.maxValue = std::stoul(token());
    samples.channels = 3;
  } else if (magic == "P7") {
    for (std::string key = token(); key != "ENDHDR" && !key.empty(); key = token()) {
      const std::string value = token();
      if (key == "WIDTH") samples.width = std::stoul(value);
      if (key == "HEIGHT") samples.height = std::stoul(value);
      if (key == "DEPTH") samples.channels = std::stoul(value);
      if (key == "MAXVAL") samples.maxValue = std::stoul(value);
    }
  } else {
    ADD_FAILURE() << path << " is no PPM or PAM file";
    return samples;
  }
  ++position;  // the single white-space byte before the samples
  const std::size_t count = std::size_t{samples.width} * samples.height * samples.channels;
  const std::size_t sampleSize = samples.maxValue > 255 ? 2 : 1;
  if (bytes.size() < position + count * sampleSize) {
    ADD_FAILURE() << path << " is truncated";
    return samples;
  }
  for (std::size_t i = 0; i < count; ++i, position += sampleSize) {
    samples.values.push_back(sampleSize == 2 ? NUInt{bytes[position]} << 8 | bytes[position + 1]
                                             : NUInt{bytes[position]});
  }
  return samples;
}

// The image's pixels as samples: indexed images through their palette (red,
// green, blue), the others as stored, extra channel included.
inline Samples SamplesOf(HNImage hImage) {
  const NImage& image = nraster::ImageOf(hImage);
  const nraster::PixelFormatFields fields = nraster::FieldsOf(image);
  Samples samples{image.width,
                  image.height,
                  fields.IsIndexed() ? 3 : fields.channelCount,
                  fields.bitsPerSampleLog2 == 4 ? 65535u : 255u,
                  {}};
  const NUInt entrySize = fields.PixelValueSize();
  for (NUInt y = 0; y < image.height; ++y) {
    const NByte* row = nraster::RowOf(image, 0, y);
    for (NUInt x = 0; x < image.width; ++x) {
      if (fields.IsIndexed()) {
        const NUInt bits = fields.IndexBits();
        const NUInt bit = x * bits;
        const NUInt index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        EXPECT_LT(index, image.paletteLength);
        const NByte* entry = static_cast<const NByte*>(image.palette) + index * entrySize;
        samples.values.insert(samples.values.end(), {entry[0], entry[1], entry[2]});
      } else if (samples.maxValue == 65535) {
        const auto* wide = reinterpret_cast<const NUShort*>(row) + x * samples.channels;
        samples.values.insert(samples.values.end(), wide, wide + samples.channels);
      } else {
        const NByte* pixel = row + x * samples.channels;
        samples.values.insert(samples.values.end(), pixel, pixel + samples.channels);
      }
    }
  }
  return samples;
}

// The image that BmpLoadImageFromMemory reads from the bytes, or NULL.
inline ImagePtr Load(const Bytes& bytes, NResult& result) {
  HNImage hImage = nullptr;
  result = BmpLoadImageFromMemory(bytes.data(), bytes.size(), &hImage);
  return ImagePtr(hImage);
}

// A BMP file built field by field: a file header and an info header of any
// size, then whatever the test appends.
struct BmpFile {
  NUInt fileSize = 0;
  NUShort hotSpotX = 0;
  NUShort hotSpotY = 0;
  // Computed (right after header, trailing masks and palette) when 0.
  NUInt pixelDataOffset = 0;
  NUInt headerSize = 40;
  NInt width = 2;
  NInt height = 2;
  NUShort planes = 1;
  NUShort bitsPerPixel = 24;
  NUInt compression = 0;
  NUInt imageSize = 0;
  NInt horzPixelsPerMetre = 3780;
  NInt vertPixelsPerMetre = 3780;
  NUInt colorsUsed = 0;
  NUInt colorsImportant = 0;
  // Header bytes from offset 40 on (masks, colour space, OS/2 fields).
  Bytes headerTail;
  // Bytes between the header and the pixels: trailing masks, palette.
  Bytes afterHeader;
  Bytes pixels;

  static void Put16(Bytes& bytes, NUInt value) {
    bytes.push_back(NByte(value));
    bytes.push_back(NByte(value >> 8));
  }
  static void Put32(Bytes& bytes, NUInt value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
  }

  Bytes Build() const {
    Bytes header;
    Put32(header, headerSize);
    if (headerSize == 12) {
      Put16(header, NUInt(width) & 0xFFFF);
      Put16(header, NUInt(height) & 0xFFFF);
    } else {
      Put32(header, NUInt(width));
      Put32(header, NUInt(height));
    }
    Put16(header, planes);
    Put16(header, bitsPerPixel);
    for (NUInt field : {compression, imageSize, NUInt(horzPixelsPerMetre),
                        NUInt(vertPixelsPerMetre), colorsUsed, colorsImportant}) {
      Put32(header, field);
    }
    header.insert(header.end(), headerTail.begin(), headerTail.end());
    header.resize(headerSize);
    Bytes file = {'B', 'M'};
    const NUInt offset =
        pixelDataOffset != 0 ? pixelDataOffset : NUInt(14 + header.size() + afterHeader.size());
    Put32(file, fileSize);
    Put16(file, hotSpotX);
    Put16(file, hotSpotY);
    Put32(file, offset);
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), afterHeader.begin(), afterHeader.end());
    file.resize(std::max<std::size_t>(file.size(), offset));
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
  }
};

inline Bytes Words32(std::initializer_list<NUInt> values) {
  Bytes bytes;
  for (NUInt value : values) BmpFile::Put32(bytes, value);
  return bytes;
}

}  // namespace bmptest
