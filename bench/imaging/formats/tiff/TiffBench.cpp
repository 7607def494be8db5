// Decoding a 2000 x 2000 photo-like RGB image from TIFF, uncompressed and
// LZW-coded, through the codec's memory load against libtiff reading the
// same bytes in the same run. libtiff writes the files (its default strip
// size) and reads them from memory with its strip reads into a new output
// of the image's size per decode, as our load allocates its image; both run
// on one thread.
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "NImageFile.h"
#include "NImageFormat.h"
#include "NMemory.h"
#include "Tiff.h"
#include "formats/tiff/HostileTiffFiles.h"
#include "support/PeerComparison.h"

namespace {

constexpr std::uint32_t kWidth = 2000;
constexpr std::uint32_t kHeight = 2000;
constexpr double kPixels = double{kWidth} * kHeight;
constexpr std::size_t kRowSize = std::size_t{kWidth} * 3;

using bench::Check;
using Bytes = std::vector<unsigned char>;

// Smooth shading with edges and a little sensor noise, like a photograph.
Bytes PhotoRows() {
  Bytes pixels(kRowSize * kHeight);
  std::uint32_t state = 2026;
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      state = state * 1103515245u + 12345u;
      const int noise = static_cast<int>(state >> 30) - 2;
      const double shade = 110 + 70 * std::sin(x / 157.0) * std::cos(y / 93.0);
      const int edge = ((x / 240 + y / 180) % 2) * 40;
      for (int c = 0; c < 3; ++c) {
        const int value = static_cast<int>(shade) + edge * (c == 1) + 25 * c + noise;
        pixels[y * kRowSize + x * 3 + c] = static_cast<unsigned char>(std::clamp(value, 0, 255));
      }
    }
  }
  return pixels;
}

// The image as libtiff writes it with the compression.
Bytes WrittenByLibtiff(std::uint16_t compression) {
  static const Bytes pixels = PhotoRows();
  char path[] = "/tmp/tiff-bench-XXXXXX";
  const int descriptor = mkstemp(path);
  Check(descriptor >= 0, "mkstemp");
  close(descriptor);
  TIFF* tif = TIFFOpen(path, "w");
  Check(tif != nullptr, "TIFFOpen");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    Check(TIFFWriteScanline(tif, const_cast<unsigned char*>(&pixels[y * kRowSize]), y, 0) == 1,
          "TIFFWriteScanline");
  }
  TIFFClose(tif);
  std::ifstream in(path, std::ios::binary);
  Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path);
  return file;
}

const Bytes& UncompressedFile() {
  static const Bytes file = WrittenByLibtiff(COMPRESSION_NONE);
  return file;
}

const Bytes& LzwFile() {
  static const Bytes file = WrittenByLibtiff(COMPRESSION_LZW);
  return file;
}

void Ours(benchmark::State& state, const Bytes& (*file)()) {
  const Bytes& bytes = file();
  for (auto _ : state) {
    HNImage image = nullptr;
    Check(TiffLoadImageFromMemory(bytes.data(), bytes.size(), &image) == N_OK, "load");
    benchmark::DoNotOptimize(image);
    NObjectFree(image);
  }
  bench::CountPixels(state, kPixels);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// libtiff over a read-only block in memory, mapped so that it reads the
// strips in place.
struct MemoryFile {
  const Bytes* bytes;
  toff_t position;
};

tsize_t ReadProc(thandle_t handle, tdata_t buffer, tsize_t size) {
  auto* file = static_cast<MemoryFile*>(handle);
  const auto available = static_cast<tsize_t>(file->bytes->size() - file->position);
  const tsize_t count = std::min(size, available);
  std::memcpy(buffer, file->bytes->data() + file->position, static_cast<std::size_t>(count));
  file->position += static_cast<toff_t>(count);
  return count;
}
tsize_t WriteProc(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  const toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : file->bytes->size();
  file->position = base + offset;
  return file->position;
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes->size(); }
int MapProc(thandle_t handle, tdata_t* base, toff_t* size) {
  const Bytes* bytes = static_cast<MemoryFile*>(handle)->bytes;
  *base = const_cast<unsigned char*>(bytes->data());
  *size = bytes->size();
  return 1;
}
void UnmapProc(thandle_t, tdata_t, toff_t) {}

void Libtiff(benchmark::State& state, const Bytes& (*file)()) {
  const Bytes& bytes = file();
  for (auto _ : state) {
    MemoryFile memory{&bytes, 0};
    TIFF* tif = TIFFClientOpen("memory", "r", &memory, ReadProc, WriteProc, SeekProc, CloseProc,
                               SizeProc, MapProc, UnmapProc);
    Check(tif != nullptr, "TIFFClientOpen");
    auto* pixels = static_cast<unsigned char*>(std::malloc(kRowSize * kHeight));
    const tstrip_t strips = TIFFNumberOfStrips(tif);
    std::size_t at = 0;
    for (tstrip_t strip = 0; strip < strips; ++strip) {
      const tmsize_t read = TIFFReadEncodedStrip(tif, strip, pixels + at, -1);
      Check(read > 0, "TIFFReadEncodedStrip");
      at += static_cast<std::size_t>(read);
    }
    benchmark::DoNotOptimize(pixels);
    std::free(pixels);
    TIFFClose(tif);
  }
  bench::CountPixels(state, kPixels);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// Every image of a hostile file read through an image file, as a caller
// who reads all pages does; the pages the reader refuses count as read.
// These cases have no peer: they show that the time stays in proportion to
// the file (16 KB against 64 KB) and well under a fifth of a second.
void OursEveryPage(benchmark::State& state, const Bytes& bytes) {
  HNImageFormat format = nullptr;
  Check(NImageFormatGetTiff(&format) == N_OK, "format");
  for (auto _ : state) {
    HNImageFile file = nullptr;
    Check(NImageFormatOpenFileFromMemory(format, bytes.data(), bytes.size(), &file) == N_OK,
          "open");
    int pages = 0;
    for (;;) {
      HNImage image = nullptr;
      const NResult result = NImageFileReadImage(file, &image);
      if (result == N_OK && image == nullptr) break;
      NObjectFree(image);
      ++pages;
    }
    benchmark::DoNotOptimize(pages);
    NObjectFree(file);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void RegisterHostileFiles() {
  // 16 bytes per row: 1350 rows make 16 KB, 5400 rows 64 KB.
  for (const auto& [name, compression] :
       {std::pair{"Lzw", std::uint16_t{5}}, std::pair{"PackBits", std::uint16_t{32773}}}) {
    for (const std::uint32_t rows : {1350u, 5400u}) {
      const std::string label = std::string("TiffSharedStrips") + name + "/" +
                                std::to_string(rows * 12 / 1000) + "KB";
      benchmark::RegisterBenchmark(label.c_str(), OursEveryPage,
                                   tiffbench::SharedStripsFile(compression, rows));
    }
  }
  // Directories that each claim about what the whole file could code.
  benchmark::RegisterBenchmark("TiffChainedDirectories/16KB", OursEveryPage,
                               tiffbench::ChainedDirectoriesFile(130, 12000, 3400, 16384));
  benchmark::RegisterBenchmark("TiffChainedDirectories/64KB", OursEveryPage,
                               tiffbench::ChainedDirectoriesFile(400, 12000, 13900, 65536));
}

}  // namespace

int main(int argc, char** argv) {
  TIFFSetWarningHandler(nullptr);
  return bench::RunComparisons(argc, argv, [](bench::PeerRatioReporter& reporter) {
    benchmark::RegisterBenchmark("TiffUncompressed/ours", Ours, UncompressedFile);
    benchmark::RegisterBenchmark("TiffUncompressed/libtiff", Libtiff, UncompressedFile);
    benchmark::RegisterBenchmark("TiffLzw/ours", Ours, LzwFile);
    benchmark::RegisterBenchmark("TiffLzw/libtiff", Libtiff, LzwFile);
    reporter.Compare({"TIFF uncompressed 2000 x 2000 RGB decode", "TiffUncompressed/ours",
                      "TiffUncompressed/libtiff"});
    reporter.Compare({"TIFF LZW 2000 x 2000 RGB decode", "TiffLzw/ours", "TiffLzw/libtiff"});
    RegisterHostileFiles();
  });
}
