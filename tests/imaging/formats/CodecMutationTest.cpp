// Damaged PNG, JPEG, WSQ, TIFF, IHead and JPEG 2000 files: bytes of small
// valid files overwritten or cut at reproducible random places, and for TIFF
// and IHead also their size and offset fields rewritten with hostile values.
// Every load must end with an image or a defined failure code, never with a
// memory fault (the tests run under AddressSanitizer), and allocate no more
// than a file under 64 KB may.
#include <zlib.h>

#include <filesystem>
#include <random>

#include "bytes/ByteCursor.h"
#include "IHead.h"
#include "Jpeg.h"
#include "Png.h"
#include "Tiff.h"
#include "imaging/formats/AllocationMeter.h"
#include "imaging/formats/CodecTestSupport.h"
#include "imaging/formats/CraftedHeaders.h"
#include "imaging/formats/ihead/IHeadTestSupport.h"
#include "imaging/formats/jpeg2000/Jpeg2KTestSupport.h"
#include "imaging/formats/wsq/WsqTestSupport.h"

namespace {

using codectest::Bytes;
using codectest::Owned;

using Loader = NResult (*)(const void*, NSizeType, HNImage*);

// A code that is not listed fails the test, so adding one here loosens the check for every format
// at once.
bool IsDefinedOutcome(NResult result) {
  switch (result) {
    case N_OK:
    case N_E_FAILED:
    case N_E_OUT_OF_MEMORY:
    case N_E_NOT_IMPLEMENTED:
    case N_E_NOT_SUPPORTED:
    case N_E_ARGUMENT:
    case N_E_ARGUMENT_OUT_OF_RANGE:
    case N_E_FORMAT:
    case N_E_END_OF_STREAM: return true;
    default: return false;
  }
}

// Gives every PNG chunk a correct CRC again, so that damage inside a chunk
// reaches the decoder instead of stopping at the checksum.
void RepairPngChecksums(Bytes& file) {
  // Chunks start after the 8-byte signature. A file cut shorter than 20 bytes never enters the
  // loop.
  std::size_t position = 8;
  // Twelve bytes are the length, type and checksum of a chunk without data, so the header reads
  // below stay inside the file.
  while (position + 12 <= file.size()) {
    const std::size_t length = std::size_t{file[position]} << 24 |
                               std::size_t{file[position + 1]} << 16 |
                               std::size_t{file[position + 2]} << 8 | file[position + 3];
    // A damaged length may point past the end, and the walk stops there. The subtraction cannot
    // wrap because of the loop condition, whereas adding the length to the position first could on
    // a 32-bit size.
    if (length > file.size() - position - 12) return;
    // The checksum covers type and data but not the length. For a first chunk with 13 data bytes
    // it runs over 17 bytes from offset 12, is stored at 29, and the next chunk starts at 33.
    const uLong crc = crc32(0, file.data() + position + 4, static_cast<uInt>(length + 4));
    // Stored with the highest byte first: the shifts are 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i)
      file[position + 8 + length + i] = static_cast<NByte>(crc >> (24 - 8 * i));
    position += length + 12;
  }
}

// The meter is created before the load and read while the image is still alive, so the count
// covers what the load requested, including blocks it has already freed.
void ExpectDefinedLoad(const Bytes& file, Loader load, const std::string& what) {
  const formatstest::AllocationMeter meter;
  Owned image;
  const NResult result = load(file.data(), static_cast<NSizeType>(file.size()), image.Out());
  // Leaves only this helper; the caller's loop goes on with the next damaged file.
  ASSERT_TRUE(IsDefinedOutcome(result)) << what << ": " << result;
  // Checks both directions: success must come with an image, and a failure must not leave a handle
  // behind.
  EXPECT_EQ(image.get() != nullptr, result == N_OK) << what;
  // The limit is 256 MiB. Without the sanitizer hooks the count stays 0 and this line passes.
  EXPECT_LE(meter.AllocatedBytes(), formatstest::kSmallFileAllocationLimit) << what;
}

// The original must not be empty, because positions are taken modulo its size. The generator
// starts from the same seed in each call, so a round depends only on the file and its number, not
// on what ran before.
void MutateAndLoad(const Bytes& original, Loader load, bool repairPng, const std::string& name) {
  std::mt19937 random(20261212);
  for (int round = 0; round < 150; ++round) {
    Bytes file = original;
    const int changes = 1 + static_cast<int>(random() % 4);
    // The right side of the assignment is evaluated first, so the value is drawn before the
    // position. Changing the order or number of draws changes the damage in the following rounds.
    for (int i = 0; i < changes; ++i) file[random() % file.size()] = static_cast<NByte>(random());
    // Cuts 30 of the 150 rounds. The new size lies between 1 and the full size, so the file is
    // never empty and now and then stays whole.
    if (round % 5 == 4) file.resize(1 + random() % file.size());
    // Runs after the cut so that it sees the final bytes. Odd rounds keep the wrong checksums,
    // which exercises the rejection as well.
    if (repairPng && round % 2 == 0) RepairPngChecksums(file);
    ExpectDefinedLoad(file, load, name + " round " + std::to_string(round));
  }
}

// The files are encoded as the test runs, so a change in the encoder also changes which damaged
// files are tried, despite the fixed seed.
TEST(CodecMutationTest, DamagedPngFilesGiveImagesOrDefinedFailures) {
  for (NPixelFormat pixelFormat : {NPF_RGB24, NPF_INDEXED4, 0x00404103u, NPF_GRAY1}) {
    MutateAndLoad(codectest::PatternPng(pixelFormat, 23, 19, 0x17), PngLoadImageFromMemory, true,
                  "png " + std::to_string(pixelFormat));
  }
}

TEST(CodecMutationTest, DamagedJpegFilesGiveImagesOrDefinedFailures) {
  for (const char* name : {"baseline-420.jpg", "progressive-420.jpg", "gray.jpg",
                           "lossless-gray-p4.jpg", "lossless-rgb-jfif-p1.jpg"}) {
    const Bytes file = codectest::ReadFileBytes(codectest::FixturePath("jpeg", name));
    // A fixture that cannot be opened reads as empty, which MutateAndLoad cannot take.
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

// Zero, one and values around the 16-bit, signed and unsigned 32-bit limits. The two ending in F0
// lie just below a limit, so that adding a small size crosses it: 0xFFFFFFF0 + 16 wraps to 0 in 32
// bits.
constexpr std::uint32_t kHostileValues[] = {0,          1,          0xFFFF,    0x10000,
                                            0x7FFFFFF0, 0x7FFFFFFF, 0xFFFFFFF0, 0xFFFFFFFF};

// Every TIFF fixture with every count and value slot of its first directory,
// and its directory offsets, rewritten in turn.
TEST(CodecMutationTest, DamagedTiffFilesGiveImagesOrDefinedFailures) {
  // The iteration order is unspecified, but it does not alter the damage, as each file restarts
  // the generator.
  for (const auto& entry : std::filesystem::directory_iterator(codectest::FixtureFolder("tiff"))) {
    if (entry.path().extension() != ".tif") continue;
    const Bytes original = codectest::ReadFileBytes(entry.path());
    const std::string name = entry.path().filename().string();
    // The allocation limit is meant for files below 64 KB, so a larger fixture does not belong
    // here.
    ASSERT_LT(original.size(), std::size_t{64} << 10) << name;
    MutateAndLoad(original, TiffLoadImageFromMemory, false, name);

    // A TIFF file starts with "MM" for big-endian or "II" for little-endian, so its first byte
    // decides.
    const nbase::ByteOrder order =
        original[0] == 'M' ? nbase::ByteOrder::kBigEndian : nbase::ByteOrder::kLittleEndian;
    nbase::ByteReader reader(original.data(), original.size(), order);
    std::uint32_t directory = 0;
    std::uint16_t entries = 0;
    // Offset 4 of the header holds the position of the first directory, which begins with its
    // 16-bit entry count.
    ASSERT_TRUE(reader.Seek(4) && reader.ReadU32(directory) && reader.Seek(directory) &&
                reader.ReadU16(entries));
    // The header's directory offset and the link to the next directory, which follows the 12-byte
    // entries. With the directory at 8 and 10 entries the link is at 8 + 2 + 120 = 130.
    std::vector<std::size_t> fields = {4, directory + 2 + 12u * entries};
    for (std::size_t i = 0; i < entries; ++i) {
      // An entry holds a 2-byte tag, a 2-byte type, a 4-byte count and a 4-byte value or offset.
      // In that example the first count is at 14 and its value at 18.
      fields.push_back(directory + 2 + 12 * i + 4);
      fields.push_back(directory + 2 + 12 * i + 8);
    }
    for (const std::size_t at : fields) {
      for (const std::uint32_t value : kHostileValues) {
        Bytes file = original;
        // Written in the file's own byte order, one field per copy. A 16-bit value occupies the
        // first two bytes of its slot, so 0x10000 reads as 0 in a little-endian file and as 1 in a
        // big-endian one.
        nbase::ByteWriter(file.data() + at, 4, order).PutU32(value);
        ExpectDefinedLoad(file, TiffLoadImageFromMemory,
                          name + " field at " + std::to_string(at) + " = " +
                              std::to_string(value));
      }
    }
  }
}

TEST(CodecMutationTest, DamagedIHeadFilesGiveImagesOrDefinedFailures) {
  std::vector<std::pair<std::string, Bytes>> fixtures;
  Owned rgb;
  ASSERT_EQ(NImageCreate(NPF_RGB24, 23, 19, 0, 500, 500, rgb.Out()), N_OK);
  codectest::FillPattern(codectest::ImageOf(rgb), 0x5C);
  codectest::FreedBlock saved;
  NSizeType size = 0;
  ASSERT_EQ(IHeadSaveImageToMemory(rgb.get(), &saved.block, &size), N_OK);
  fixtures.emplace_back("written", codectest::BytesOf(saved.block, size));
  Bytes pixels(23 * 19);
  // 37 and 251 share no factor, so the values run through 0 to 250 before they repeat: 0, 37, 74
  // and so on to 222, then 8.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<NByte>(i * 37 % 251);
  for (int predictor : {1, 4, 7}) {
    fixtures.emplace_back("compressed with predictor " + std::to_string(predictor),
                          iheadtest::CompressedFile(pixels, 23, predictor));
  }
  iheadtest::IHeadFields oneBit;
  oneBit.width = "23";
  oneBit.height = "19";
  oneBit.depth = "1";
  oneBit.align = "16";
  fixtures.emplace_back("1-bit", iheadtest::FileOf(oneBit, Bytes(19 * 2, 0x6D)));

  // Width, height, depth, compressed length and align.
  constexpr std::size_t kNumberFields[] = {114, 122, 130, 154, 162};
  for (const auto& [name, original] : fixtures) {
    MutateAndLoad(original, IHeadLoadImageFromMemory, false, name);
    for (const std::size_t at : kNumberFields) {
      // "99999999" has as many digits as the field has bytes, which leaves no room for a
      // terminator.
      for (const char* text : {"0", "9999999", "99999999", "65536", "2147483"}) {
        Bytes file = original;
        // Clears the field first so that no old digit can remain behind a shorter text: "0" put
        // over "23" could otherwise read as "03".
        std::fill(file.begin() + static_cast<std::ptrdiff_t>(at),
                  file.begin() + static_cast<std::ptrdiff_t>(at + 8), 0);
        iheadtest::Put(file, at, 8, text);
        ExpectDefinedLoad(file, IHeadLoadImageFromMemory,
                          name + " field at " + std::to_string(at) + " = " + text);
      }
    }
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
    // The remainder keeps the samples within 8 bits; for x = 7 and y = 0 the sum 280 becomes 24.
    return static_cast<OPJ_INT32>((x * 40 + y * 9) % 256);
  };
  const jpeg2ktest::CodestreamImage sycc{
      20,
      14,
      OPJ_CLRSPC_SYCC,
      {jpeg2ktest::Ramp(8), {8, false, 2, 2, chroma}, {8, false, 2, 2, chroma}}};
  const Bytes files[] = {
      jpeg2ktest::SaveWithRatio(gray.get(), 0),
      jpeg2ktest::SaveWithProfile(gray.get(), 1000),
      jpeg2ktest::SaveWithProfile(rgb.get(), 2000),
      jpeg2ktest::WithHeaderBox(
          jpeg2ktest::EncodeWithOpenJpeg(sycc),
          jpeg2ktest::Box("cdef", {0, 3, 0, 0, 0, 0, 0, 3, 0, 1, 0, 0, 0, 2, 0, 2, 0, 0, 0, 1})),
  };
  for (std::size_t i = 0; i < std::size(files); ++i) {
    // The index in the message is the position in the list above, so inserting a file renumbers
    // those after it.
    MutateAndLoad(files[i], Jpeg2KLoadImageFromMemory, false, "jp2 " + std::to_string(i));
  }
}

}  // namespace
