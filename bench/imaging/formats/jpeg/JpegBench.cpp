// Decoding and encoding a 1920 x 1080 photo-like RGB image as JPEG through
// the codec exports, against libjpeg-turbo called directly on the same bytes
// in the same run. The direct calls do what the exports do: a new output
// buffer per decode, rows read or written in blocks, libjpeg's default
// settings at quality 75. Lossless JPEG has no peer here and is reported on
// its own.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "Jpeg.h"
#include "formats/CodecBenchSupport.h"
#include "support/PeerComparison.h"

namespace {

// Both encoders and the file to decode use this value, which keeps the two sides in step. The
// titles in RegisterBenchmarks spell out 75 and have to be changed by hand.
constexpr int kQuality = 75;

using codecbench::Bytes;
using codecbench::kPixels;
using codecbench::OursLoad;
using codecbench::OursSave;
using codecbench::Photo;
using codecbench::Saved;

// Gives the lossless export the signature that Saved and OursSave call. It takes no option, so
// callers pass 0.
NResult SaveLossless(HNImage image, NInt /*unused*/, void** buffer, NSizeType* size) {
  return LosslessJpegSaveImageToMemory(image, buffer, size);
}

const Bytes& JpegFile() {
  // Saved on the first call; later calls return the same bytes, so both decoders read one file.
  static const Bytes file = Saved(JpegSaveImageToMemory, kQuality);
  return file;
}

const Bytes& LosslessJpegFile() {
  static const Bytes file = Saved(SaveLossless, 0);
  return file;
}

// libjpeg-turbo directly. Errors abort: the input is known to be good.
void PeerJpegDecode(benchmark::State& state) {
  const Bytes& file = JpegFile();
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    // Has to be set before jpeg_create_decompress, which already reports its errors through it.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Set after the header is read, which picks a default colour space, and before the start,
    // which fixes the output format.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // Rows are padded to a multiple of 4 bytes: 1920 pixels take 5760 bytes and need no padding,
    // while 5 pixels would take 16 instead of 15.
    const std::size_t stride = (std::size_t{cinfo.output_width} * 3 + 3) / 4 * 4;
    auto* pixels = static_cast<unsigned char*>(std::malloc(stride * cinfo.output_height));
    std::vector<JSAMPROW> rows(cinfo.output_height);
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels + y * stride;
    // One call may return fewer rows than asked for. output_scanline counts the rows done, so the
    // next call goes on from there.
    while (cinfo.output_scanline < cinfo.output_height) {
      jpeg_read_scanlines(&cinfo, rows.data() + cinfo.output_scanline,
                          cinfo.output_height - cinfo.output_scanline);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels);
    std::free(pixels);
  }
  bench::CountPixels(state, kPixels);
}

void PeerJpegEncode(benchmark::State& state) {
  const NImage& image = Photo().image();
  for (auto _ : state) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    // Given a null buffer, libjpeg allocates and grows its own with malloc, hence the std::free
    // below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = image.width;
    cinfo.image_height = image.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Reads in_color_space and resets the quality, so it has to come after the one and before the
    // other.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPROW> rows(image.height);
    // The row pointers lead into the photo itself; no pixels are copied.
    for (NUInt y = 0; y < image.height; ++y) rows[y] = nraster::RowOf(image, 0, y);
    while (cinfo.next_scanline < cinfo.image_height) {
      jpeg_write_scanlines(&cinfo, rows.data() + cinfo.next_scanline,
                           cinfo.image_height - cinfo.next_scanline);
    }
    // Writes out what is still held back and sets buffer and size to their final values, so
    // neither is read earlier.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
  }
  bench::CountPixels(state, kPixels);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  benchmark::RegisterBenchmark("JpegDecode/ours", OursLoad, JpegLoadImageFromMemory, JpegFile);
  benchmark::RegisterBenchmark("JpegDecode/libjpeg-turbo", PeerJpegDecode);
  benchmark::RegisterBenchmark("JpegEncode/ours", OursSave, JpegSaveImageToMemory, kQuality);
  benchmark::RegisterBenchmark("JpegEncode/libjpeg-turbo", PeerJpegEncode);
  benchmark::RegisterBenchmark("LosslessJpegDecode/ours", OursLoad, JpegLoadImageFromMemory,
                               LosslessJpegFile);
  benchmark::RegisterBenchmark("LosslessJpegEncode/ours", OursSave, SaveLossless, 0);
  // The names are built again from the codec here and have to match the registered ones. The
  // lossless pair is left out, as it has no second side.
  for (const char* codec : {"JpegDecode", "JpegEncode"}) {
    reporter.Compare({std::string(codec) + " (1920x1080 RGB, quality 75)",
                      std::string(codec) + "/ours", std::string(codec) + "/libjpeg-turbo"});
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunComparisons(argc, argv, RegisterBenchmarks); }
