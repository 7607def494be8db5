// Throughput of every path of the pixel conversion engine on 1920 x 1080
// frames, single-threaded, each beside the OpenCV call that does the same
// work on the same buffers (destination allocated once on both sides): the
// fast converters, the copy path (planar to interleaved and back), the
// direct integer converters (premultiplied to straight alpha among them)
// and the palette search. OpenCV has no palette search; it is set
// against an exact nearest-entry search with pruning written here, over the
// same 8-bit colours and palette. Where OpenCV's call does less than ours
// (dropping alpha where we composite over black), the summary says so. Each
// OpenCV call runs twice: with the vector code it picks for the processor,
// and at the x86-64 baseline (SSE2) that our library keeps to.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <string>
#include <vector>

#include "rasterlib/PixelFormatFields.h"
#include "pixels/DefaultPalettes.h"
#include "pixels/PixelConversion.h"
#include "support/OpenCvBaseline.h"
#include "support/PeerComparison.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kPixels = double{kWidth} * kHeight;

constexpr NPixelFormat kGray16 = 0x00401001u;

// A frame of the format filled with a fixed pattern: one buffer per plane,
// rows padded to 4 bytes.
struct Frame {
  explicit Frame(NPixelFormat format) : pixelFormat(format) {
    const auto fields = nraster::PixelFormatFields::Of(format);
    stride = fields.DefaultStride(kWidth);
    std::uint32_t state = 12345;
    for (NUInt p = 0; p < fields.PlaneCount(); ++p) {
      planes.emplace_back(stride * kHeight);
      for (NByte& byte : planes.back()) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<NByte>(state >> 16);
      }
    }
  }
  // The plane as an OpenCV matrix of the given element type.
  cv::Mat Mat(int type, std::size_t plane = 0) {
    return cv::Mat(kHeight, kWidth, type, planes[plane].data(), stride);
  }

  NPixelFormat pixelFormat;
  std::size_t stride = 0;
  std::vector<std::vector<NByte>> planes;
};

void ConvertFrame(Frame& dst, const Frame& src, const nraster::DefaultPalette* dstPalette,
                  const nraster::DefaultPalette* srcPalette) {
  std::vector<void*> dstPlanes;
  std::vector<const void*> srcPlanes;
  for (auto& plane : dst.planes) dstPlanes.push_back(plane.data());
  for (const auto& plane : src.planes) srcPlanes.push_back(plane.data());
  NPixelConversion* conversion = nullptr;
  if (NFailed(NPixelConversionCreate(
          dst.pixelFormat, nullptr, nullptr, dstPalette ? dstPalette->entries : nullptr,
          dstPalette ? dstPalette->length : 0, dstPlanes.data(), static_cast<NLong>(dst.stride),
          src.pixelFormat, nullptr, nullptr, srcPalette ? srcPalette->entries : nullptr,
          srcPalette ? srcPalette->length : 0, srcPlanes.data(), static_cast<NLong>(src.stride),
          kWidth, NFalse, &conversion))) {
    std::fprintf(stderr, "conversion set-up failed\n");
    std::abort();
  }
  for (int row = 0; row < kHeight; ++row) NPixelConversionRun(conversion);
  NPixelConversionFree(conversion);
}

const nraster::DefaultPalette kColorTable = nraster::DefaultPaletteFor(8, false);

// One path of ours: the formats and whether each side uses the 256-entry
// default colour table.
struct OursPath {
  NPixelFormat dst;
  NPixelFormat src;
  bool dstIndexed = false;
  bool srcIndexed = false;
};

void Ours(benchmark::State& state, OursPath path) {
  const Frame src(path.src);
  Frame dst(path.dst);
  for (auto _ : state) {
    ConvertFrame(dst, src, path.dstIndexed ? &kColorTable : nullptr,
                 path.srcIndexed ? &kColorTable : nullptr);
    benchmark::DoNotOptimize(dst.planes[0].data());
  }
  bench::CountPixels(state, kPixels);
}

// The peer's side: frames of the same formats as ours, the work on OpenCV
// matrices over them, with the vector code OpenCV picks or at the baseline.
template <typename Work>
void Peer(benchmark::State& state, NPixelFormat dstFormat, NPixelFormat srcFormat, Work work, bool atBaseline) {
  std::optional<bench::OpenCvAtBaseline> baseline;
  if (atBaseline) baseline.emplace();
  Frame src(srcFormat);
  Frame dst(dstFormat);
  for (auto _ : state) {
    work(dst, src);
    benchmark::DoNotOptimize(dst.planes[0].data());
  }
  bench::CountPixels(state, kPixels);
}

// The default colour table as OpenCV lookup tables.
cv::Mat ColorTableLut() {
  cv::Mat lut(256, 1, CV_8UC3);
  std::copy_n(kColorTable.entries, 3 * 256, lut.data);
  return lut;
}

cv::Mat GrayOfColorTableLut() {
  cv::Mat lut(1, 256, CV_8UC1);
  for (int i = 0; i < 256; ++i) {
    const NByte* entry = kColorTable.entries + 3 * i;
    lut.data[i] = static_cast<NByte>((299 * entry[0] + 587 * entry[1] + 114 * entry[2] + 500) / 1000);
  }
  return lut;
}

// An exact nearest-entry search with pruning over 8-bit colours: entries
// sorted by red, searched outwards from the colour's red until red alone is
// farther than the best entry found.
class SortedPaletteSearch {
 public:
  SortedPaletteSearch() : order_(256) {
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(),
                     [](int a, int b) { return Entry(a)[0] < Entry(b)[0]; });
    for (int i : order_) reds_.push_back(Entry(i)[0]);
  }

  NByte Find(const NByte* rgb) const {
    const int start = static_cast<int>(std::lower_bound(reds_.begin(), reds_.end(), rgb[0]) -
                                       reds_.begin());
    int best = INT32_MAX;
    int bestIndex = 0;
    const auto visit = [&](int k) {
      const int redDistance = (reds_[k] - rgb[0]) * (reds_[k] - rgb[0]);
      if (redDistance > best) return false;
      const NByte* entry = Entry(order_[k]);
      const int distance = redDistance + (entry[1] - rgb[1]) * (entry[1] - rgb[1]) +
                           (entry[2] - rgb[2]) * (entry[2] - rgb[2]);
      if (distance < best || (distance == best && order_[k] < bestIndex)) {
        best = distance;
        bestIndex = order_[k];
      }
      return true;
    };
    for (int k = start; k < 256 && visit(k); ++k) {
    }
    for (int k = start - 1; k >= 0 && visit(k); --k) {
    }
    return static_cast<NByte>(bestIndex);
  }

 private:
  static const NByte* Entry(int i) { return kColorTable.entries + 3 * i; }

  std::vector<int> order_;
  std::vector<int> reds_;
};

void ReferenceSearch(benchmark::State& state) {
  const Frame src(NPF_RGB24);
  Frame dst(NPF_INDEXED8);
  const SortedPaletteSearch search;
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      const NByte* row = src.planes[0].data() + y * src.stride;
      NByte* indices = dst.planes[0].data() + y * dst.stride;
      for (int x = 0; x < kWidth; ++x) indices[x] = search.Find(row + 3 * x);
    }
    benchmark::DoNotOptimize(dst.planes[0].data());
  }
  bench::CountPixels(state, kPixels);
}

struct PeerPath {
  const char* name;
  const char* path;
  OursPath ours;
  void (*peer)(Frame& dst, Frame& src);
  const char* peerCall;
  const char* note;
};

const PeerPath kPeerPaths[] = {
    {"Rgb24ToGray8", "fast", {NPF_GRAY8, NPF_RGB24},
     [](Frame& d, Frame& s) { cv::cvtColor(s.Mat(CV_8UC3), d.Mat(CV_8UC1), cv::COLOR_RGB2GRAY); },
     "cv::cvtColor RGB2GRAY", ""},
    {"Gray8ToRgb24", "fast", {NPF_RGB24, NPF_GRAY8},
     [](Frame& d, Frame& s) { cv::cvtColor(s.Mat(CV_8UC1), d.Mat(CV_8UC3), cv::COLOR_GRAY2RGB); },
     "cv::cvtColor GRAY2RGB", ""},
    {"Indexed8ToGray8", "fast", {NPF_GRAY8, NPF_INDEXED8, false, true},
     [](Frame& d, Frame& s) {
       static const cv::Mat lut = GrayOfColorTableLut();
       cv::LUT(s.Mat(CV_8UC1), lut, d.Mat(CV_8UC1));
     },
     "cv::LUT", "peer's table holds the gray of each entry"},
    {"Indexed8ToRgb24", "fast", {NPF_RGB24, NPF_INDEXED8, false, true},
     [](Frame& d, Frame& s) {
       static const cv::Mat lut = ColorTableLut();
       cv::Mat made = d.Mat(CV_8UC3);
       cv::applyColorMap(s.Mat(CV_8UC1), made, lut);
     },
     "cv::applyColorMap", "peer expands the indices to three channels first"},
    {"PlanarToInterleaved", "copy", {NPF_RGB24, NPF_PLANAR_RGB24},
     [](Frame& d, Frame& s) {
       const cv::Mat planes[3] = {s.Mat(CV_8UC1, 0), s.Mat(CV_8UC1, 1), s.Mat(CV_8UC1, 2)};
       cv::Mat made = d.Mat(CV_8UC3);
       cv::merge(planes, 3, made);
     },
     "cv::merge", ""},
    {"InterleavedToPlanar", "copy", {NPF_PLANAR_RGB24, NPF_RGB24},
     [](Frame& d, Frame& s) {
       cv::Mat planes[3] = {d.Mat(CV_8UC1, 0), d.Mat(CV_8UC1, 1), d.Mat(CV_8UC1, 2)};
       cv::split(s.Mat(CV_8UC3), planes);
     },
     "cv::split", ""},
    {"Gray16ToGray8", "direct", {NPF_GRAY8, kGray16},
     [](Frame& d, Frame& s) {
       cv::Mat made = d.Mat(CV_8UC1);
       s.Mat(CV_16UC1).convertTo(made, CV_8U, 255.0 / 65535.0);
     },
     "cv::Mat::convertTo", ""},
    {"Gray8ToGray16", "direct", {kGray16, NPF_GRAY8},
     [](Frame& d, Frame& s) {
       cv::Mat made = d.Mat(CV_16UC1);
       s.Mat(CV_8UC1).convertTo(made, CV_16U, 257.0);
     },
     "cv::Mat::convertTo", ""},
    {"Rgb48ToRgb24", "direct", {NPF_RGB24, NPF_RGB48},
     [](Frame& d, Frame& s) {
       cv::Mat made = d.Mat(CV_8UC3);
       s.Mat(CV_16UC3).convertTo(made, CV_8U, 1.0 / 257.0);
     },
     "cv::Mat::convertTo", ""},
    {"RgbaToRgb", "direct", {NPF_RGB24, NPF_RGB32_ALPHA},
     [](Frame& d, Frame& s) { cv::cvtColor(s.Mat(CV_8UC4), d.Mat(CV_8UC3), cv::COLOR_RGBA2RGB); },
     "cv::cvtColor RGBA2RGB", "peer drops alpha, ours composites over black"},
    {"PremultipliedToRgb", "direct", {NPF_RGB24, NPF_RGB32_PREMULTIPLIED},
     [](Frame& d, Frame& s) { cv::cvtColor(s.Mat(CV_8UC4), d.Mat(CV_8UC3), cv::COLOR_RGBA2RGB); },
     "cv::cvtColor RGBA2RGB", "both drop alpha"},
    {"RgbToRgba", "direct", {NPF_RGB32_ALPHA, NPF_RGB24},
     [](Frame& d, Frame& s) { cv::cvtColor(s.Mat(CV_8UC3), d.Mat(CV_8UC4), cv::COLOR_RGB2RGBA); },
     "cv::cvtColor RGB2RGBA", ""},
    {"RgbaToGray8", "direct", {NPF_GRAY8, NPF_RGB32_ALPHA},
     [](Frame& d, Frame& s) { cv::cvtColor(s.Mat(CV_8UC4), d.Mat(CV_8UC1), cv::COLOR_RGBA2GRAY); },
     "cv::cvtColor RGBA2GRAY", "peer ignores alpha, ours composites over black"},
    {"PremultipliedToStraight", "direct", {NPF_RGB32_ALPHA, NPF_RGB32_PREMULTIPLIED},
     [](Frame& d, Frame& s) {
       cv::cvtColor(s.Mat(CV_8UC4), d.Mat(CV_8UC4), cv::COLOR_mRGBA2RGBA);
     },
     "cv::cvtColor mRGBA2RGBA", ""},
};

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  for (const PeerPath& path : kPeerPaths) {
    const std::string ours = std::string(path.name) + "/ours";
    const std::string peer = std::string(path.name) + "/opencv";
    const std::string peerAtBaseline = peer + "/baseline";
    benchmark::RegisterBenchmark(ours.c_str(), Ours, path.ours);
    benchmark::RegisterBenchmark(peer.c_str(), Peer<void (*)(Frame&, Frame&)>, path.ours.dst,
                                 path.ours.src, path.peer, false);
    benchmark::RegisterBenchmark(peerAtBaseline.c_str(), Peer<void (*)(Frame&, Frame&)>, path.ours.dst,
                                 path.ours.src, path.peer, true);
    const std::string title = std::string(path.name) + " (" + path.path + ", " + path.peerCall;
    const std::string note = *path.note != '\0' ? std::string(path.note) + "; " : "";
    reporter.Compare({title + ")", ours, peer, note + "peer: its run-time choice of vector code"});
    reporter.Compare({title + " at SSE2)", ours, peerAtBaseline, note + "peer: the x86-64 baseline, as ours"});
  }
  benchmark::RegisterBenchmark("Rgb24ToIndexed8/ours", Ours,
                               OursPath{NPF_INDEXED8, NPF_RGB24, true, false});
  benchmark::RegisterBenchmark("Rgb24ToIndexed8/reference", ReferenceSearch);
  reporter.Compare({"Rgb24ToIndexed8 (palette search, 256 entries)", "Rgb24ToIndexed8/ours",
                    "Rgb24ToIndexed8/reference",
                    "peer: exact search with pruning written here, no OpenCV call"});
}

}  // namespace

int main(int argc, char** argv) {
  cv::setNumThreads(1);
  return bench::RunComparisons(argc, argv, RegisterBenchmarks);
}
