// 8-bit JPEG files of a flat mid-gray picture (every coefficient 0) made of
// empty scans. A progressive file has an optional first scan that codes
// every DC coefficient and then scans of the AC band 1..63 that only say
// "no coefficient here" in runs of end-of-band. Each such scan costs a
// decoder a pass over every block of its component for about a dozen
// bytes, which is what a bound on the number of scans has to stop; a frame
// of AC scans alone claims millions of blocks in a few hundred bytes, which
// is what a bound on the blocks a frame's bytes can code has to stop. A
// baseline file of the same picture, five bits a block, is what such a
// frame is measured against. Any progression of such scans can be scripted
// (EmptyProgressionJpeg): bands refined bit by bit, or sent again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

struct EmptyScanFrame {
  unsigned width;
  unsigned height;
  // Components, each at full sampling: 1 (gray) or 3 (colour).
  unsigned components = 1;
  // A baseline frame: one scan of every component in which each block
  // says "DC difference 0, end of block"; the fields below are unused.
  bool baseline = false;
  // Whether a first scan codes the DC coefficients of every component.
  bool dcScan = true;
  // The AC scans of each component after it, the components in turn.
  unsigned acScans = 0;
};

// One scan of a scripted progression: components first .. first + count - 1
// (from 0), the coefficients bandStart .. bandEnd (0 .. 0 for the DC
// coefficient), and the point transform: `high` the bit a refinement scan
// refines from (0 for a band's first scan), `low` the bit it leaves the
// coefficients at.
struct EmptyScan {
  unsigned first;
  unsigned count = 1;
  int bandStart;
  int bandEnd;
  int high = 0;
  int low = 0;
};

// A file of the empty scans given, in their order: a progressive frame, or
// a baseline one whose one scan codes every component, band 0 .. 63.
struct EmptyProgression {
  unsigned width;
  unsigned height;
  // 1 (gray) or 3 (colour).
  unsigned components = 1;
  // The first component at twice the others' sampling both ways (4:2:0
  // colour, an encoder's default); otherwise every one at full sampling.
  bool subsampled = false;
  bool baseline = false;
  std::vector<EmptyScan> scans = {};
};

namespace empty_scan_detail {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Entropy-coded bits, most significant first, with a 0 stuffed after each
// 0xFF byte and the last byte padded with ones.
class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  ~BitWriter() {
    if (count_ > 0) Put((1u << (8 - count_)) - 1, 8 - count_);
  }
  void Put(unsigned bits, int length) {
    for (int bit = length - 1; bit >= 0; --bit) {
      byte_ = static_cast<std::uint8_t>((byte_ << 1) | ((bits >> bit) & 1));
      if (++count_ == 8) {
        out_.push_back(byte_);
        if (byte_ == 0xFF) out_.push_back(0);
        byte_ = 0;
        count_ = 0;
      }
    }
  }

 private:
  Bytes& out_;
  std::uint8_t byte_ = 0;
  int count_ = 0;
};

// Divides rounding up.
constexpr unsigned DivideUp(unsigned a, unsigned b) { return (a + b - 1) / b; }

// The blocks a scan codes: a scan of one component its blocks, a scan of
// several every block of their MCUs.
inline unsigned ScanBlocks(const EmptyProgression& frame, const EmptyScan& scan) {
  const unsigned most = frame.subsampled ? 2 : 1;
  const auto sampling = [&](unsigned component) { return frame.subsampled && component == 0 ? 2u : 1u; };
  if (scan.count == 1) {
    const unsigned side = sampling(scan.first);
    return DivideUp(frame.width * side, most * 8) * DivideUp(frame.height * side, most * 8);
  }
  unsigned perMcu = 0;
  for (unsigned c = scan.first; c < scan.first + scan.count; ++c) perMcu += sampling(c) * sampling(c);
  return DivideUp(frame.width, most * 8) * DivideUp(frame.height, most * 8) * perMcu;
}

inline void PutScanHeader(Bytes& out, const EmptyScan& scan) {
  PutU16(out, 0xFFDA);
  PutU16(out, 6 + 2 * scan.count);
  out.push_back(static_cast<std::uint8_t>(scan.count));
  for (unsigned c = 0; c < scan.count; ++c) {
    out.insert(out.end(), {static_cast<std::uint8_t>(scan.first + c + 1), 0x00});
  }
  out.insert(out.end(), {static_cast<std::uint8_t>(scan.bandStart), static_cast<std::uint8_t>(scan.bandEnd),
                         static_cast<std::uint8_t>(scan.high << 4 | scan.low)});
}

// Every coefficient is 0. A baseline block is "DC difference 0, end of
// block"; a DC scan's block is a difference of 0 or, refining, a correction
// bit of 0, one bit either way; an AC scan, first or refining, says "no
// coefficient here" in runs of end-of-band.
inline void PutScanData(Bytes& out, const EmptyProgression& frame, const EmptyScan& scan) {
  const unsigned blocks = ScanBlocks(frame, scan);
  BitWriter bits(out);
  if (frame.baseline || scan.bandStart == 0) {
    for (unsigned block = 0; block < blocks; ++block) bits.Put(0, frame.baseline ? 5 : 1);
    return;
  }
  // A run of n blocks is EOBr, r = floor(log2 n), then n - 2^r in r bits.
  for (unsigned left = blocks; left > 0;) {
    const unsigned run = left < 32767 ? left : 32767;
    int r = 0;
    while ((run >> (r + 1)) != 0) ++r;
    bits.Put(static_cast<unsigned>(r), 4);
    bits.Put(run - (1u << r), r);
    left -= run;
  }
}

}  // namespace empty_scan_detail

inline std::vector<std::uint8_t> EmptyProgressionJpeg(const EmptyProgression& frame) {
  using namespace empty_scan_detail;
  Bytes out = {0xFF, 0xD8};
  // One quantisation table of ones.
  PutU16(out, 0xFFDB);
  PutU16(out, 67);
  out.push_back(0);
  out.insert(out.end(), 64, 1);
  PutU16(out, frame.baseline ? 0xFFC0 : 0xFFC2);
  PutU16(out, 8 + 3 * frame.components);
  out.push_back(8);
  PutU16(out, frame.height);
  PutU16(out, frame.width);
  out.push_back(static_cast<std::uint8_t>(frame.components));
  for (unsigned c = 0; c < frame.components; ++c) {
    const std::uint8_t sampling = frame.subsampled && c == 0 ? 0x22 : 0x11;
    out.insert(out.end(), {static_cast<std::uint8_t>(c + 1), sampling, 0});
  }
  // DC table: category 0 as the one-bit code 0. AC table: the fifteen
  // end-of-band runs EOB0..EOB14 as the four-bit codes 0..14.
  PutU16(out, 0xFFC4);
  PutU16(out, 2 + 17 + 1 + 17 + 15);
  out.insert(out.end(), {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  out.insert(out.end(), {0x10, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (std::uint8_t run = 0; run < 15; ++run) out.push_back(static_cast<std::uint8_t>(run << 4));
  for (const EmptyScan& scan : frame.scans) {
    PutScanHeader(out, scan);
    PutScanData(out, frame, scan);
  }
  PutU16(out, 0xFFD9);
  return out;
}

inline std::vector<std::uint8_t> EmptyScanJpeg(const EmptyScanFrame& frame) {
  EmptyProgression progression{
      .width = frame.width, .height = frame.height, .components = frame.components, .baseline = frame.baseline};
  if (frame.baseline) {
    progression.scans.push_back({.first = 0, .count = frame.components, .bandStart = 0, .bandEnd = 63});
    return EmptyProgressionJpeg(progression);
  }
  if (frame.dcScan) progression.scans.push_back({.first = 0, .count = frame.components, .bandStart = 0, .bandEnd = 0});
  for (unsigned scan = 0; scan < frame.acScans * frame.components; ++scan) {
    progression.scans.push_back({.first = scan % frame.components, .bandStart = 1, .bandEnd = 63});
  }
  return EmptyProgressionJpeg(progression);
}

// One gray component: the first scan and `acScans` AC scans after it.
inline std::vector<std::uint8_t> EmptyScanJpeg(unsigned width, unsigned height, unsigned acScans) {
  return EmptyScanJpeg(EmptyScanFrame{.width = width, .height = height, .acScans = acScans});
}

// Where each scan of a JPEG file begins (its start-of-scan marker), in
// order; the file's segments are walked by their lengths and its
// entropy-coded data up to the next marker that is neither a stuffed zero
// nor a restart.
inline std::vector<std::size_t> ScanOffsets(const std::vector<std::uint8_t>& jpeg) {
  std::vector<std::size_t> scans;
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const std::uint8_t code = jpeg[at + 1];
    if (code == 0xD9) break;
    const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
    if (code == 0xDA) scans.push_back(at);
    at += 2 + length;
    if (code != 0xDA) continue;
    while (at + 1 < jpeg.size() &&
           !(jpeg[at] == 0xFF && jpeg[at + 1] != 0x00 && (jpeg[at + 1] < 0xD0 || jpeg[at + 1] > 0xD7))) {
      ++at;
    }
  }
  return scans;
}

// The largest comment segment (65,537 bytes with its marker) put into a
// JPEG file at `at`, a marker's place: a reader that stops before it reads
// no byte past it, however far ahead its input buffer reads.
inline std::vector<std::uint8_t> WithCommentAt(std::vector<std::uint8_t> jpeg, std::size_t at) {
  std::vector<std::uint8_t> comment = {0xFF, 0xFE, 0xFF, 0xFF};
  comment.resize(2 + 0xFFFF, ' ');
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), comment.begin(), comment.end());
  return jpeg;
}

}  // namespace imaging
