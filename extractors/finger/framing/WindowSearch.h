// The window of cells with the largest edge energy.
#pragma once

#include "NDefs.h"

namespace nfe {

struct WindowSpot {
  NLong sum;  // 0 when no window had more than 0
  NInt column;
  NInt row;
};

// Slides a windowColumns x windowRows window over a grid of columns x rows
// cell sums (row by row). columnSums holds columns values of work space.
// Window tops run 0 .. rows - windowRows - 1; along a row a window is judged
// as ending just before column j for j = 0 .. columns - 1, so the first
// windows are partial ones that start at column 0. The first strictly larger
// sum wins.
WindowSpot NfeSearchWindow(NInt columns, NInt rows, const NLong* cells, NInt windowColumns,
                           NInt windowRows, NLong* columnSums);

}  // namespace nfe
