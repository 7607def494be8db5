// Damaged BMP files: every fixture truncated at every length, with bits
// flipped and with its size fields rewritten, gives an image or a defined
// error code, never a crash or a touched out handle, and allocates no more
// than a file under 64 KB may.
#include <filesystem>
#include <set>

#include "imaging/formats/AllocationMeter.h"
#include "imaging/formats/bmp/BmpTestSupport.h"

namespace bmptest {
namespace {

const std::set<NResult> kDefinedResults = {
    N_OK,       N_E_NOT_IMPLEMENTED,       N_E_NOT_SUPPORTED, N_E_ARGUMENT,
    N_E_FORMAT, N_E_ARGUMENT_OUT_OF_RANGE, N_E_END_OF_STREAM,
};

// Loads the bytes; a failure must leave the out handle as it was.
void ExpectDefinedResult(const Bytes& bytes, const std::string& what) {
  NObject sentinel = {};
  HNImage hImage = &sentinel;
  const formatstest::AllocationMeter meter;
  const NResult result = BmpLoadImageFromMemory(bytes.data(), bytes.size(), &hImage);
  EXPECT_LE(meter.AllocatedBytes(), formatstest::kSmallFileAllocationLimit) << what;
  if (result == N_OK) {
    ASSERT_NE(hImage, &sentinel) << what;
    NObjectFree(hImage);
    return;
  }
  ASSERT_TRUE(kDefinedResults.contains(result)) << what << " gave " << result;
  ASSERT_EQ(hImage, &sentinel) << what;
}

std::vector<std::filesystem::path> Fixtures() {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(FixtureFolder())) {
    if (entry.path().extension() == ".bmp") paths.push_back(entry.path());
  }
  EXPECT_FALSE(paths.empty());
  return paths;
}

TEST(BmpDamagedFiles, TruncatedAtEveryLength) {
  for (const auto& path : Fixtures()) {
    const Bytes bytes = ReadFileBytes(path);
    // From one byte on: no bytes at all is no buffer (-11).
    for (std::size_t length = 1; length < bytes.size(); ++length) {
      ExpectDefinedResult(Bytes(bytes.begin(), bytes.begin() + length),
                          path.filename().string() + " cut at " + std::to_string(length));
    }
  }
}

// Every bit of the headers, and one bit of every other byte.
TEST(BmpDamagedFiles, BitsFlipped) {
  constexpr std::size_t kHeaderBytes = 138;
  for (const auto& path : Fixtures()) {
    const Bytes bytes = ReadFileBytes(path);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      for (NUInt bit = 0; bit < 8; ++bit) {
        if (i >= kHeaderBytes && bit != i % 8) continue;
        Bytes damaged = bytes;
        damaged[i] ^= NByte(1u << bit);
        ExpectDefinedResult(damaged, path.filename().string() + " byte " + std::to_string(i) +
                                         " bit " + std::to_string(bit));
      }
    }
  }
}

TEST(BmpDamagedFiles, SizeFieldsRewritten) {
  // File size, pixel data offset, header size, width, height, image size,
  // colours used, and the 16-bit width and height of OS/2 1.x headers.
  constexpr std::size_t kWordFields[] = {2, 10, 14, 18, 22, 34, 46};
  constexpr std::size_t kShortFields[] = {18, 20};
  for (const auto& path : Fixtures()) {
    const Bytes bytes = ReadFileBytes(path);
    const auto rewrite = [&](std::size_t at, std::size_t width, NUInt value) {
      if (at + width > bytes.size()) return;
      Bytes damaged = bytes;
      for (std::size_t i = 0; i < width; ++i) damaged[at + i] = NByte(value >> (8 * i));
      ExpectDefinedResult(damaged, path.filename().string() + " field at " + std::to_string(at) +
                                       " set to " + std::to_string(value));
    };
    for (std::size_t at : kWordFields) {
      const NUInt original = NUInt{bytes[at]} | NUInt{bytes[at + 1]} << 8 |
                             NUInt{bytes[at + 2]} << 16 | NUInt{bytes[at + 3]} << 24;
      for (NUInt value : {0u, 1u, 0x7FFFu, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu,
                          original - 1, original + 1, original * 2}) {
        rewrite(at, 4, value);
      }
    }
    for (std::size_t at : kShortFields) {
      for (NUInt value : {0u, 1u, 0x7FFFu, 0x8000u, 0xFFFFu}) rewrite(at, 2, value);
    }
  }
}

}  // namespace
}  // namespace bmptest
