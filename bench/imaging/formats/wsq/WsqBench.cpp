// WSQ encoding and decoding of an 800 x 750 print at 0.75 bits per pixel,
// against libjpeg-turbo encoding and decoding JPEG of the same print at the
// quality whose file comes closest to the WSQ file's size, in the same run:
// 8-bit gray in and out on both sides, one output buffer per decode, one
// thread. Lossless JPEG (the system's own encoder and the JPEG reader; the
// libjpeg-turbo of Debian 12 has no lossless mode) shows what the lossy
// codecs save.
//
// Before the timings the run prints sizes and PSNRs for two prints: the
// first reference print of the shared test data cut to 800 x 750, which
// is itself a WSQ decode and so favours WSQ, and a synthetic print. The
// timings are of the reference print; without it the benchmark does not
// run.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "rasterlib/ImageLayout.h"
#include "Jpeg.h"
#include "NImageOperations.h"
#include "NMemory.h"
#include "Png.h"
#include "Wsq.h"
#include "imaging/RidgePattern.h"
#include "support/PeerComparison.h"

namespace {

constexpr NUInt kWidth = 800;
constexpr NUInt kHeight = 750;
constexpr double kPixels = double{kWidth} * kHeight;
constexpr float kBitRate = 0.75f;

using Bytes = std::vector<unsigned char>;

using bench::Check;

std::filesystem::path ReferencePrintPath() {
  const char* root = std::getenv("GLIMRA_SHARED_DATA");
  return std::filesystem::path(root != nullptr ? root : GLIMRA_SHARED_DATA_DIR) /
         "formats/wsq/fp-1.png";
}

// An 800 x 750 print, 8-bit gray, rows exactly kWidth bytes apart, and its
// files.
class Print {
 public:
  explicit Print(HNImage handle) : handle_(handle) {
    wsq_ = Saved([](HNImage image, void** buffer, NSizeType* size) {
      return WsqSaveImageToMemory(image, kBitRate, buffer, size);
    });
    losslessJpeg_ = Saved(LosslessJpegSaveImageToMemory);
    long bestGap = -1;
    for (int quality = 1; quality <= 100; ++quality) {
      const long gap =
          std::labs(static_cast<long>(EncodeJpeg(quality).size()) - static_cast<long>(wsq_.size()));
      if (bestGap < 0 || gap < bestGap) {
        jpegQuality_ = quality;
        bestGap = gap;
      }
    }
    jpeg_ = EncodeJpeg(jpegQuality_);
  }
  Print(const Print&) = delete;
  Print& operator=(const Print&) = delete;
  ~Print() { NObjectFree(handle_); }

  HNImage handle() const { return handle_; }
  const Bytes& wsq() const { return wsq_; }
  const Bytes& jpeg() const { return jpeg_; }
  const Bytes& losslessJpeg() const { return losslessJpeg_; }
  int jpegQuality() const { return jpegQuality_; }

  // libjpeg-turbo directly. Errors abort: the input is known to be good.
  Bytes EncodeJpeg(int quality) const {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = nraster::RowOf(nraster::ImageOf(handle_), 0, cinfo.next_scanline);
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes file(buffer, buffer + size);
    std::free(buffer);
    return file;
  }

  double Psnr(const NByte* decoded) const {
    const auto* original = static_cast<const NByte*>(nraster::ImageOf(handle_).planes[0]);
    double squares = 0;
    for (std::size_t i = 0; i < kWidth * kHeight; ++i) {
      squares += std::pow(original[i] - decoded[i], 2);
    }
    return 10 * std::log10(255.0 * 255.0 * kPixels / squares);
  }

 private:
  Bytes Saved(NResult (*save)(HNImage, void**, NSizeType*)) const {
    void* buffer = nullptr;
    NSizeType size = 0;
    Check(save(handle_, &buffer, &size) == N_OK, "save");
    Bytes bytes(static_cast<unsigned char*>(buffer), static_cast<unsigned char*>(buffer) + size);
    NFree(buffer);
    return bytes;
  }

  HNImage handle_;
  Bytes wsq_;
  Bytes jpeg_;
  Bytes losslessJpeg_;
  int jpegQuality_ = 0;
};

HNImage LoadReferencePrint() {
  HNImage whole = nullptr;
  Check(PngLoadImageFromFileA(ReferencePrintPath().c_str(), &whole) == N_OK, "loading the print");
  HNImage print = nullptr;
  Check(NImageCreateFromImagePart(NPF_GRAY8, kWidth, whole, 0, 0, kWidth, kHeight, &print) == N_OK,
        "cutting the print");
  NObjectFree(whole);
  return print;
}

HNImage SyntheticPrint(NUInt width = kWidth, NUInt height = kHeight) {
  const std::vector<std::uint8_t> samples = ridgepattern::RidgePattern(width, height, 7);
  HNImage print = nullptr;
  Check(NImageCreateFromData(NPF_GRAY8, width, height, width, 500, 500, width, samples.data(),
                             &print) == N_OK,
        "making the synthetic print");
  return print;
}

const Print& ReferencePrint() {
  static const Print print(LoadReferencePrint());
  return print;
}

// Pixels in a new block, as the WSQ decoder hands them out.
unsigned char* DecodeJpeg(const Bytes& file) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  auto* pixels = static_cast<unsigned char*>(std::malloc(kWidth * kHeight));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels + cinfo.output_scanline * kWidth;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return pixels;
}

void PrintSizesAndQuality(const char* title, const Print& print) {
  HNImage wsq = nullptr;
  Check(WsqLoadImageFromMemory(print.wsq().data(), print.wsq().size(), &wsq) == N_OK, "decode");
  const double wsqPsnr = print.Psnr(static_cast<const NByte*>(nraster::ImageOf(wsq).planes[0]));
  NObjectFree(wsq);
  unsigned char* jpeg = DecodeJpeg(print.jpeg());
  const double jpegPsnr = print.Psnr(jpeg);
  std::free(jpeg);
  const auto bitsPerPixel = [](const Bytes& file) { return 8.0 * file.size() / kPixels; };
  std::printf("%s, 800 x 750 (600000 bytes raw):\n", title);
  std::printf("  WSQ at %.2f bpp    %7zu bytes (%.3f bpp), PSNR %.2f dB\n", kBitRate,
              print.wsq().size(), bitsPerPixel(print.wsq()), wsqPsnr);
  std::printf("  JPEG quality %3d   %7zu bytes (%.3f bpp), PSNR %.2f dB\n", print.jpegQuality(),
              print.jpeg().size(), bitsPerPixel(print.jpeg()), jpegPsnr);
  std::printf("  lossless JPEG      %7zu bytes (%.3f bpp)\n", print.losslessJpeg().size(),
              bitsPerPixel(print.losslessJpeg()));
  std::printf("  WSQ / lossless JPEG size %.3f; WSQ - JPEG PSNR %+.2f dB\n\n",
              static_cast<double>(print.wsq().size()) / print.losslessJpeg().size(),
              wsqPsnr - jpegPsnr);
}

void WsqEncode(benchmark::State& state) {
  for (auto _ : state) {
    void* buffer = nullptr;
    NSizeType size = 0;
    Check(WsqSaveImageToMemory(ReferencePrint().handle(), kBitRate, &buffer, &size) == N_OK,
          "encode");
    benchmark::DoNotOptimize(buffer);
    NFree(buffer);
  }
  bench::CountPixels(state, kPixels);
}

void LosslessJpegEncode(benchmark::State& state) {
  for (auto _ : state) {
    void* buffer = nullptr;
    NSizeType size = 0;
    Check(LosslessJpegSaveImageToMemory(ReferencePrint().handle(), &buffer, &size) == N_OK,
          "encode");
    benchmark::DoNotOptimize(buffer);
    NFree(buffer);
  }
  bench::CountPixels(state, kPixels);
}

void JpegEncode(benchmark::State& state) {
  const Print& print = ReferencePrint();
  for (auto _ : state) benchmark::DoNotOptimize(print.EncodeJpeg(print.jpegQuality()).data());
  bench::CountPixels(state, kPixels);
}

void OursDecode(benchmark::State& state, NResult (*load)(const void*, NSizeType, HNImage*),
                const Bytes& file) {
  for (auto _ : state) {
    HNImage image = nullptr;
    Check(load(file.data(), static_cast<NSizeType>(file.size()), &image) == N_OK, "decode");
    benchmark::DoNotOptimize(image);
    NObjectFree(image);
  }
  bench::CountPixels(state, kPixels);
}

void JpegDecode(benchmark::State& state) {
  for (auto _ : state) {
    unsigned char* pixels = DecodeJpeg(ReferencePrint().jpeg());
    benchmark::DoNotOptimize(pixels);
    std::free(pixels);
  }
  bench::CountPixels(state, kPixels);
}

// A synthetic print of the size, at the benchmark's bit rate.
Bytes SyntheticWsq(NUInt width, NUInt height, float bitRate) {
  HNImage print = SyntheticPrint(width, height);
  void* buffer = nullptr;
  NSizeType size = 0;
  Check(WsqSaveImageToMemory(print, bitRate, &buffer, &size) == N_OK, "save");
  NObjectFree(print);
  Bytes bytes(static_cast<unsigned char*>(buffer), static_cast<unsigned char*>(buffer) + size);
  NFree(buffer);
  return bytes;
}

// The largest file the decoder takes without its pixel bound: 65,535
// bytes whose frame header claims 5792 x 5792 (33.5 Mpx, 512 pixels per
// byte), its blocks those of a 512 x 512 print and the rest padding after
// the end of image.
constexpr NUInt kEdgeSide = 5792;
constexpr std::size_t kEdgeLength = 65535;

Bytes EdgeWsq() {
  Bytes file = SyntheticWsq(512, 512, 1.5f);
  Check(file.size() <= kEdgeLength, "the print's file is too large");
  // SOF: the marker, its length, two calibration bytes, then height and width.
  for (std::size_t i = 0; i + 10 <= file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xA2) {
      for (const std::size_t at : {i + 6, i + 8}) {
        file[at] = static_cast<unsigned char>(kEdgeSide >> 8);
        file[at + 1] = static_cast<unsigned char>(kEdgeSide & 0xFF);
      }
      file.resize(kEdgeLength, 0);
      return file;
    }
  }
  Check(false, "no frame header");
  return file;
}

void DecodeSynthetic(benchmark::State& state, const Bytes& file, double pixels) {
  for (auto _ : state) {
    HNImage image = nullptr;
    Check(WsqLoadImageFromMemory(file.data(), static_cast<NSizeType>(file.size()), &image) == N_OK,
          "decode");
    benchmark::DoNotOptimize(image);
    NObjectFree(image);
  }
  bench::CountPixels(state, pixels);
}

// The decoder's cost per pixel from a small to a large print (Mpixel/s of
// each, and the large print's cost per pixel over the small one's), and the
// file at the edge of its pixel bound; ours alone, as the peer has no such
// files.
void RegisterScaling(bench::PeerRatioReporter& reporter) {
  for (const auto& [width, height] : {std::pair{320u, 240u}, std::pair{4096u, 4096u}}) {
    const std::string name =
        "DecodeSynthetic/" + std::to_string(width) + "x" + std::to_string(height);
    benchmark::RegisterBenchmark(name.c_str(), DecodeSynthetic,
                                 SyntheticWsq(width, height, kBitRate),
                                 static_cast<double>(width) * height);
  }
  benchmark::RegisterBenchmark("DecodeEdge/65535-bytes-5792x5792", DecodeSynthetic, EdgeWsq(),
                               double{kEdgeSide} * kEdgeSide);
  reporter.Compare({"WSQ decode, cost per pixel at 4096 x 4096 / 320 x 240",
                    "DecodeSynthetic/4096x4096", "DecodeSynthetic/320x240"});
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  PrintSizesAndQuality("Reference print (a WSQ decode itself)", ReferencePrint());
  PrintSizesAndQuality("Synthetic print", Print(SyntheticPrint()));
  const Print& print = ReferencePrint();
  benchmark::RegisterBenchmark("Encode/wsq", WsqEncode);
  benchmark::RegisterBenchmark("Encode/jpeg-same-size", JpegEncode);
  benchmark::RegisterBenchmark("Encode/lossless-jpeg", LosslessJpegEncode);
  benchmark::RegisterBenchmark("Decode/wsq", OursDecode, WsqLoadImageFromMemory, print.wsq());
  benchmark::RegisterBenchmark("Decode/jpeg-same-size", JpegDecode);
  benchmark::RegisterBenchmark("Decode/lossless-jpeg", OursDecode, JpegLoadImageFromMemory,
                               print.losslessJpeg());
  reporter.Compare({"WSQ / JPEG of the same size, encode", "Encode/wsq", "Encode/jpeg-same-size"});
  reporter.Compare({"WSQ / JPEG of the same size, decode", "Decode/wsq", "Decode/jpeg-same-size"});
  reporter.Compare({"WSQ / lossless JPEG, encode", "Encode/wsq", "Encode/lossless-jpeg"});
  reporter.Compare({"WSQ / lossless JPEG, decode", "Decode/wsq", "Decode/lossless-jpeg"});
  RegisterScaling(reporter);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::filesystem::exists(ReferencePrintPath())) {
    std::printf("skipped: the reference print %s is not there\n", ReferencePrintPath().c_str());
    return 0;
  }
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
