/*
 * Builds symmetric integer kernels for lines at 128 orientations. LineOverlap measures the area a
 * thin rectangle shares with a pixel by clipping it to the pixel's square, and ConstructRow turns
 * these areas into weights with an exact total. CompleteTable then derives the remaining rows by
 * reflection and rotation. A row stores one tap of each opposite pair, so a tap's weight counts
 * twice in the total, and Normalised restores that form after each transform.
 */
#include "KernelConstruction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace finger_kernels {
namespace {

struct Point {
  double x;
  double y;
};

// One Sutherland-Hodgman step: keeps the part of the polygon where
// sign * (coordinate - limit) <= 0 on the chosen axis.
std::vector<Point> ClipAxis(const std::vector<Point>& polygon, bool onX, double limit, double sign) {
  std::vector<Point> kept;
  const auto inside = [&](const Point& p) { return sign * ((onX ? p.x : p.y) - limit) <= 0.0; };
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point& a = polygon[i];
    const Point& b = polygon[(i + 1) % polygon.size()];
    const bool aIn = inside(a);
    const bool bIn = inside(b);
    if (aIn) kept.push_back(a);
    if (aIn != bIn) {
      const double av = onX ? a.x : a.y;
      const double bv = onX ? b.x : b.y;
      // The divisor cannot be 0, since one end is inside the limit and the other outside. With
      // limit 0.5, av = 0 and bv = 2, t is 0.25.
      const double t = (limit - av) / (bv - av);
      kept.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
  }
  return kept;
}

// Shoelace formula; the absolute value makes the winding direction irrelevant.
double Area(const std::vector<Point>& polygon) {
  double twice = 0.0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point& a = polygon[i];
    const Point& b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2.0;
}

// Of an offset and its opposite exactly one is listed, except (0, 0), which is never listed
// because the row holds it as its centre.
bool IsListedHalf(int dy, int dx) { return dy < 0 || (dy == 0 && dx < 0); }

// Brings a tap to the listed half (its twin stands for the same pixels)
// and orders the taps as the tables list them.
Row Normalised(int centre, std::vector<Tap> taps) {
  for (Tap& tap : taps) {
    if (!IsListedHalf(tap.dy, tap.dx)) {
      tap.dy = -tap.dy;
      tap.dx = -tap.dx;
    }
  }
  std::sort(taps.begin(), taps.end(),
            [](const Tap& a, const Tap& b) { return std::pair(a.dy, a.dx) < std::pair(b.dy, b.dx); });
  return {centre, std::move(taps)};
}

template <typename Turn>
Row Transformed(const Row& row, Turn turn) {
  std::vector<Tap> taps;
  for (const Tap& tap : row.taps) taps.push_back(turn(tap));
  return Normalised(row.centre, std::move(taps));
}

struct Weight {
  int dy;
  int dx;
  double exact;
  int rounded;
};

}  // namespace

// Rows of this set must sum to 11 x 10201 = 112211; those of the short set to 5 x 5151 = 25755.
const SetSettings& LongSet() {
  static const SetSettings set{"long", "kLongKernels", "LongKernelRow", 11, 10201, 6, 18};
  return set;
}

const SetSettings& ShortSet() {
  static const SetSettings set{"short", "kShortKernels", "ShortKernelRow", 5, 5151, 3, 9};
  return set;
}

// (ux, uy) runs from the centre to the middle of an end, (nx, ny) half a pixel across the line. At
// length 11 and angle 0 the rectangle spans x from -5.5 to 5.5, so pixel (5, 0) gives 1 and pixel
// (6, 0), touching only at its edge, gives 0.
double LineOverlap(double length, double angle, int dx, int dy) {
  const double ux = std::cos(angle) * length / 2.0;
  const double uy = std::sin(angle) * length / 2.0;
  const double nx = -std::sin(angle) / 2.0;
  const double ny = std::cos(angle) / 2.0;
  std::vector<Point> polygon{{-ux - nx, -uy - ny}, {ux - nx, uy - ny}, {ux + nx, uy + ny}, {-ux + nx, -uy + ny}};
  polygon = ClipAxis(polygon, true, dx + 0.5, 1.0);
  polygon = ClipAxis(polygon, true, dx - 0.5, -1.0);
  polygon = ClipAxis(polygon, false, dy + 0.5, 1.0);
  polygon = ClipAxis(polygon, false, dy - 0.5, -1.0);
  return polygon.size() < 3 ? 0.0 : Area(polygon);
}

// Row 0 of the long set shows the plain case: the centre and the five taps (0, -5) .. (0, -1) each
// weigh 10201, and 10201 + 2 x 51005 is 112211, leaving no residue.
Row ConstructRow(const SetSettings& set, int orientation) {
  const double angle = orientation * std::numbers::pi / 128.0;
  // The rectangle's corners lie within length / 2 + 1 of the centre.
  const int bound = set.length / 2 + 2;
  Weight centre{0, 0, LineOverlap(set.length, angle, 0, 0) * set.sampleWeight, 0};
  centre.rounded = static_cast<int>(std::lround(centre.exact));
  std::vector<Weight> taps;
  for (int dy = -bound; dy <= 0; ++dy) {
    for (int dx = -bound; dx <= bound; ++dx) {
      if (!IsListedHalf(dy, dx)) continue;
      const double exact = LineOverlap(set.length, angle, dx, dy) * set.sampleWeight;
      if (exact > 0.0) taps.push_back({dy, dx, exact, static_cast<int>(std::lround(exact))});
    }
  }

  // The overlaps sum exactly to length x sampleWeight; rounding leaves a
  // small residue. Each tap counts twice, so an odd residue goes to the
  // centre and the rest, one unit per tap, to the taps whose rounding lost
  // (or, for a negative residue, gained) the most.
  int residue = set.length * set.sampleWeight - centre.rounded;
  for (const Weight& tap : taps) residue -= 2 * tap.rounded;
  // A residue of -3 takes 1 from the centre and leaves -2, which one tap then settles by losing 1.
  // Without this step the loop below would step past 0 and never end.
  if (residue % 2 != 0) {
    const int step = residue > 0 ? 1 : -1;
    centre.rounded += step;
    residue -= step;
  }
  while (residue != 0) {
    const int step = residue > 0 ? 1 : -1;
    // The choice is made afresh each pass, because a corrected tap's remainder has moved by a
    // whole unit: exact 40.4 rounded to 40 has 0.4 left, and -0.6 once raised to 41. On a tie the
    // first tap in scan order wins, which keeps the result repeatable.
    auto chosen = std::max_element(taps.begin(), taps.end(), [step](const Weight& a, const Weight& b) {
      return step * (a.exact - a.rounded) < step * (b.exact - b.rounded);
    });
    chosen->rounded += step;
    residue -= 2 * step;
  }

  std::vector<Tap> kept;
  // Zero weights are dropped only now, since the residue may have raised a 0 or lowered a 1.
  for (const Weight& tap : taps) {
    if (tap.rounded != 0) kept.push_back({tap.dy, tap.dx, tap.rounded});
  }
  return Normalised(centre.rounded, std::move(kept));
}

// Reflection in the diagonal, which takes an angle a to pi / 2 - a: tap (dy, dx) = (-1, -3)
// becomes (-3, -1).
Row ExchangeAxes(const Row& row) {
  return Transformed(row, [](const Tap& t) { return Tap{t.dx, t.dy, t.weight}; });
}

// Adds pi / 2 to the angle: tap (0, -5) of a level line becomes (-5, 0) of an upright one.
Row QuarterTurn(const Row& row) {
  return Transformed(row, [](const Tap& t) { return Tap{t.dx, -t.dy, t.weight}; });
}

// Negates x only, taking an angle a to pi - a: (0, -5) becomes (0, 5), which Normalised brings
// back to (0, -5).
Row MirrorX(const Row& row) {
  return Transformed(row, [](const Tap& t) { return Tap{t.dy, -t.dx, t.weight}; });
}

std::vector<Row> CompleteTable(const std::vector<Row>& firstRows) {
  if (firstRows.size() != 33) throw std::invalid_argument("rows 0 .. 32 make the table");
  std::vector<Row> table(128);
  for (int o = 0; o <= 32; ++o) table[o] = firstRows[o];
  for (int o = 33; o <= 64; ++o) table[o] = ExchangeAxes(table[64 - o]);
  // Reads rows 1 .. 63, so the loop above must have filled 33 .. 63 first.
  for (int o = 65; o < 128; ++o) table[o] = QuarterTurn(table[o - 64]);
  return table;
}

int RowSum(const Row& row) {
  int sum = row.centre;
  for (const Tap& tap : row.taps) sum += 2 * tap.weight;
  return sum;
}

int RowReach(const Row& row) {
  int reach = 0;
  for (const Tap& tap : row.taps) reach = std::max({reach, std::abs(tap.dy), std::abs(tap.dx)});
  return reach;
}

// Taps are matched by offset, whatever their order. The centre is compared apart, as it is not
// among the taps, and a tap's difference is not doubled for its twin.
int LargestDeviation(const Row& a, const Row& b) {
  std::map<std::pair<int, int>, int> difference;
  for (const Tap& tap : a.taps) difference[{tap.dy, tap.dx}] += tap.weight;
  for (const Tap& tap : b.taps) difference[{tap.dy, tap.dx}] -= tap.weight;
  int largest = std::abs(a.centre - b.centre);
  for (const auto& [offset, value] : difference) largest = std::max(largest, std::abs(value));
  return largest;
}

}  // namespace finger_kernels
