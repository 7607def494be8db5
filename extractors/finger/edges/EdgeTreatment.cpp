#include "finger/edges/EdgeTreatment.h"

#include <algorithm>
#include <functional>

#include "common/ScratchBlock.h"
#include "finger/rows/ImageChecks.h"

namespace nfe {

namespace {

// One side of the frame, described so that the left side's code serves the
// right: Column(e, k) is the k-th pixel from the edge e out into the frame
// (k = 0 the edge itself, -1 the first pixel of the print), and Fits(e, k)
// tells whether that pixel lies inside the row.
struct Side {
  bool left;
  NInt width;

  NInt Column(NInt edge, NInt k) const { return left ? edge - k : edge + k; }
  bool Fits(NInt edge, NInt k) const { return left ? edge - k >= 0 : edge + k <= width - 1; }
};

// The edge of every row from the top until the first row without one: the
// frame pixel with the largest drop towards the print, scanning from the
// outside until the first pixel darker than minWhite. Returns the number
// of rows with an edge.
NInt FindEdges(const RowImage& image, const Side& side, NByte minWhite, NInt* edges) {
  const NInt width = static_cast<NInt>(image.width);
  for (NUInt y = 0; y < image.height; ++y) {
    const NByte* row = image.Row(y);
    NInt largestDrop = 0;
    for (NInt step = 0; step < width - 1; ++step) {
      const NInt k = side.left ? step : width - 1 - step;
      if (row[k] < minWhite) break;
      const NInt drop = row[k] - row[side.left ? k + 1 : k - 1];
      if (drop > largestDrop) {
        largestDrop = drop;
        edges[y] = k;
      }
    }
    if (largestDrop == 0) return static_cast<NInt>(y);
  }
  return static_cast<NInt>(image.height);
}

// Sets every edge pixel to the chosen rank among the pixels just inside the
// edges of the rows around it.
void SmoothEdges(const RowImage& image, const Side& side, const NInt* edges, NInt count,
                 const EdgeSettings& settings, NByte* window) {
  for (NInt r = 0; r < count; ++r) {
    const NInt first = std::max(0, r - settings.window);
    const NInt end = static_cast<NInt>(std::min<NLong>(NLong{r} + settings.window + 1, count));
    NInt size = 0;
    for (NInt m = first; m < end; ++m) window[size++] = image.Row(m)[side.Column(edges[m], -1)];
    const NInt rank = (settings.percent * (size - 1) + 50) / 100;
    std::nth_element(window, window + rank, window + size, std::greater<>());
    image.Row(r)[edges[r]] = window[rank];
  }
}

// Fills the frame from the edge outwards, one column from the edge per
// pass: each frame pixel becomes the mean of the pixels one step nearer the
// edge in the rows around it that reach that far (prefix sums over the rows
// keep a pass linear). The row itself always reaches, so the mean always
// has a row; the passes end when no row reaches further.
void Extrapolate(const RowImage& image, const Side& side, const NInt* edges, NInt count,
                 NInt smoothWindow, NLong* sums, NLong* counts) {
  bool filled = true;
  for (NInt k = 0; filled; ++k) {
    filled = false;
    sums[0] = 0;
    counts[0] = 0;
    for (NInt m = 0; m < count; ++m) {
      const bool reaches = side.Fits(edges[m], k);
      sums[m + 1] = sums[m] + (reaches ? image.Row(m)[side.Column(edges[m], k)] : 0);
      counts[m + 1] = counts[m] + (reaches ? 1 : 0);
    }
    for (NInt r = 0; r < count; ++r) {
      if (!side.Fits(edges[r], k + 1)) continue;
      const NInt first = std::max(0, r - smoothWindow);
      const NInt end = static_cast<NInt>(std::min<NLong>(NLong{r} + smoothWindow + 1, count));
      image.Row(r)[side.Column(edges[r], k + 1)] =
          static_cast<NByte>((sums[end] - sums[first]) / (counts[end] - counts[first]));
      filled = true;
    }
  }
}

}  // namespace

NResult NfeTreatScannerEdges(const RowImage& image, const EdgeSettings& settings) {
  N_CHECK(CheckImage(image));
  N_CHECK(CheckWindow(settings.window));
  N_CHECK(CheckWindow(settings.smoothWindow));
  if (settings.percent < 0 || settings.percent > 100)
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, kPercentOutOfRange);
  const NULong height = image.height;
  nfeatures::Scratch<NInt> edges;
  N_CHECK(nfeatures::AllocateScratch(2 * height, edges));
  nfeatures::Scratch<NByte> window;
  N_CHECK(nfeatures::AllocateScratch(std::min<NULong>(2 * NULong(settings.window) + 1, height), window));
  nfeatures::Scratch<NLong> prefix;
  N_CHECK(nfeatures::AllocateScratch(2 * (height + 1), prefix));

  // Both edges are found on the untouched image, then both are evened
  // out, and only then is the frame replaced.
  const NInt width = static_cast<NInt>(image.width);
  const Side sides[2] = {{true, width}, {false, width}};
  NInt* sideEdges[2] = {edges.get(), edges.get() + height};
  NInt counts[2];
  for (int s = 0; s < 2; ++s)
    counts[s] = FindEdges(image, sides[s], settings.minWhite, sideEdges[s]);
  for (int s = 0; s < 2; ++s)
    SmoothEdges(image, sides[s], sideEdges[s], counts[s], settings, window.get());
  for (int s = 0; s < 2; ++s) {
    Extrapolate(image, sides[s], sideEdges[s], counts[s], settings.smoothWindow, prefix.get(),
                prefix.get() + height + 1);
  }
  return N_OK;
}

}  // namespace nfe
