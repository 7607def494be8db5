// Damaged PNG, JPEG, WSQ and JPEG 2000 files: bytes of small valid files overwritten or
// cut at reproducible random places. Every load must end with an image or a
// defined failure code, never with a memory fault (the tests run under
// AddressSanitizer).
#include <zlib.h>

#include <random>

#include "CodecTestSupport.h"
#include "Jpeg.h"
#include "Jpeg2KTestSupport.h"
#include "Png.h"
#include "WsqTestSupport.h"

namespace {

using codectest::Bytes;
using codectest::Owned;

using Loader = NResult (*)(const void*, NSizeType, HNImage*);

// The list is closed: a loader that returns any other code, N_E_ARGUMENT_NULL included, fails its
// round.
bool IsDefinedOutcome(NResult result) {
  switch (result) {
    case N_OK:
    case N_E_FAILED:
    case N_E_OUT_OF_MEMORY:
    case N_E_NOT_IMPLEMENTED:
    case N_E_NOT_SUPPORTED:
    case N_E_ARGUMENT:
    case N_E_ARGUMENT_OUT_OF_RANGE:
    case N_E_FORMAT: return true;
    default: return false;
  }
}

// Gives every PNG chunk a correct CRC again, so that damage inside a chunk
// reaches the decoder instead of stopping at the checksum.
void RepairPngChecksums(Bytes& file) {
  // The walk starts after the eight signature bytes. Each chunk costs twelve bytes besides its
  // data: four of length, four of type and four of CRC.
  std::size_t position = 8;
  while (position + 12 <= file.size()) {
    const std::size_t length = std::size_t{file[position]} << 24 |
                               std::size_t{file[position + 1]} << 16 |
                               std::size_t{file[position + 2]} << 8 | file[position + 3];
    // The loop condition guarantees twelve bytes from position, so the subtraction cannot wrap. A
    // damaged length that reaches past the end stops the repair, and whatever follows keeps its
    // checksum.
    if (length > file.size() - position - 12) return;
    // The CRC covers the type and the data but not the length field, hence the start at position +
    // 4 and the count of length + 4.
    const uLong crc = crc32(0, file.data() + position + 4, static_cast<uInt>(length + 4));
    // PNG stores the CRC with its highest byte first.
    for (int i = 0; i < 4; ++i)
      file[position + 8 + length + i] = static_cast<NByte>(crc >> (24 - 8 * i));
    position += length + 12;
  }
}

void MutateAndLoad(const Bytes& original, Loader load, bool repairPng, const std::string& name) {
  // The seed is fixed and the generator starts anew in each call, so the name and round in a
  // failure message are enough to repeat the damage.
  std::mt19937 random(20261212);
  for (int round = 0; round < 150; ++round) {
    Bytes file = original;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) file[random() % file.size()] = static_cast<NByte>(random());
    // Every fifth round also cuts the file, to a length from 1 to its current size, so it is never
    // empty.
    if (round % 5 == 4) file.resize(1 + random() % file.size());
    // This must follow the damage and the cut to cover both. Odd rounds keep the wrong checksums,
    // so the path that rejects them is tried as well.
    if (repairPng && round % 2 == 0) RepairPngChecksums(file);
    Owned image;
    const NResult result = load(file.data(), static_cast<NSizeType>(file.size()), image.Out());
    ASSERT_TRUE(IsDefinedOutcome(result)) << name << " round " << round << ": " << result;
    // An image must come with N_OK and with nothing else: a failure that leaves a handle behind is
    // an error, and so is a success without one.
    EXPECT_EQ(image.get() != nullptr, result == N_OK) << name << " round " << round;
  }
}

Bytes PngFixture(NPixelFormat pixelFormat) {
  Owned image;
  EXPECT_EQ(NImageCreate(pixelFormat, 23, 19, 0, 72, 72, image.Out()), N_OK);
  codectest::FillPattern(codectest::ImageOf(image), 0x17);
  codectest::FreedBlock buffer;
  NSizeType size = 0;
  EXPECT_EQ(PngSaveImageToMemory(image.get(), 6, &buffer.block, &size), N_OK);
  return codectest::BytesOf(buffer.block, size);
}

TEST(CodecMutationTest, DamagedPngFilesGiveImagesOrDefinedFailures) {
  for (NPixelFormat pixelFormat : {NPF_RGB24, NPF_INDEXED4, 0x00404103u, NPF_GRAY1}) {
    MutateAndLoad(PngFixture(pixelFormat), PngLoadImageFromMemory, true,
                  "png " + std::to_string(pixelFormat));
  }
}

TEST(CodecMutationTest, DamagedJpegFilesGiveImagesOrDefinedFailures) {
  for (const char* name : {"baseline-420.jpg", "progressive-420.jpg", "gray.jpg",
                           "lossless-gray-p4.jpg", "lossless-rgb-jfif-p1.jpg"}) {
    const Bytes file =
        codectest::ReadFileBytes(codectest::FixturePath(std::string("jpeg/") + name));
    // MutateAndLoad takes random numbers modulo the file size, so an empty file must stop here.
    ASSERT_FALSE(file.empty()) << name;
    MutateAndLoad(file, JpegLoadImageFromMemory, false, name);
  }
}

TEST(CodecMutationTest, DamagedWsqFilesGiveImagesOrDefinedFailures) {
  for (const float bitRate : {0.75f, 2.25f}) {
    const Owned image(wsqtest::RidgeImage(64, 56));
    MutateAndLoad(wsqtest::Encode(image.get(), bitRate), WsqLoadImageFromMemory, false,
                  "wsq at " + std::to_string(bitRate));
  }
}

TEST(CodecMutationTest, DamagedJpeg2KFilesGiveImagesOrDefinedFailures) {
  Owned gray;
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 40, 33, 0, 500, 500, gray.Out()), N_OK);
  codectest::FillPattern(codectest::ImageOf(gray), 0x31);
  Owned rgb;
  ASSERT_EQ(NImageCreate(NPF_RGB24, 37, 29, 0, 0, 0, rgb.Out()), N_OK);
  codectest::FillPattern(codectest::ImageOf(rgb), 0x55);
  const auto chroma = [](NUInt x, NUInt y) {
    return static_cast<OPJ_INT32>((x * 40 + y * 9) % 256);
  };
  const jpeg2ktest::CodestreamImage sycc{
      20,
      14,
      OPJ_CLRSPC_SYCC,
      {jpeg2ktest::Ramp(8), {8, false, 2, 2, chroma}, {8, false, 2, 2, chroma}}};
  // The cdef box holds big-endian 16-bit numbers: a count of 3, then channel, type and colour for
  // each entry. Channel 0 goes to colour 3, channel 1 to colour 2 and channel 2 to colour 1, so
  // the loader meets a reversed channel order.
  const Bytes files[] = {
      jpeg2ktest::SaveWithRatio(gray.get(), 0),
      jpeg2ktest::SaveWithProfile(gray.get(), 1000),
      jpeg2ktest::SaveWithProfile(rgb.get(), 2000),
      jpeg2ktest::WithHeaderBox(
          jpeg2ktest::EncodeWithOpenJpeg(sycc),
          jpeg2ktest::Box("cdef", {0, 3, 0, 0, 0, 0, 0, 3, 0, 1, 0, 0, 0, 2, 0, 2, 0, 0, 0, 1})),
  };
  for (std::size_t i = 0; i < std::size(files); ++i) {
    MutateAndLoad(files[i], Jpeg2KLoadImageFromMemory, false, "jp2 " + std::to_string(i));
  }
}

}  // namespace
