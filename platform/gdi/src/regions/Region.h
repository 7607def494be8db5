// A region: a set of pixels kept as rectangles in bands. Each band is a run
// of rows whose pixels form the same spans; bands are sorted from the top,
// the spans of a band from the left, and neither touches its neighbour in a
// way that could be merged, so that equal sets have equal rectangle lists.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/GdiCoordinates.h"
#include "platform/WinTypes.h"

namespace platform::gdi {

// A rectangle of pixels, right and bottom excluded.
struct Box {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;

  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const Box&) const = default;
};

Box Intersection(const Box& a, const Box& b);

enum class RegionOp { kAnd, kOr, kXor, kDiff };

class Region {
 public:
  Region() = default;
  explicit Region(const Box& box);

  static Region Combine(const Region& a, const Region& b, RegionOp op);

  const std::vector<Box>& Boxes() const { return boxes_; }
  bool IsEmpty() const { return boxes_.empty(); }
  bool IsRectangle() const { return boxes_.size() == 1; }
  // The smallest box holding every pixel; all zero for an empty region.
  Box Bounds() const;
  bool Contains(LONG x, LONG y) const;
  // False, the region unchanged, when a pixel would leave the coordinate range.
  bool Offset(LONG dx, LONG dy);
  // The parts of the box inside the region, from the top and the left.
  template <typename Visit>
  void ForEachPiece(const Box& box, Visit visit) const {
    for (const Box& own : boxes_) {
      if (own.top >= box.bottom) break;
      const Box piece = Intersection(own, box);
      if (!piece.IsEmpty()) visit(piece);
    }
  }

  bool operator==(const Region&) const = default;

 private:
  std::vector<Box> boxes_;
};

// Regions and boxes stay within the coordinates every context draws in.
using platform::kMaxCoordinate;

}  // namespace platform::gdi
