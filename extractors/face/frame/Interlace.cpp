#include "face/frame/Interlace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "nbase/NCheck.h"
#include "common/ScratchBlock.h"

namespace {

// An image seen as lines of samples: its rows, or its columns when
// transposed, so that one code path serves both field layouts.
struct LineView {
  const nfeatures::GrayRaster& image;
  bool transposed;

  NLong Lines() const { return transposed ? image.width : image.height; }
  NLong Length() const { return transposed ? image.height : image.width; }
  NByte& At(NLong line, NLong position) const {
    return transposed ? image.Row(static_cast<NUInt>(position))[line]
                      : image.Row(static_cast<NUInt>(line))[position];
  }
};

// The box along the view's two axes.
struct ViewBox {
  NLong lineStart;
  NLong lineSize;
  NLong positionStart;
  NLong positionSize;
};

ViewBox BoxInView(const NleFace& box, bool transposed) {
  return transposed ? ViewBox{box.X, box.Width, box.Y, box.Height}
                    : ViewBox{box.Y, box.Height, box.X, box.Width};
}

// A smoothed field: C columns (positions) by R rows (lines).
struct Field {
  NLong columns;
  NLong rows;
  std::int64_t* values;
  std::int64_t At(NLong r, NLong c) const { return values[r * columns + c]; }
};

// Each value becomes round(S x 25 / n) of its 5 x 5 window cut at the
// field's border (S the sum, n the samples), through the row sums in rowSums.
void SmoothFiveByFive(Field& field, std::int64_t* rowSums) {
  const NLong columns = field.columns;
  const NLong rows = field.rows;
  for (NLong r = 0; r < rows; ++r) {
    for (NLong c = 0; c < columns; ++c) {
      std::int64_t sum = 0;
      for (NLong k = std::max<NLong>(c - 2, 0); k <= std::min(c + 2, columns - 1); ++k) {
        sum += field.values[r * columns + k];
      }
      rowSums[r * columns + c] = sum;
    }
  }
  for (NLong r = 0; r < rows; ++r) {
    const NLong top = std::max<NLong>(r - 2, 0);
    const NLong bottom = std::min(r + 2, rows - 1);
    for (NLong c = 0; c < columns; ++c) {
      std::int64_t sum = 0;
      for (NLong k = top; k <= bottom; ++k) sum += rowSums[k * columns + c];
      const std::int64_t n =
          (bottom - top + 1) * (std::min(c + 2, columns - 1) - std::max<NLong>(c - 2, 0) + 1);
      field.values[r * columns + c] = (sum * 25 + n / 2) / n;
    }
  }
}

}  // namespace

namespace nle {

NInt LineDifference(const nfeatures::GrayRaster& image, const NleFace& box, bool columns) {
  const LineView view{image, columns};
  const ViewBox window = BoxInView(box, columns);
  const NLong lineStart = std::max<NLong>(window.lineStart, 0);
  const NLong lineEnd = std::min(lineStart + window.lineSize, view.Lines());
  const NLong positionStart = std::max<NLong>(window.positionStart, 0);
  const NLong positionEnd = std::min(positionStart + window.positionSize, view.Length());
  // Pairs of columns stop one column before the last, pairs of rows at it.
  const NLong margin = columns ? 2 : 1;
  std::uint64_t sum = 0;
  std::uint64_t n = 0;
  for (NLong line = lineStart; line + margin < lineEnd; line += 2) {
    for (NLong position = positionStart; position < positionEnd; ++position) {
      sum += static_cast<std::uint64_t>(
          std::abs(view.At(line + 1, position) - view.At(line, position)));
      ++n;
    }
  }
  if (n == 0) return -1;
  return static_cast<NInt>((sum + n / 2) / n);
}

NResult InterlaceScore(const nfeatures::GrayRaster& image, const NleFace& box, bool columns, double* pScore) {
  const LineView view{image, columns};
  const ViewBox window = BoxInView(box, columns);
  // A box starting before the image loses its overhang twice at its far end.
  auto span = [](NLong start, NLong size, NLong limit) {
    const NLong end = start < 0 ? start + size - std::abs(start) : start + size;
    return std::pair<NLong, NLong>{std::max<NLong>(start, 0), std::min(end, limit)};
  };
  const auto [top, bottom] = span(window.lineStart, window.lineSize, view.Lines());
  const auto [left, right] = span(window.positionStart, window.positionSize, view.Length());
  const NLong rows = std::max<NLong>(bottom - top, 0) / 2;
  const NLong columnCount = std::max<NLong>(right - left, 0);
  *pScore = 1.0;
  if (rows <= 14 || columnCount <= 14) return N_OK;

  const NULong fieldSize = static_cast<NULong>(rows * columnCount);
  nfeatures::Scratch<std::int64_t> storage;
  N_CHECK(nfeatures::AllocateScratch(3 * fieldSize, storage));
  Field a{columnCount, rows, storage.get()};
  Field b{columnCount, rows, storage.get() + fieldSize};
  std::int64_t* rowSums = storage.get() + 2 * fieldSize;
  for (NLong r = 0; r < rows; ++r) {
    for (NLong c = 0; c < columnCount; ++c) {
      a.values[r * columnCount + c] = view.At(top + 2 * r, left + c);
      b.values[r * columnCount + c] = view.At(top + 2 * r + 1, left + c);
    }
  }
  for (Field* field : {&a, &b}) {
    for (int pass = 0; pass < 3; ++pass) SmoothFiveByFive(*field, rowSums);
  }
  // The second field lies a quarter of the way from one row of the first
  // to the row two further on, so 4 (B - A) predicts the vertical gradient.
  double gradient = 0.0;
  double error = 0.0;
  for (NLong r = 7; r <= rows - 8; ++r) {
    for (NLong c = 7; c <= columnCount - 8; ++c) {
      const double gx = static_cast<double>(a.At(r, c + 1) - a.At(r, c - 1));
      const double gy = static_cast<double>(a.At(r + 1, c) - a.At(r - 1, c));
      const double t = 4.0 * static_cast<double>(b.At(r, c) - a.At(r, c));
      gradient += 16.0 * (gx * gx + gy * gy);
      error += (t - gy) * (t - gy);
    }
  }
  if (gradient >= 1.0) {
    *pScore = 2.0 * static_cast<float>(std::sqrt(error / gradient)) - 0.5;
  }
  return N_OK;
}

}  // namespace nle

NResult NleDeinterlace(HNImage pImage, NBool columns) {
  nfeatures::GrayRaster raster{};
  N_CHECK(nfeatures::RequireGrayRaster(pImage, u"pImage is invalid", u"pImage", &raster));
  const LineView view{raster, columns != 0};
  for (NLong line = 1; line < view.Lines() - 1; line += 2) {
    for (NLong position = 0; position < view.Length(); ++position) {
      view.At(line, position) =
          static_cast<NByte>((view.At(line - 1, position) + view.At(line + 1, position) + 1) >> 1);
    }
  }
  return N_OK;
}
