// Every split halves a side, the first part taking the odd sample; on a
// swapped axis the parts change places, so the longer part comes second.
#include "formats/wsq/WsqTrees.h"

#include <utility>

namespace nraster {

namespace {

struct Quad {
  WsqTransformNode topLeft;
  WsqTransformNode topRight;
  WsqTransformNode bottomLeft;
  WsqTransformNode bottomRight;
};

// The lengths of the first and second part of a side of n samples.
std::pair<int, int> Split(int n, bool swap) {
  const int longer = n - n / 2;
  const int shorter = n / 2;
  return swap ? std::pair{shorter, longer} : std::pair{longer, shorter};
}

// The four children of a node. A child on the right swaps along x and a
// lower child along y.
Quad QuadOf(const WsqTransformNode& node) {
  const auto [left, right] = Split(node.width, node.swapX);
  const auto [top, bottom] = Split(node.height, node.swapY);
  const int x2 = node.x + left;
  const int y2 = node.y + top;
  return {{node.x, node.y, left, top, false, false},
          {x2, node.y, right, top, true, false},
          {node.x, y2, left, bottom, false, true},
          {x2, y2, right, bottom, true, true}};
}

WsqSubband SubbandOf(const WsqTransformNode& node) {
  return {node.x, node.y, node.width, node.height};
}

// Places the four children of a node as consecutive subbands from `first`.
void PutQuad(const Quad& quad, int first, WsqTrees& trees) {
  trees.subbands[first] = SubbandOf(quad.topLeft);
  trees.subbands[first + 1] = SubbandOf(quad.topRight);
  trees.subbands[first + 2] = SubbandOf(quad.bottomLeft);
  trees.subbands[first + 3] = SubbandOf(quad.bottomRight);
}

}  // namespace

WsqTrees BuildWsqTrees(int width, int height) {
  WsqTrees trees{};
  auto& nodes = trees.nodes;
  nodes[0] = {0, 0, width, height, false, false};

  const Quad root = QuadOf(nodes[0]);
  nodes[1] = root.topLeft;
  nodes[2] = root.topRight;
  nodes[3] = root.bottomLeft;

  const Quad low = QuadOf(nodes[1]);
  nodes[14] = low.topLeft;
  nodes[4] = low.topRight;
  nodes[5] = low.bottomLeft;

  const auto putChildren = [&](int parent, int firstChild) {
    const Quad quad = QuadOf(nodes[parent]);
    nodes[firstChild] = quad.topLeft;
    nodes[firstChild + 1] = quad.topRight;
    nodes[firstChild + 2] = quad.bottomLeft;
    nodes[firstChild + 3] = quad.bottomRight;
  };
  putChildren(4, 6);
  putChildren(5, 10);
  putChildren(14, 15);
  nodes[19] = QuadOf(nodes[15]).topLeft;

  // The lowest frequencies first: the four quarters of node 19, the rest
  // of node 15, then the children of nodes 16 to 18, 6 to 13, and the
  // three quadrants of the first two levels.
  PutQuad(QuadOf(nodes[19]), 0, trees);
  const Quad lowest = QuadOf(nodes[15]);
  trees.subbands[4] = SubbandOf(lowest.topRight);
  trees.subbands[5] = SubbandOf(lowest.bottomLeft);
  trees.subbands[6] = SubbandOf(lowest.bottomRight);
  int next = 7;
  for (int node : {16, 17, 18, 6, 7, 8, 9, 10, 11, 12, 13}) {
    PutQuad(QuadOf(nodes[node]), next, trees);
    next += 4;
  }
  trees.subbands[51] = SubbandOf(low.bottomRight);
  PutQuad(QuadOf(nodes[2]), 52, trees);
  PutQuad(QuadOf(nodes[3]), 56, trees);
  return trees;
}

}  // namespace nraster
