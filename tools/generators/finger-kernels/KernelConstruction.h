// The line-overlap construction of the oriented kernels: a rectangle one
// pixel wide lying along the orientation, the exact area it shares with
// each pixel's unit square, scaled and rounded to integers that sum exactly
// to the set's total, and the symmetries that give rows 33 .. 127 from
// rows 0 .. 32.
#pragma once

#include <string>
#include <vector>

namespace finger_kernels {

struct Tap {
  int dy;
  int dx;
  int weight;

  bool operator==(const Tap&) const = default;
};

struct Row {
  int centre = 0;
  std::vector<Tap> taps;  // dy < 0, or dy == 0 and dx < 0; ordered by (dy, dx)

  bool operator==(const Row&) const = default;
};

struct SetSettings {
  std::string name;    // "long" or "short"
  std::string symbol;  // the table's name in the generated source
  std::string rowType;
  int length;          // samples along the line (the rectangle's length)
  int sampleWeight;    // the weight of one whole pixel of overlap
  int reach;
  int slots;
};

const SetSettings& LongSet();
const SetSettings& ShortSet();

// Exact overlap area of the length x 1 rectangle centred on the origin at
// angle radians from the x axis (y downwards) with the unit square centred
// on (dx, dy).
double LineOverlap(double length, double angle, int dx, int dy);

// Row o (0 .. 32) by the construction alone: rounded overlaps, the
// residue moved to the weights with the largest remainders.
Row ConstructRow(const SetSettings& set, int orientation);

// The symmetries between rows.
Row ExchangeAxes(const Row& row);  // row 64 - o from row o
Row QuarterTurn(const Row& row);   // row o + 64 from row o
Row MirrorX(const Row& row);       // row 128 - o from row o

// All 128 rows from rows 0 .. 32.
std::vector<Row> CompleteTable(const std::vector<Row>& firstRows);

int RowSum(const Row& row);
int RowReach(const Row& row);

// Largest difference of one weight between two rows (a tap missing from
// one side counts as weight 0).
int LargestDeviation(const Row& a, const Row& b);

}  // namespace finger_kernels
