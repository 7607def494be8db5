// How many scans one JPEG frame may hold: with what a frame may cost for its
// bytes (JpegFrameCost.h), the rule of every JPEG reader in the tree: the
// image library's, and the DirectShow layer's, which reads the converter's
// motion-JPEG frames and the synthetic cameras' photos. A test lists them
// (tests/bytes/JpegReadersTest.cpp).
//
// A decoder passes over every block of a component for each scan that codes
// it, so an empty scan of a dozen bytes repeated costs as much as decoding
// the frame again per scan: a small file could keep a reader busy for
// seconds. A progressive script that sent each of a component's 64
// coefficients in a scan of its own would need 64 scans for it; encoders
// write far fewer (libjpeg's progressive script: 6 for gray, 10 for
// colour), and baseline and lossless frames hold one scan per component at
// most. So a frame may hold 64 scans for each of its components, and the
// work of its scans stays a fixed multiple of its blocks.
#pragma once

namespace nbase {

inline constexpr int kJpegScansPerComponent = 64;

// Whether a frame of `components` components may go on to the scan numbered
// `scan` (from 1).
constexpr bool JpegScanAllowed(int scan, int components) {
  return scan <= kJpegScansPerComponent * components;
}

}  // namespace nbase
