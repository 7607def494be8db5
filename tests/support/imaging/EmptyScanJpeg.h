// Progressive 8-bit gray JPEG files made of empty scans: a first scan that
// codes every DC coefficient as 0 (a flat mid-gray picture) and then
// `acScans` scans of the AC band 1..63 that only say "no coefficient here"
// in runs of end-of-band. Each such scan costs a decoder a pass over every
// block for about a dozen bytes, which is what a bound on the number of
// scans has to stop.
#pragma once

#include <cstdint>
#include <vector>

namespace imaging {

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

inline void PutScanHeader(Bytes& out, int first, int last) {
  PutU16(out, 0xFFDA);
  PutU16(out, 8);
  out.insert(out.end(), {1, 1, 0x00, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last), 0x00});
}

}  // namespace empty_scan_detail

inline std::vector<std::uint8_t> EmptyScanJpeg(unsigned width, unsigned height, unsigned acScans) {
  using namespace empty_scan_detail;
  Bytes out = {0xFF, 0xD8};
  // One quantisation table of ones.
  PutU16(out, 0xFFDB);
  PutU16(out, 67);
  out.push_back(0);
  out.insert(out.end(), 64, 1);
  // Progressive frame, one component.
  PutU16(out, 0xFFC2);
  PutU16(out, 11);
  out.push_back(8);
  PutU16(out, height);
  PutU16(out, width);
  out.insert(out.end(), {1, 1, 0x11, 0});
  // DC table: category 0 as the one-bit code 0. AC table: the fifteen
  // end-of-band runs EOB0..EOB14 as the four-bit codes 0..14.
  PutU16(out, 0xFFC4);
  PutU16(out, 2 + 17 + 1 + 17 + 15);
  out.insert(out.end(), {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  out.insert(out.end(), {0x10, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (std::uint8_t run = 0; run < 15; ++run) out.push_back(static_cast<std::uint8_t>(run << 4));

  const unsigned blocks = ((width + 7) / 8) * ((height + 7) / 8);
  PutScanHeader(out, 0, 0);
  {
    BitWriter bits(out);
    for (unsigned block = 0; block < blocks; ++block) bits.Put(0, 1);
  }
  for (unsigned scan = 0; scan < acScans; ++scan) {
    PutScanHeader(out, 1, 63);
    BitWriter bits(out);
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
  PutU16(out, 0xFFD9);
  return out;
}

}  // namespace imaging
