#include "src/jpeg/JpegWork.h"

#include <algorithm>
#include <span>

namespace platform::dshow {

namespace {

// The last coefficient of a block.
constexpr int kLastCoefficient = DCTSIZE2 - 1;

struct Coding {
  bool progressive;
  bool arithmetic;
};

std::uint64_t ScanWork(Coding coding, std::uint64_t blocks, int bandStart, int bandEnd, int refinedFrom) {
  const bool acBand = bandEnd > 0;
  const bool testsBand = acBand && (coding.arithmetic || (coding.progressive && refinedFrom != 0));
  if (!testsBand) return blocks;
  // libjpeg refuses a band that ends past the block or before it starts,
  // at the scan's header.
  const int last = std::min(bandEnd, kLastCoefficient);
  const std::uint64_t band = last >= bandStart ? static_cast<std::uint64_t>(last - bandStart + 1) : 0;
  return blocks * (kJpegBlockReach + band);
}

std::uint64_t BlocksOf(const jpeg_component_info& component) {
  return std::uint64_t{component.width_in_blocks} * component.height_in_blocks;
}

// A scan of libjpeg's standard progressive script: its band and the bit it
// refines from.
struct ScriptScan {
  int bandStart;
  int bandEnd;
  int refinedFrom;
};

// The scans that code the luma of a colour frame, and every component of
// any other frame: the DC coefficients sent a bit short and the AC band in
// two parts two bits short, then the AC band refined twice and the DC
// coefficients once.
constexpr ScriptScan kLumaScript[] = {{0, 0, 0}, {1, 5, 0}, {6, 63, 0}, {1, 63, 2}, {0, 0, 1}, {1, 63, 1}};
// The scans that code each chroma component of a colour frame: the DC
// coefficients and the AC band sent a bit short, then each refined once.
constexpr ScriptScan kChromaScript[] = {{0, 0, 0}, {1, 63, 0}, {0, 0, 1}, {1, 63, 1}};

constexpr int kColourComponents = 3;

}  // namespace

std::uint64_t JpegComponentBlocks(const jpeg_decompress_struct& frame, int id) {
  const std::span<const jpeg_component_info> components(frame.comp_info, static_cast<std::size_t>(frame.num_components));
  const auto found = std::find_if(components.begin(), components.end(),
                                  [id](const jpeg_component_info& component) { return component.component_id == id; });
  return found != components.end() ? BlocksOf(*found) : 0;
}

std::uint64_t JpegScanWork(const jpeg_decompress_struct& frame, std::uint64_t blocks, int bandStart, int bandEnd,
                           int refinedFrom) {
  return ScanWork({frame.progressive_mode != 0, frame.arith_code != 0}, blocks, bandStart, bandEnd, refinedFrom);
}

std::uint64_t JpegCurrentScanWork(const jpeg_decompress_struct& frame) {
  std::uint64_t blocks = 0;
  for (int c = 0; c < frame.comps_in_scan; ++c) blocks += BlocksOf(*frame.cur_comp_info[c]);
  return JpegScanWork(frame, blocks, frame.Ss, frame.Se, frame.Ah);
}

std::uint64_t JpegWorkAllowed(const jpeg_decompress_struct& frame) {
  // Whatever the frame's own process, it is held to a progressive decode in
  // its entropy coding.
  const Coding honest{.progressive = true, .arithmetic = frame.arith_code != 0};
  std::uint64_t work = 0;
  for (int c = 0; c < frame.num_components; ++c) {
    const bool chroma = frame.num_components == kColourComponents && c > 0;
    const std::span<const ScriptScan> script = chroma ? std::span<const ScriptScan>(kChromaScript) : kLumaScript;
    for (const ScriptScan& scan : script) {
      work += ScanWork(honest, BlocksOf(frame.comp_info[c]), scan.bandStart, scan.bandEnd, scan.refinedFrom);
    }
  }
  return kJpegHonestWorkMultiple * work;
}

}  // namespace platform::dshow
