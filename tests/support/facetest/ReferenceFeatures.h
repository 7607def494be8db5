// The feature types written out once more, straight from their definition,
// for evaluators that the tests compare the library with: each rectangle as
// (column, row, width, height) from the origin, and the two areas the means
// divide by.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace facetest {

struct Rect {
  int64_t x, y, width, height;
};

struct ReferenceShape {
  // R1 .. R4; absent rectangles are left out.
  std::vector<Rect> rectangles;
  int64_t areaA;
  int64_t areaB;
};

// The shape of a known type for the sizes S1 .. S6 (S[0] .. S[5]).
ReferenceShape ReferenceShapeOf(int type, const std::array<int64_t, 6>& S);

// The fourteen type codes.
extern const std::array<int, 14> kFeatureTypes;

}  // namespace facetest
