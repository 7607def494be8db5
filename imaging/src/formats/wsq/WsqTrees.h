// The decomposition of a WSQ image: the 20 transform nodes that the wavelet
// filter bank visits, and the 64 subbands they leave behind. Both follow
// from the image size alone, so the encoder and the decoder build the same
// trees.
#pragma once

#include <array>
#include <cstddef>

namespace nraster {

constexpr int kWsqTransformNodeCount = 20;
constexpr int kWsqSubbandCount = 64;
// Subbands 60 to 63 stand for the high/high quadrant of the first split,
// which is never coded; they are always empty.
constexpr int kWsqCodedSubbandCount = 60;

// A rectangle that one two-dimensional filter step splits into four. A
// swap flag puts the high-pass half first along its axis, which keeps the
// subbands of a high-pass region in frequency order.
struct WsqTransformNode {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool swapX = false;
  bool swapY = false;
};

struct WsqSubband {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  std::size_t Area() const { return static_cast<std::size_t>(width) * height; }
};

struct WsqTrees {
  // In analysis order: every parent before its children.
  std::array<WsqTransformNode, kWsqTransformNodeCount> nodes;
  std::array<WsqSubband, kWsqSubbandCount> subbands;
};

// The trees of an image of width x height samples (each 0 to 65535).
WsqTrees BuildWsqTrees(int width, int height);

}  // namespace nraster
