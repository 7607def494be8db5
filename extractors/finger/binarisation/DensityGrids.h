// The points over which ridge density and the edge share are counted: the
// pixels themselves (full pipeline) or the half-pixel grid of the light
// pipeline, whose 2 H x 2 W points each blend a pixel with its neighbours
// towards the point's quarter. A grid fills one row of counted and edge
// flags (0 or 1) at a time from a ring holding the binary rows around it.
#pragma once

#include <algorithm>

#include "finger/binarisation/DensityRows.h"
#include "finger/rows/RowImage.h"
#include "finger/rows/RowRing.h"

namespace nfe {

struct PixelGrid {
  static constexpr NULong kScale = 1;

  // rows holds binary rows j - 1 .. j + 1 (those inside the image).
  static void FillRow(const RowImage& binary, const RowRing& rows, const NByte* orientation, NULong j,
                      NByte* counted, NByte* edges) {
    const bool border = j == 0 || j + 1 >= binary.height;
    const EdgeFlagRows flagRows{border ? nullptr : rows.Row(j - 1), rows.Row(j), border ? nullptr : rows.Row(j + 1),
                                orientation, border};
    EdgeFlagsRow(flagRows, binary.width, counted, edges);
  }
};

struct HalfPixelGrid {
  static constexpr NULong kScale = 2;

  // Grid row j belongs to pixel row j / 2 and leans on the row above (even
  // j) or below (odd j); rows holds binary rows j / 2 - 1 .. j / 2 + 1.
  static void FillRow(const RowImage& binary, const RowRing& rows, const NByte* orientation, NULong j,
                      NByte* counted, NByte* edges) {
    const NULong gridWidth = 2 * NULong{binary.width};
    const bool rowCounted = j >= 1 && j + 1 < 2 * NULong{binary.height};
    if (!rowCounted) {
      std::fill_n(counted, gridWidth, NByte{0});
      std::fill_n(edges, gridWidth, NByte{0});
      return;
    }
    const NULong i = j / 2;
    counted[0] = edges[0] = 0;
    counted[gridWidth - 1] = edges[gridWidth - 1] = 0;
    HalfPixelFlagsRow({rows.Row(i), rows.Row(j % 2 == 1 ? i + 1 : i - 1), orientation}, binary.width, counted, edges);
  }
};

}  // namespace nfe
