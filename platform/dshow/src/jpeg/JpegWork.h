// The work libjpeg does for the scans of a frame, which the reader budgets
// before it lets libjpeg decode them (src/jpeg/JpegReader.h).
//
// libjpeg passes over every block of the components a scan codes. A
// sequential scan, a DC scan and a Huffman-coded first scan of an AC band
// cost that pass and what their bits pay for: each coefficient they reach
// takes a code, and a run of end-of-band passes its blocks untouched; the
// scan limit (bytes/JpegScanLimit.h) bounds the passes. A refinement scan
// of an AC band tests every coefficient of the band in every block, in a
// run of end-of-band as well, so that a scan of a dozen bytes makes libjpeg
// go through the band of every block of the frame; an arithmetic-coded AC
// scan can do as much for a fraction of a bit a coefficient. The work of
// such a scan is counted in coefficient tests: its blocks times the
// coefficients of its band and a fixed cost for reaching each block's
// coefficients, which weighs as much as 16 tests (libjpeg-turbo spends
// about 7 ns reaching a block and 0.4 ns on a test), so that narrow bands
// refined over and over cost what they take. Any other scan counts one a
// block.
//
// A frame's scans may do a small multiple of the work of libjpeg's
// standard progressive script for a frame of its size, which refines every
// AC coefficient twice: the progressions of honest encoders stay well
// inside it, and a frame admitted costs a few times the decoding of an
// honest progressive frame of its size, however its scans were cut.
#pragma once

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE declared first

#include <jpeglib.h>

namespace platform::dshow {

// What the reader let libjpeg decode of a JPEG: the scans it went on to and
// their work.
struct JpegWork {
  int scans = 0;
  std::uint64_t spent = 0;
};

// What reaching a block's coefficients costs a scan that tests its band,
// in coefficient tests.
inline constexpr std::uint64_t kJpegBlockReach = 16;

// The work a frame's scans may do, as a multiple of an honest progressive
// decode's.
inline constexpr std::uint64_t kJpegHonestWorkMultiple = 4;

// The blocks of the frame's component of id `id`; 0 when it has none of
// that id (libjpeg refuses a scan of it at its header).
std::uint64_t JpegComponentBlocks(const jpeg_decompress_struct& frame, int id);

// The work of a scan of the frame over `blocks` blocks of the coefficients
// bandStart .. bandEnd, refining from bit `refinedFrom` (0 for a first
// scan), as its header gives them.
std::uint64_t JpegScanWork(const jpeg_decompress_struct& frame, std::uint64_t blocks, int bandStart, int bandEnd,
                           int refinedFrom);

// The work of the scan whose header libjpeg read last.
std::uint64_t JpegCurrentScanWork(const jpeg_decompress_struct& frame);

// The most work the frame's scans may do, once its header is read.
std::uint64_t JpegWorkAllowed(const jpeg_decompress_struct& frame);

}  // namespace platform::dshow
