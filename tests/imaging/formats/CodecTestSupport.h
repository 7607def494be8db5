// Helpers of the PNG and JPEG codec tests: files of the shared test data and
// of the committed fixtures, memory streams, owned images and their pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rasterlib/ImageLayout.h"
#include "imaging/ImagingTestSupport.h"
#include "NMemory.h"
#include "NMemoryStream.h"
#include "support/SharedData.h"

namespace codectest {

using imagingtest::Bytes;

// Sample files that the project cannot make itself.
using testsupport::SharedDataPath;

// Fixtures the project made, committed in the data/ folder beside each
// codec's tests.
inline std::filesystem::path FixtureFolder(const std::string& codec) {
  return std::filesystem::path(GLIMRA_FORMATS_FIXTURES_DIR) / codec / "data";
}

inline std::filesystem::path FixturePath(const std::string& codec, const std::string& name) {
  return FixtureFolder(codec) / name;
}

inline Bytes ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// An object freed with NObjectFree at the end of the scope.
class Owned {
 public:
  Owned() = default;
  explicit Owned(HNObject handle) : handle_(handle) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { NObjectFree(handle_); }
  HNObject get() const { return handle_; }
  HNObject* Out() {
    NObjectFree(handle_);
    handle_ = nullptr;
    return &handle_;
  }

 private:
  HNObject handle_ = nullptr;
};

// A read-only stream over bytes that must outlive it.
inline HNStream ReadStreamOver(const Bytes& bytes, Owned& stream) {
  EXPECT_EQ(NMemoryStreamCreateFromBufferForRead(bytes.data(), static_cast<NSizeType>(bytes.size()),
                                                 stream.Out()),
            N_OK);
  return stream.get();
}

// The bytes written so far to a growable memory stream.
inline Bytes WrittenBytes(HNStream stream) {
  void* buffer = nullptr;
  NLong length = 0;
  EXPECT_EQ(NMemoryStreamGetBuffer(stream, &buffer), N_OK);
  EXPECT_EQ(NStreamGetLength(stream, &length), N_OK);
  const auto* data = static_cast<const NByte*>(buffer);
  return Bytes(data, data + length);
}

using imagingtest::FreedBlock;
inline constexpr auto& BytesOf = imagingtest::BytesOfBlock;

inline const NImage& ImageOf(const Owned& image) { return nraster::ImageOf(image.get()); }

// Row y of the first plane, only the bytes the pixels occupy.
inline Bytes RowBytes(const NImage& image, NUInt y) {
  const NByte* row = nraster::RowOf(image, 0, y);
  const auto size = nraster::FieldsOf(image).MinRowSize(image.width);
  return Bytes(row, row + size);
}

// Fills every byte of the first plane with a reproducible pattern.
inline void FillPattern(const NImage& image, unsigned seed) {
  for (NUInt y = 0; y < image.height; ++y) {
    NByte* row = nraster::RowOf(image, 0, y);
    for (NUInt x = 0; x < image.stride; ++x) row[x] = static_cast<NByte>((x * 7 + y * 13) ^ seed);
  }
}

}  // namespace codectest
