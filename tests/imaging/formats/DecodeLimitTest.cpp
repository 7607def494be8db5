// The readers' limit: a header that claims an image its file could not code
// is refused with -13 before the image is allocated, and a stream that does
// not tell its length holds images to the pixel limit a caller can raise.
#include "Jpeg.h"
#include "NImageFormat.h"
#include "Png.h"
#include "imaging/formats/AllocationMeter.h"
#include "imaging/formats/CraftedHeaders.h"
#include "imaging/formats/ForwardStream.h"
#include "imaging/formats/bmp/BmpTestSupport.h"

namespace {

using codectest::Bytes;
using codectest::Owned;

using MemoryLoader = NResult (*)(const void*, NSizeType, HNImage*);
using StreamLoader = NResult (*)(HNStream, HNImage*);

// Crafted files hold a few hundred bytes: none may allocate more than this.
constexpr std::uint64_t kCraftedFileAllocationLimit = std::uint64_t{4} << 20;

struct CraftedFile {
  std::string name;
  Bytes bytes;
  MemoryLoader load;
  NResult expected;
};

// Two-colour palette; the data is one run and the end of the bitmap.
bmptest::BmpFile RunLengthBmp(NUInt compression, NUShort bitsPerPixel, NInt side) {
  bmptest::BmpFile file;
  file.width = side;
  file.height = side;
  file.bitsPerPixel = bitsPerPixel;
  file.compression = compression;
  file.colorsUsed = bitsPerPixel < 16 ? 2 : 0;
  file.afterHeader = Bytes(4 * file.colorsUsed, 0x80);
  file.pixels = {0x02, 0x05, 0x00, 0x01};
  file.imageSize = static_cast<NUInt>(file.pixels.size());
  return file;
}

// An OS/2 2.x header of 64 bytes, whose own fields are all zero.
bmptest::BmpFile Rle24Bmp(NInt side) {
  bmptest::BmpFile file = RunLengthBmp(4, 24, side);
  file.headerSize = 64;
  file.pixels = {0x02, 0x10, 0x20, 0x30, 0x00, 0x01};
  file.imageSize = static_cast<NUInt>(file.pixels.size());
  return file;
}

Bytes Fixture(const std::string& codec, const std::string& name) {
  const Bytes bytes = codectest::ReadFileBytes(codectest::FixturePath(codec, name));
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

Bytes SmallPng() { return codectest::PatternPng(NPF_RGB32_ALPHA, 8, 8, 0x21); }

// The claims stay below the 4 GB block limit, which refused larger ones
// before: each of them was allocated and decoded.
std::vector<CraftedFile> CraftedFiles() {
  using codectest::JpegWithFrameSize;
  bmptest::BmpFile embeddedJpeg = RunLengthBmp(4, 24, 30000);
  embeddedJpeg.colorsUsed = 0;
  embeddedJpeg.afterHeader.clear();
  return {
      {"RLE8 65535 x 65535", RunLengthBmp(1, 8, 65535).Build(), BmpLoadImageFromMemory,
       N_E_FORMAT},
      {"RLE4 65535 x 65535", RunLengthBmp(2, 4, 65535).Build(), BmpLoadImageFromMemory,
       N_E_FORMAT},
      {"RLE24 36000 x 36000", Rle24Bmp(36000).Build(), BmpLoadImageFromMemory, N_E_FORMAT},
      {"embedded JPEG 30000 x 30000", embeddedJpeg.Build(), BmpLoadImageFromMemory,
       N_E_NOT_IMPLEMENTED},
      {"baseline gray 16384 x 16384", JpegWithFrameSize(Fixture("jpeg", "gray.jpg"), 16384, 16384),
       JpegLoadImageFromMemory, N_E_FORMAT},
      {"baseline 4:2:0 8192 x 8192",
       JpegWithFrameSize(Fixture("jpeg", "baseline-420.jpg"), 8192, 8192), JpegLoadImageFromMemory,
       N_E_FORMAT},
      {"progressive 4:2:0 12000 x 12000",
       JpegWithFrameSize(Fixture("jpeg", "progressive-420.jpg"), 12000, 12000),
       JpegLoadImageFromMemory, N_E_FORMAT},
      {"lossless gray 8192 x 8192",
       JpegWithFrameSize(Fixture("jpeg", "lossless-gray-p4.jpg"), 8192, 8192),
       JpegLoadImageFromMemory, N_E_FORMAT},
      {"PNG 65535 x 65535", codectest::PngWithSize(SmallPng(), 65535, 65535),
       PngLoadImageFromMemory, N_E_FORMAT},
  };
}

TEST(DecodeLimitTest, HeadersClaimingMoreThanTheirFileCodesAreRefusedBeforeAllocating) {
  for (const CraftedFile& file : CraftedFiles()) {
    const formatstest::AllocationMeter meter;
    Owned image;
    EXPECT_EQ(file.load(file.bytes.data(), file.bytes.size(), image.Out()), file.expected)
        << file.name;
    EXPECT_EQ(image.get(), nullptr) << file.name;
    if (formatstest::CanMeterAllocations()) {
      EXPECT_LE(meter.AllocatedBytes(), kCraftedFileAllocationLimit) << file.name;
    }
  }
}

// The limit is the densest coding of each format, so files that compress
// well still load: a run-length image of runs of 255 pixels, and a flat
// JPEG image, a few bits per block. (PNG's own test loads an image of
// zeros.)
TEST(DecodeLimitTest, FilesThatCompressWellStillLoad) {
  bmptest::BmpFile runs = RunLengthBmp(1, 8, 0);
  runs.width = 255 * 4;
  runs.height = 64;
  runs.pixels.clear();
  for (NInt y = 0; y < runs.height; ++y) {
    for (int run = 0; run < 4; ++run) runs.pixels.insert(runs.pixels.end(), {0xFF, 0x01});
    runs.pixels.insert(runs.pixels.end(), {0x00, 0x00});
  }
  runs.imageSize = static_cast<NUInt>(runs.pixels.size());
  const Bytes bmp = runs.Build();
  Owned image;
  ASSERT_EQ(BmpLoadImageFromMemory(bmp.data(), bmp.size(), image.Out()), N_OK);
  EXPECT_EQ(codectest::ImageOf(image).width, 255u * 4);

  Owned flat;
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 2048, 2048, 0, 0, 0, flat.Out()), N_OK);
  for (NUInt y = 0; y < 2048; ++y) {
    std::fill_n(nraster::RowOf(codectest::ImageOf(flat), 0, y), 2048, NByte{0x80});
  }
  codectest::FreedBlock buffer;
  NSizeType size = 0;
  ASSERT_EQ(JpegSaveImageToMemory(flat.get(), 75, &buffer.block, &size), N_OK);
  EXPECT_EQ(JpegLoadImageFromMemory(buffer.block, size, image.Out()), N_OK) << size << " bytes";
}

// Restores the process's pixel limit of streams of unknown length.
class UnknownLengthLimit {
 public:
  UnknownLengthLimit() { EXPECT_EQ(NImageFormatGetUnknownLengthPixelLimit(&saved_), N_OK); }
  UnknownLengthLimit(const UnknownLengthLimit&) = delete;
  UnknownLengthLimit& operator=(const UnknownLengthLimit&) = delete;
  ~UnknownLengthLimit() { NImageFormatSetUnknownLengthPixelLimit(saved_); }

 private:
  NULong saved_ = 0;
};

NResult LoadFromForwardStream(StreamLoader load, const Bytes& bytes, Owned& image) {
  const Owned stream(formatstest::CreateForwardStream(bytes));
  return load(stream.get(), image.Out());
}

TEST(DecodeLimitTest, StreamsOfUnknownLengthHoldImagesToAPixelLimitThatCanBeRaised) {
  const UnknownLengthLimit restore;
  NULong limit = 0;
  ASSERT_EQ(NImageFormatGetUnknownLengthPixelLimit(&limit), N_OK);
  EXPECT_EQ(limit, NULong{1} << 25);
  EXPECT_EQ(NImageFormatSetUnknownLengthPixelLimit(0), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageFormatGetUnknownLengthPixelLimit(nullptr), N_E_ARGUMENT_NULL);

  // 64 pixels of PNG, 32 x 24 of JPEG.
  const std::pair<StreamLoader, Bytes> files[] = {
      {PngLoadImageFromStream, SmallPng()},
      {JpegLoadImageFromStream, Fixture("jpeg", "baseline-444.jpg")},
  };
  for (const auto& [load, bytes] : files) {
    Owned image;
    ASSERT_EQ(LoadFromForwardStream(load, bytes, image), N_OK);
    const NULong pixels = NULong{codectest::ImageOf(image).width} * codectest::ImageOf(image).height;
    ASSERT_EQ(NImageFormatSetUnknownLengthPixelLimit(pixels - 1), N_OK);
    EXPECT_EQ(LoadFromForwardStream(load, bytes, image), N_E_FORMAT);
    ASSERT_EQ(NImageFormatSetUnknownLengthPixelLimit(pixels), N_OK);
    EXPECT_EQ(LoadFromForwardStream(load, bytes, image), N_OK);
    ASSERT_EQ(NImageFormatSetUnknownLengthPixelLimit(NULong{1} << 25), N_OK);
  }
}

// Without a length to hold it, a frame within a raised limit still has to
// fit an image block, which is checked before libjpeg sets up its buffers.
TEST(DecodeLimitTest, ARaisedLimitStillRefusesImagesPastTheBlockLimit) {
  const UnknownLengthLimit restore;
  ASSERT_EQ(NImageFormatSetUnknownLengthPixelLimit(NULong{1} << 40), N_OK);
  const Bytes file = codectest::JpegWithFrameSize(Fixture("jpeg", "baseline-420.jpg"), 65500, 65500);
  const formatstest::AllocationMeter meter;
  Owned image;
  EXPECT_EQ(LoadFromForwardStream(JpegLoadImageFromStream, file, image), N_E_ARGUMENT_OUT_OF_RANGE);
  if (formatstest::CanMeterAllocations()) {
    EXPECT_LE(meter.AllocatedBytes(), kCraftedFileAllocationLimit);
  }
}

}  // namespace
