// WSQ encoding and decoding of an 800 x 750 print at 0.75 bits per pixel,
// against libjpeg-turbo encoding and decoding JPEG of the same print at the
// quality whose file comes closest to the WSQ file's size, in the same run:
// 8-bit gray in and out on both sides, one output buffer per decode, one
// thread. Before the timings the run prints the sizes and PSNRs of both,
// and of lossless JPEG (the system's own encoder; libjpeg-turbo 2.1 has
// none), whose size shows what the lossy codecs save.
//
// The print is the first reference print of the shared test data, cut to
// 800 x 750; the benchmark does not run without it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "ImageLayout.h"
#include "Jpeg.h"
#include "NImageOperations.h"
#include "NMemory.h"
#include "PeerComparison.h"
#include "Png.h"
#include "Wsq.h"

namespace {

constexpr NUInt kWidth = 800;
constexpr NUInt kHeight = 750;
// 600,000 pixels, which is also the raw size in bytes at 8 bits each. Being a double, it keeps the
// rates and the bits per pixel out of integer division.
constexpr double kPixels = double{kWidth} * kHeight;
constexpr float kBitRate = 0.75f;

using Bytes = std::vector<unsigned char>;

// Aborts instead of returning, so callers may use a step's outputs right after it without testing
// them again.
void Check(bool succeeded, const char* what) {
  if (!succeeded) {
    std::fprintf(stderr, "%s failed\n", what);
    std::abort();
  }
}

// The environment variable, when set, takes precedence over the folder compiled in.
std::filesystem::path PrintPath() {
  const char* root = std::getenv("GLIMRA_SHARED_DATA");
  return std::filesystem::path(root != nullptr ? root : GLIMRA_SHARED_DATA_DIR) /
         "formats/wsq/fp-1.png";
}

// The print, 8-bit gray, rows exactly kWidth bytes apart.
class Print {
 public:
  // Cuts the top left 800 x 750 pixels out of the loaded file. The close row spacing matters: Psnr
  // and PeerJpegEncode find a row at row * kWidth and never ask for a stride.
  Print() {
    HNImage whole = nullptr;
    Check(PngLoadImageFromFileA(PrintPath().c_str(), &whole) == N_OK, "loading the print");
    Check(NImageCreateFromImagePart(NPF_GRAY8, kWidth, whole, 0, 0, kWidth, kHeight, &handle_) ==
              N_OK,
          "cutting the print");
    NObjectFree(whole);
  }
  // The destructor frees the handle, so a copy would free it a second time.
  Print(const Print&) = delete;
  Print& operator=(const Print&) = delete;
  ~Print() { NObjectFree(handle_); }

  HNImage handle() const { return handle_; }
  const NByte* pixels() const { return static_cast<const NByte*>(image().planes[0]); }
  const NImage& image() const { return nraster::ImageOf(handle_); }

 private:
  HNImage handle_ = nullptr;
};

// Loaded on first use rather than at program start, which gives main the chance to skip the run
// when the file is absent; loading would abort then.
const Print& ThePrint() {
  static const Print print;
  return print;
}

// Peak signal-to-noise ratio in dB against the print. The decoded pixels must be 800 x 750 bytes
// without row padding. A mean squared error of 1 makes squares 600,000 and the result 10 *
// log10(65025), about 48.1 dB; an exact copy leaves squares at 0 and gives infinity.
double Psnr(const NByte* decoded) {
  const NByte* original = ThePrint().pixels();
  double squares = 0;
  for (std::size_t i = 0; i < kWidth * kHeight; ++i) {
    squares += std::pow(original[i] - decoded[i], 2);
  }
  return 10 * std::log10(255.0 * 255.0 * kPixels / squares);
}

// Saves the print and copies the result into a vector, so that the library's buffer can go back
// through NFree at once and the cached files need no special release.
Bytes SavedWith(NResult (*save)(HNImage, void**, NSizeType*)) {
  void* buffer = nullptr;
  NSizeType size = 0;
  Check(save(ThePrint().handle(), &buffer, &size) == N_OK, "save");
  Bytes bytes(static_cast<unsigned char*>(buffer), static_cast<unsigned char*>(buffer) + size);
  NFree(buffer);
  return bytes;
}

const Bytes& WsqFile() {
  // The lambda fixes the bit rate to fit SavedWith's signature. It captures nothing, which is what
  // lets it convert to a plain function pointer.
  static const Bytes file = SavedWith([](HNImage image, void** buffer, NSizeType* size) {
    return WsqSaveImageToMemory(image, kBitRate, buffer, size);
  });
  return file;
}

const Bytes& LosslessJpegFile() {
  static const Bytes file = SavedWith(LosslessJpegSaveImageToMemory);
  return file;
}

// libjpeg-turbo directly, gray in and out. Errors abort: the input is known
// to be good.
Bytes PeerJpegEncode(int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  // The error manager has to be in place before jpeg_create_compress, which may already report
  // errors through it.
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  // Starting from null and 0 makes jpeg_mem_dest allocate the output with malloc and enlarge it as
  // needed. Both variables hold their final values only after jpeg_finish_compress, and the block
  // is ours to release with free.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  // The defaults depend on the input colour space, so that is set first. They also reset the
  // quantisation tables, so the quality must follow them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg's row type is not const, though the compressor only reads the row. Each write
    // advances next_scanline, which ends the loop.
    JSAMPROW row = const_cast<NByte*>(ThePrint().pixels()) + cinfo.next_scanline * kWidth;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

// Pixels in a new block, as the WSQ decoder hands them out.
unsigned char* PeerJpegDecode(const Bytes& file) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  // The source is read in place, so the file's bytes must outlive the decompression.
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  // Sized from the constants and not from the header, so the file must be an 800 x 750 gray JPEG,
  // as PeerJpegEncode makes. The caller releases the block with std::free.
  auto* pixels = static_cast<unsigned char*>(std::malloc(kWidth * kHeight));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels + cinfo.output_scanline * kWidth;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

// The quality whose file size comes closest to the WSQ file's.
int SameSizeQuality() {
  // Encodes the print at all 100 qualities once and keeps the answer. Against a WSQ file of 56,000
  // bytes, sizes of 55,500 at quality 40 and 56,300 at 41 leave gaps of 500 and 300, so 41 wins.
  // On equal gaps the lower quality stays.
  static const int quality = [] {
    int best = 1;
    long bestGap = -1;
    for (int q = 1; q <= 100; ++q) {
      // The sizes are unsigned, so they become signed before the subtraction; otherwise a smaller
      // JPEG would wrap to a huge gap.
      const long gap = std::labs(static_cast<long>(PeerJpegEncode(q).size()) -
                                 static_cast<long>(WsqFile().size()));
      if (bestGap < 0 || gap < bestGap) {
        best = q;
        bestGap = gap;
      }
    }
    return best;
  }();
  return quality;
}

const Bytes& SameSizeJpegFile() {
  static const Bytes file = PeerJpegEncode(SameSizeQuality());
  return file;
}

// Besides printing, this fills the cached files and the quality, so the work of making them falls
// before the timed loops.
void PrintSizesAndQuality() {
  HNImage wsq = nullptr;
  Check(WsqLoadImageFromMemory(WsqFile().data(), WsqFile().size(), &wsq) == N_OK, "WSQ decode");
  // Psnr takes no stride, so the decoded rows must lie 800 bytes apart. As 800 is a multiple of 4,
  // padding rows to 4 bytes would add nothing.
  const double wsqPsnr = Psnr(static_cast<const NByte*>(nraster::ImageOf(wsq).planes[0]));
  NObjectFree(wsq);
  unsigned char* jpeg = PeerJpegDecode(SameSizeJpegFile());
  const double jpegPsnr = Psnr(jpeg);
  std::free(jpeg);
  // For example, 56,250 bytes give 8 * 56,250 / 600,000 = 0.75 bits per pixel.
  const auto bitsPerPixel = [](const Bytes& file) { return 8.0 * file.size() / kPixels; };
  std::printf("800 x 750 print (%.0f bytes raw):\n", kPixels);
  std::printf("  WSQ at %.2f bpp     %7zu bytes (%.3f bpp), PSNR %.2f dB\n", kBitRate,
              WsqFile().size(), bitsPerPixel(WsqFile()), wsqPsnr);
  std::printf("  JPEG quality %3d    %7zu bytes (%.3f bpp), PSNR %.2f dB\n", SameSizeQuality(),
              SameSizeJpegFile().size(), bitsPerPixel(SameSizeJpegFile()), jpegPsnr);
  std::printf("  lossless JPEG       %7zu bytes (%.3f bpp)\n", LosslessJpegFile().size(),
              bitsPerPixel(LosslessJpegFile()));
  // A ratio below 1 means the WSQ file is the smaller one; a positive difference means WSQ kept
  // the print closer to the original than JPEG did.
  std::printf("  WSQ / lossless JPEG size %.3f, WSQ - JPEG PSNR %+.2f dB\n\n",
              static_cast<double>(WsqFile().size()) / LosslessJpegFile().size(),
              wsqPsnr - jpegPsnr);
}

void WsqEncode(benchmark::State& state) {
  for (auto _ : state) {
    void* buffer = nullptr;
    NSizeType size = 0;
    Check(WsqSaveImageToMemory(ThePrint().handle(), kBitRate, &buffer, &size) == N_OK, "encode");
    benchmark::DoNotOptimize(buffer);
    NFree(buffer);
  }
  bench::CountPixels(state, kPixels);
}

// Shared by the WSQ and lossless JPEG decoders. The file comes as a function and is fetched before
// the loop, so making it is not timed. Freeing the image is part of each iteration, as it is in
// JpegDecode.
void OursDecode(benchmark::State& state, NResult (*load)(const void*, NSizeType, HNImage*),
                const Bytes& (*file)()) {
  const Bytes& bytes = file();
  for (auto _ : state) {
    HNImage image = nullptr;
    Check(load(bytes.data(), static_cast<NSizeType>(bytes.size()), &image) == N_OK, "decode");
    benchmark::DoNotOptimize(image);
    NObjectFree(image);
  }
  bench::CountPixels(state, kPixels);
}

void LosslessJpegEncode(benchmark::State& state) {
  for (auto _ : state) {
    void* buffer = nullptr;
    NSizeType size = 0;
    Check(LosslessJpegSaveImageToMemory(ThePrint().handle(), &buffer, &size) == N_OK, "encode");
    benchmark::DoNotOptimize(buffer);
    NFree(buffer);
  }
  bench::CountPixels(state, kPixels);
}

void JpegEncode(benchmark::State& state) {
  // Fetched ahead of the loop, since finding it for the first time costs 100 encodes.
  const int quality = SameSizeQuality();
  // The time includes the copy into a vector that PeerJpegEncode makes, and the release of that
  // vector when the statement ends.
  for (auto _ : state) benchmark::DoNotOptimize(PeerJpegEncode(quality).data());
  bench::CountPixels(state, kPixels);
}

void JpegDecode(benchmark::State& state) {
  for (auto _ : state) {
    unsigned char* pixels = PeerJpegDecode(SameSizeJpegFile());
    benchmark::DoNotOptimize(pixels);
    std::free(pixels);
  }
  bench::CountPixels(state, kPixels);
}

// RunComparisons calls this before it parses the command line, so the sizes and PSNRs are printed
// whichever benchmarks a filter selects.
void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  PrintSizesAndQuality();
  benchmark::RegisterBenchmark("Encode/wsq", WsqEncode);
  benchmark::RegisterBenchmark("Encode/jpeg-same-size", JpegEncode);
  benchmark::RegisterBenchmark("Encode/lossless-jpeg", LosslessJpegEncode);
  benchmark::RegisterBenchmark("Decode/wsq", OursDecode, WsqLoadImageFromMemory, WsqFile);
  benchmark::RegisterBenchmark("Decode/jpeg-same-size", JpegDecode);
  benchmark::RegisterBenchmark("Decode/lossless-jpeg", OursDecode, JpegLoadImageFromMemory,
                               LosslessJpegFile);
  reporter.Compare({"WSQ / JPEG of the same size, encode", "Encode/wsq", "Encode/jpeg-same-size"});
  reporter.Compare({"WSQ / JPEG of the same size, decode", "Decode/wsq", "Decode/jpeg-same-size"});
  reporter.Compare({"WSQ / lossless JPEG, encode", "Encode/wsq", "Encode/lossless-jpeg"});
  reporter.Compare({"WSQ / lossless JPEG, decode", "Decode/wsq", "Decode/lossless-jpeg"});
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before anything touches ThePrint. Absent data counts as a skip, hence the exit
  // code 0.
  if (!std::filesystem::exists(PrintPath())) {
    std::printf("skipped: the print %s is not there\n", PrintPath().c_str());
    return 0;
  }
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
