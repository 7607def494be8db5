// The iris coder a user would assemble from OpenCV in an afternoon: the ring
// between the peer's two circles unrolled into a 32 x 256 strip by
// cv::remap, the phase signs of an even and an odd Gabor filter per sample,
// highlights and lashes masked by two gray thresholds, and the fractional
// Hamming distance over the bits both codes keep, the smallest over +-8
// columns of rotation.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "iris-road/EyeSet.h"
#include "iris-road/HoughPeer.h"

inline constexpr int kPeerStripRows = 32;
inline constexpr int kPeerStripColumns = 256;
inline constexpr int kPeerShifts = 8;

// Two bits per strip sample, row-major, packed into 64-bit words; a set mask
// bit marks a usable code bit.
struct PeerCode {
  static constexpr int kWords = kPeerStripRows * kPeerStripColumns * 2 / 64;
  std::array<std::uint64_t, kWords> bits{};
  std::array<std::uint64_t, kWords> mask{};
};

// The code of one eye, and its rotations by -8..+8 columns for use as a
// probe. false when the peer found no circles.
bool EncodePeerEye(const EyeImage& eye, const PeerEye& circles, PeerCode* code);
std::vector<PeerCode> PeerRotations(const PeerCode& code);

// The smallest fractional Hamming distance over the rotations; 1 when no
// bit is usable in both.
double PeerDistance(const std::vector<PeerCode>& probeRotations, const PeerCode& gallery);
