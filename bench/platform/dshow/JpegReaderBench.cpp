// The layer's JPEG reader, as the motion-JPEG converter calls it, against
// libjpeg-turbo decoding the same bytes without its guards, on colour
// frames at 640 x 480, 1920 x 1080 and 3840 x 2160 (4:2:0), one thread
// each, into rows allocated once, bottom row first on both sides:
// - honest files of a camera-like picture, as libjpeg writes them: baseline,
//   and in its standard progressive script;
// - crafted progressions of empty scans, a few kilobytes each
//   (support/imaging/CraftedProgressions.h): every luma coefficient refined
//   13 times in 13 bands (a valid progression, 185 scans), the whole luma
//   band refined 188 times (a bogus one), and, within what the reader lets
//   through, the luma refined twice in 16 bands and its whole band sent as
//   a first scan 189 times.
// Beside our time over the peer's, each crafted file's time over the honest
// progressive file's, on each side, which the reader keeps within a few
// times; the counter "work" is the work the reader let libjpeg do
// (src/jpeg/JpegWork.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <string>
#include <vector>

#include <jpeglib.h>

#include "imaging/CraftedProgressions.h"
#include "imaging/EncodedJpeg.h"
#include "src/filters/MjpegDecoder.h"
#include "support/PeerComparison.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Size {
  unsigned width;
  unsigned height;
};
constexpr Size kSizes[] = {{640, 480}, {1920, 1080}, {3840, 2160}};

std::int64_t Stride24(unsigned width) { return (std::int64_t{width} * 3 + 3) / 4 * 4; }

struct File {
  std::string name;
  Bytes jpeg;
  // Whether the reader decodes it, rather than refusing it.
  bool decoded;
};

std::vector<File> FilesOf(Size size) {
  const Bytes picture = imaging::CameraPicture(size.width, size.height, 3);
  const imaging::EmptyProgression frame{
      .width = size.width, .height = size.height, .components = 3, .subsampled = true};
  return {
      {"baseline", imaging::EncodeJpeg(picture, size.width, size.height, 3, {}), true},
      {"progressive", imaging::EncodeJpeg(picture, size.width, size.height, 3, {.progressive = true}), true},
      {"banded-13x13", imaging::EmptyProgressionJpeg(imaging::BandedRefinements(frame, 13)), false},
      {"repeated-188", imaging::EmptyProgressionJpeg(imaging::RepeatedRefinements(frame, 188)), false},
      {"banded-16x2", imaging::EmptyProgressionJpeg(imaging::BandedRefinements(frame, 16, 2)), true},
      {"first-scans-189", imaging::EmptyProgressionJpeg(imaging::RepeatedFirstScans(frame, 189)), true},
  };
}

// libjpeg-turbo as a program would call it: its warnings kept quiet.
void QuietWarning(j_common_ptr, int) {}

void DecodeWithLibjpeg(const Bytes& jpeg, Size size, std::vector<BYTE>& rows) {
  jpeg_decompress_struct decoder{};
  jpeg_error_mgr errors{};
  decoder.err = jpeg_std_error(&errors);
  errors.emit_message = &QuietWarning;
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, jpeg.data(), jpeg.size());
  jpeg_read_header(&decoder, TRUE);
  decoder.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&decoder);
  const std::int64_t stride = Stride24(size.width);
  constexpr JDIMENSION kMostRowsPerGroup = 16;
  JSAMPROW group[kMostRowsPerGroup];
  while (decoder.output_scanline < decoder.output_height) {
    const JDIMENSION first = decoder.output_scanline;
    const JDIMENSION count = std::min(decoder.output_height - first, kMostRowsPerGroup);
    for (JDIMENSION row = 0; row < count; ++row) {
      group[row] = rows.data() + (size.height - 1 - first - row) * stride;
    }
    jpeg_read_scanlines(&decoder, group, count);
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
}

void Register(bench::PeerRatioReporter& reporter, Size size) {
  const std::string suffix = "/" + std::to_string(size.width) + "x" + std::to_string(size.height);
  const double pixels = double{1} * size.width * size.height;
  for (const File& file : FilesOf(size)) {
    const std::string ours = "reader/" + file.name + suffix;
    const std::string peer = "libjpeg/" + file.name + suffix;
    benchmark::RegisterBenchmark(ours.c_str(), [=](benchmark::State& state) {
      std::vector<BYTE> rows(static_cast<std::size_t>(Stride24(size.width)) * size.height);
      platform::dshow::JpegWork work;
      for (auto _ : state) {
        const platform::dshow::JpegOutcome outcome =
            platform::dshow::DecodeMjpegFrame(file.jpeg.data(), std::ssize(file.jpeg), size.width, size.height,
                                              rows.data(), Stride24(size.width), &work);
        bench::Check((outcome == platform::dshow::JpegOutcome::kDecoded) == file.decoded, "DecodeMjpegFrame");
      }
      bench::CountPixels(state, pixels);
      state.counters["bytes"] = static_cast<double>(file.jpeg.size());
      state.counters["work"] = static_cast<double>(work.spent);
    });
    benchmark::RegisterBenchmark(peer.c_str(), [=](benchmark::State& state) {
      std::vector<BYTE> rows(static_cast<std::size_t>(Stride24(size.width)) * size.height);
      for (auto _ : state) {
        DecodeWithLibjpeg(file.jpeg, size, rows);
        benchmark::DoNotOptimize(rows.data());
      }
      bench::CountPixels(state, pixels);
    });
    const std::string title = file.name + suffix;
    reporter.Compare({title, ours, peer, file.decoded ? "" : "ours refuses it, the peer decodes it"});
    if (file.name == "baseline" || file.name == "progressive") continue;
    for (const char* side : {"reader", "libjpeg"}) {
      reporter.Compare({title + " over progressive, " + side, std::string(side) + "/" + title,
                        std::string(side) + "/progressive" + suffix,
                        "'ours' the crafted file, 'peer' the honest progressive one"});
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunComparisons(argc, argv, [](bench::PeerRatioReporter& reporter) {
    for (const Size size : kSizes) Register(reporter, size);
  });
}
