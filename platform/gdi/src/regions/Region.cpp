/*
 * Computes with pixel sets held as sorted bands of boxes. Combine cuts both inputs at every top
 * and bottom edge, looks up each input's spans for a strip, merges them by the operation, and
 * joins a strip to the band above when their spans agree. The lookups, bounds and hit test rely on
 * the order this produces.
 */
#include "regions/Region.h"

#include <algorithm>
#include <cstdint>

namespace platform::gdi {
namespace {

// A span [left, right) of one band.
struct Span {
  LONG left;
  LONG right;
  bool operator==(const Span&) const = default;
};

// A place in neither input is dropped by every operation, so the gaps between spans never reach a
// result.
bool Keeps(RegionOp op, bool inA, bool inB) {
  switch (op) {
    case RegionOp::kAnd:
      return inA && inB;
    case RegionOp::kOr:
      return inA || inB;
    case RegionOp::kXor:
      return inA != inB;
    case RegionOp::kDiff:
      return inA && !inB;
  }
  return false;
}

// The spans of the band of the region that covers row y.
void SpansAt(const std::vector<Box>& boxes, LONG y, std::vector<Span>& spans) {
  spans.clear();
  // Boxes of one band share top and bottom and bands are sorted, so a binary search finds the
  // first box ending below y; the loop stops at the next band, whose top is past y.
  auto box =
      std::partition_point(boxes.begin(), boxes.end(), [y](const Box& b) { return b.bottom <= y; });
  for (; box != boxes.end() && box->top <= y; ++box) spans.push_back({box->left, box->right});
}

// Walks the edges of both span lists from the left and keeps the stretches
// the operation keeps, merged where they touch.
void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, RegionOp op,
                  std::vector<Span>& out) {
  out.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  LONG x = std::min(a.empty() ? kMaxCoordinate : a[0].left, b.empty() ? kMaxCoordinate : b[0].left);
  while (i < a.size() || j < b.size()) {
    const bool inA = i < a.size() && a[i].left <= x;
    const bool inB = j < b.size() && b[j].left <= x;
    // One past the largest coordinate, so that any real edge wins; the loop condition leaves at
    // least one list with an edge to offer.
    LONG next = kMaxCoordinate + 1;
    if (i < a.size()) next = std::min(next, inA ? a[i].right : a[i].left);
    if (j < b.size()) next = std::min(next, inB ? b[j].right : b[j].left);
    if (Keeps(op, inA, inB)) {
      // For [0, 10) or [5, 20) the stretches are 0 to 5, 5 to 10 and 10 to 20, each starting where
      // the last ended, so they grow into [0, 20). With "and" only [5, 10) is kept.
      if (!out.empty() && out.back().right == x) {
        out.back().right = next;
      } else {
        out.push_back({x, next});
      }
    }
    x = next;
    if (i < a.size() && a[i].right <= x) ++i;
    if (j < b.size() && b[j].right <= x) ++j;
  }
}

}  // namespace

// Boxes that do not meet give an inverted one, which IsEmpty reports: 0 to 5 and 8 to 10 give left
// 8, right 5.
Box Intersection(const Box& a, const Box& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

Region::Region(const Box& box) {
  if (!box.IsEmpty()) boxes_.push_back(box);
}

Region Region::Combine(const Region& a, const Region& b, RegionOp op) {
  std::vector<LONG> edges;
  edges.reserve(2 * (a.boxes_.size() + b.boxes_.size()));
  for (const Region* region : {&a, &b}) {
    for (const Box& box : region->boxes_) {
      edges.push_back(box.top);
      edges.push_back(box.bottom);
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  Region result;
  std::vector<Span> spansA;
  std::vector<Span> spansB;
  std::vector<Span> spans;
  std::vector<Span> previous;
  std::size_t previousStart = 0;
  // No box starts or ends between neighbouring edges, so the row at the top speaks for the whole
  // strip.
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    const LONG top = edges[k];
    const LONG bottom = edges[k + 1];
    SpansAt(a.boxes_, top, spansA);
    SpansAt(b.boxes_, top, spansB);
    CombineSpans(spansA, spansB, op, spans);
    if (spans.empty()) continue;
    std::vector<Box>& boxes = result.boxes_;
    // A band that continues the one above with the same spans grows it.
    if (!boxes.empty() && boxes.back().bottom == top && spans == previous) {
      for (std::size_t n = previousStart; n < boxes.size(); ++n) boxes[n].bottom = bottom;
      continue;
    }
    previousStart = boxes.size();
    for (const Span& span : spans) boxes.push_back({span.left, top, span.right, bottom});
    // What spans receives in exchange is stale, but CombineSpans clears it before use.
    previous.swap(spans);
  }
  return result;
}

Box Region::Bounds() const {
  if (boxes_.empty()) return {0, 0, 0, 0};
  // Sorted bands make the first top and the last bottom the extremes; only left and right need the
  // scan.
  Box bounds = {boxes_.front().left, boxes_.front().top, boxes_.front().right,
                boxes_.back().bottom};
  for (const Box& box : boxes_) {
    bounds.left = std::min(bounds.left, box.left);
    bounds.right = std::max(bounds.right, box.right);
  }
  return bounds;
}

bool Region::Contains(LONG x, LONG y) const {
  for (const Box& box : boxes_) {
    if (box.top > y) break;
    if (y < box.bottom && box.left <= x && x < box.right) return true;
  }
  return false;
}

bool Region::Offset(LONG dx, LONG dy) {
  if (boxes_.empty()) return true;
  const Box bounds = Bounds();
  // The sums are made in 64 bits because LONG could overflow, and all are checked before any box
  // moves.
  const auto inRange = [](std::int64_t value) {
    return value >= -kMaxCoordinate && value <= kMaxCoordinate;
  };
  if (!inRange(std::int64_t{bounds.left} + dx) || !inRange(std::int64_t{bounds.right} + dx) ||
      !inRange(std::int64_t{bounds.top} + dy) || !inRange(std::int64_t{bounds.bottom} + dy)) {
    return false;
  }
  for (Box& box : boxes_) box = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
  return true;
}

}  // namespace platform::gdi
