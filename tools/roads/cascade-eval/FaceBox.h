// Face boxes as the detector reports them, their default eyes, and the test
// that a box found a labelled face.
#pragma once

#include <cmath>
#include <vector>

namespace cascadeeval {

struct Point {
  double x;
  double y;
};

struct FaceBox {
  double x, y, width, height;
  // Degrees, clockwise as displayed.
  double roll;
  // The windows merged into the box.
  int support = 1;
  // The best merged window's score in percent of the cascade's largest
  // total; the face exports report a box only above their confidence
  // threshold, by default above 50%.
  double score = 100;
};

struct EyePair {
  Point left;
  Point right;
};

// The eyes a box implies without looking at the pixels: a quarter of the box
// left and right of its centre and a quarter above it, turned by the roll.
inline EyePair DefaultEyes(const FaceBox& box) {
  const double angle = box.roll * 3.14159265358979323846 / 180;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const Point centre{box.x + box.width / 2, box.y + box.height / 2};
  auto turned = [&](double dx, double dy) {
    return Point{centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
  };
  return {turned(-box.width / 4, -box.height / 4), turned(box.width / 4, -box.height / 4)};
}

// A box finds a face when both of its default eyes lie within a quarter of the
// inter-eye distance of the labelled ones.
inline bool FindsFace(const FaceBox& box, const EyePair& labelled) {
  const double tolerance =
      0.25 * std::hypot(labelled.right.x - labelled.left.x, labelled.right.y - labelled.left.y);
  const EyePair eyes = DefaultEyes(box);
  return std::hypot(eyes.left.x - labelled.left.x, eyes.left.y - labelled.left.y) <= tolerance &&
         std::hypot(eyes.right.x - labelled.right.x, eyes.right.y - labelled.right.y) <= tolerance;
}

// A looser test that ignores how a detector frames a face: the box holds both
// eyes and is between one and four inter-eye distances wide.
inline bool CoversFace(const FaceBox& box, const EyePair& labelled) {
  const double distance =
      std::hypot(labelled.right.x - labelled.left.x, labelled.right.y - labelled.left.y);
  auto inside = [&](Point p) {
    return p.x >= box.x && p.y >= box.y && p.x < box.x + box.width && p.y < box.y + box.height;
  };
  return inside(labelled.left) && inside(labelled.right) && box.width >= distance &&
         box.width <= 4 * distance;
}

}  // namespace cascadeeval
