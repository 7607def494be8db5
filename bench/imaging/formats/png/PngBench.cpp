// Decoding and encoding a 1920 x 1080 photo-like RGB image as PNG through
// the codec exports, against libpng called directly on the same bytes in the
// same run. The direct calls do what the exports do: a new output buffer per
// decode, libpng's default filters at compression level 6. The file is also
// decoded from disk, ours through the core's file stream and libpng through
// stdio.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "Png.h"
#include "formats/CodecBenchSupport.h"
#include "support/PeerComparison.h"

namespace {

// Shared by our encoder, libpng's encoder and the file to decode. The titles in RegisterBenchmarks
// repeat the 6 as text.
constexpr int kPngLevel = 6;

using bench::Check;
using codecbench::Bytes;
using codecbench::kPixels;
using codecbench::OursLoad;
using codecbench::OursSave;
using codecbench::Photo;
using codecbench::Saved;

const Bytes& PngFile() {
  // Saved on the first call and kept, so the memory and disk benchmarks on both sides decode the
  // same bytes.
  static const Bytes file = Saved(PngSaveImageToMemory, kPngLevel);
  return file;
}

struct PngSource {
  // Borrowed, so the vector has to outlive the read struct that uses this source.
  const Bytes* bytes;
  std::size_t position;
};

void ReadPngBytes(png_structp png, png_bytep data, size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // libpng expects the full length and this callback has no way to report a short read, so the
  // range is checked before the copy.
  Check(source->position + length <= source->bytes->size(), "png read");
  std::memcpy(data, source->bytes->data() + source->position, length);
  source->position += length;
}

void AppendPngBytes(png_structp png, png_bytep data, size_t length) {
  auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

// Passed in place of a null, for which libpng would install its stdio flush and treat the Bytes
// pointer as a FILE.
void NoFlush(png_structp) {}

// libpng's decode of the file its read struct is set up to read, into a new
// buffer as ours makes; the struct is destroyed.
void DecodeWithLibpng(png_structp png) {
  png_infop info = png_create_info_struct(png);
  png_read_info(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // Rows are padded to 4 bytes: 1920 RGB pixels fill 5760 exactly, 1919 would need 5757 and get
  // 5760. No conversions are set, so the row size follows the file's own format.
  const std::size_t stride = (png_get_rowbytes(png, info) + 3) / 4 * 4;
  auto* pixels = static_cast<unsigned char*>(std::malloc(stride * height));
  std::vector<png_bytep> rows(height);
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels + y * stride;
  png_read_image(png, rows.data());
  // Clears only the local copy of the pointer; the caller's copy dangles from here on and must not
  // be used again.
  png_destroy_read_struct(&png, &info, nullptr);
  benchmark::DoNotOptimize(pixels);
  std::free(pixels);
}

void PeerPngDecode(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh source in each pass starts the read at byte 0 again.
    PngSource source{&PngFile(), 0};
    // The nulls select libpng's own error handlers. No setjmp is in place, so an error ends the
    // process.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_set_read_fn(png, &source, ReadPngBytes);
    DecodeWithLibpng(png);
  }
  bench::CountPixels(state, kPixels);
}

// The PNG file on disk, written once and removed when the benchmark ends.
class PngOnDisk {
 public:
  // The process id in the name keeps benchmarks that run at the same time from writing or removing
  // each other's file.
  PngOnDisk()
      : path_(std::filesystem::temp_directory_path() /
              ("png_bench_" + std::to_string(::getpid()) + ".png")) {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    Check(file != nullptr, "fopen");
    const Bytes& bytes = PngFile();
    Check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(), "fwrite");
    // Closed here so that buffered bytes reach the file before a benchmark opens it by path.
    std::fclose(file);
  }
  // A copy would hold the same path, and the first destructor to run would remove the file under
  // the other.
  PngOnDisk(const PngOnDisk&) = delete;
  PngOnDisk& operator=(const PngOnDisk&) = delete;
  ~PngOnDisk() { std::filesystem::remove(path_); }

  const char* Path() const { return path_.c_str(); }

 private:
  std::filesystem::path path_;
};

const PngOnDisk& PngPath() {
  static const PngOnDisk file;
  return file;
}

void OursPngFromFile(benchmark::State& state) {
  // Taken before the loop, so writing the file is not timed. The pointer stays valid because the
  // object behind it is static.
  const char* path = PngPath().Path();
  for (auto _ : state) {
    HNImage image = nullptr;
    Check(PngLoadImageFromFileA(path, &image) == N_OK, "load");
    benchmark::DoNotOptimize(image);
    NObjectFree(image);
  }
  bench::CountPixels(state, kPixels);
}

void PeerPngFromFile(benchmark::State& state) {
  const char* path = PngPath().Path();
  for (auto _ : state) {
    // Opening and closing belong to the timed work, as our export also starts from a path in each
    // pass.
    std::FILE* file = std::fopen(path, "rb");
    Check(file != nullptr, "fopen");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_init_io(png, file);
    DecodeWithLibpng(png);
    // libpng only borrows the FILE, so destroying the read struct leaves it open.
    std::fclose(file);
  }
  bench::CountPixels(state, kPixels);
}

void PeerPngEncode(benchmark::State& state) {
  const NImage& image = Photo().image();
  for (auto _ : state) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The output goes to a vector that starts empty in each pass, so the cost of its growth is
    // counted.
    png_set_write_fn(png, &file, AppendPngBytes, NoFlush);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Has to come before png_write_info and the rows, as the level applies to data compressed
    // later.
    png_set_compression_level(png, kPngLevel);
    png_write_info(png, info);
    std::vector<png_bytep> rows(image.height);
    // Points into the photo itself; libpng filters in its own row buffers and leaves these pixels
    // alone.
    for (NUInt y = 0; y < image.height; ++y) rows[y] = nraster::RowOf(image, 0, y);
    png_write_image(png, rows.data());
    // Writes the closing chunk; the bytes are a whole PNG file only after this call.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    benchmark::DoNotOptimize(file.data());
  }
  bench::CountPixels(state, kPixels);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  benchmark::RegisterBenchmark("PngDecode/ours", OursLoad, PngLoadImageFromMemory, PngFile);
  benchmark::RegisterBenchmark("PngDecode/libpng", PeerPngDecode);
  // The two disk benchmarks fetch the path themselves, so they are registered without extra
  // arguments, unlike the OursLoad and OursSave entries.
  benchmark::RegisterBenchmark("PngDecodeFile/ours", OursPngFromFile);
  benchmark::RegisterBenchmark("PngDecodeFile/libpng", PeerPngFromFile);
  benchmark::RegisterBenchmark("PngEncode/ours", OursSave, PngSaveImageToMemory, kPngLevel);
  benchmark::RegisterBenchmark("PngEncode/libpng", PeerPngEncode);
  // Each name here needs both an ours and a libpng benchmark registered above under the same
  // spelling.
  for (const char* codec : {"PngDecode", "PngDecodeFile", "PngEncode"}) {
    reporter.Compare({std::string(codec) + " (1920x1080 RGB, level 6)",
                      std::string(codec) + "/ours", std::string(codec) + "/libpng"});
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunComparisons(argc, argv, RegisterBenchmarks); }
