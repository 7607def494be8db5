#include "finger/orientation/PixelOrientations.h"

#include <algorithm>

#include "common/ScratchBlock.h"
#include "finger/rows/ImageChecks.h"
#include "finger/rows/RowRing.h"
#include "finger/rows/RunningWindow.h"
#include "finger/orientation/Gradients.h"
#include "finger/orientation/OrientationRows.h"
#include "finger/orientation/TensorRows.h"
#include "finger/orientation/WindowOrientationRows.h"

namespace nfe {

namespace {

// The source rows a field keeps: gradient row y reads image rows y - 1 ..
// y + 1, and the stage overwrites image row y once its window is complete.
class SourceRows {
 public:
  NResult Allocate(const RowImage& image, NULong rowCount) {
    image_ = image;
    return ring_.Allocate(image.width, std::min<NULong>(rowCount, image.height));
  }

  // Copies the image rows through last (those inside the image).
  void KeepThrough(NULong last) {
    for (; kept_ <= last && kept_ < image_.height; ++kept_) ring_.Keep(kept_, image_.Row(static_cast<NUInt>(kept_)));
  }

  // Image rows y - 1 .. y + 1 of gradient row y, which lies inside the
  // image's border.
  GradientRows Around(NULong y) const { return {ring_.Row(y - 1), ring_.Row(y), ring_.Row(y + 1)}; }
  const RowRing& Ring() const { return ring_; }

 private:
  RowImage image_{};
  RowRing ring_;
  NULong kept_ = 0;
};

bool HasGradients(NULong y, NULong width, NULong height) { return y > 0 && y + 1 < height && width >= 3; }

// Row y of the coherence, NULL when it is not wanted.
NByte* CoherenceRow(const RowImage& coherences, NULong y) {
  return coherences.rows != nullptr ? coherences.Row(static_cast<NUInt>(y)) : nullptr;
}

// Windows of at most 917 rows, whose tensor column sums fit 31 bits: the
// rows entering and leaving are taken in one pass, so the ring keeps the
// source rows y - radius - 2 .. y + radius + 1. Window sums fit 31 bits too
// up to 29 x 29 pixels, and the row kernel takes them straight from the
// column sums; beyond, they are taken in 64 bits through rows of means.
NResult FieldOf32BitColumns(const RowImage& image, const RowImage& orientations, const RowImage& coherences,
                            NULong radius, const OrientationSettings& settings) {
  const NULong width = image.width;
  const NULong height = image.height;
  const bool narrow = 2 * radius + 1 <= 29;
  // Each term's column sums, between the zeros that stand for the columns
  // outside the image.
  const NULong leading = LeadingColumnPadding(radius);
  const NULong stride = leading + width + TrailingColumnPadding(radius);
  nfeatures::Scratch<NInt> columns;
  nfeatures::Scratch<NInt> means;
  nfeatures::Scratch<NLong> widePrefix;
  N_CHECK(nfeatures::AllocateScratch(3 * stride, columns, true));
  if (!narrow) {
    N_CHECK(nfeatures::AllocateScratch(3 * width, means));
    N_CHECK(nfeatures::AllocateScratch(width + 1, widePrefix));
  }
  SourceRows source;
  N_CHECK(source.Allocate(image, 2 * radius + 4));
  NInt* const first = columns.get() + leading;
  const TensorColumns sums{first, first + stride, first + 2 * stride};

  bool leaving = false;
  NULong leavingRow = 0;
  const auto exchange = [&](const GradientRows* entering) {
    const GradientRows out = leaving ? source.Around(leavingRow) : GradientRows{};
    if (entering != nullptr || leaving) ExchangeGradientRows(entering, leaving ? &out : nullptr, width, sums);
    leaving = false;
  };
  const auto enter = [&](NULong row) {
    source.KeepThrough(row + 1);
    const GradientRows in = HasGradients(row, width, height) ? source.Around(row) : GradientRows{};
    exchange(HasGradients(row, width, height) ? &in : nullptr);
  };
  const auto leave = [&](NULong row) {
    exchange(nullptr);
    leaving = HasGradients(row, width, height);
    leavingRow = row;
  };
  const auto emit = [&](NULong y, nfeatures::Span) {
    exchange(nullptr);
    NByte* orientation = orientations.Row(static_cast<NUInt>(y));
    if (narrow) {
      OrientWindowRow(sums, width, radius, settings, orientation, CoherenceRow(coherences, y));
      return;
    }
    const TensorColumns windowMeans{means.get(), means.get() + width, means.get() + 2 * width};
    for (const auto& [column, mean] :
         {std::pair{sums.xx, windowMeans.xx}, std::pair{sums.yy, windowMeans.yy}, std::pair{sums.xy, windowMeans.xy}})
      WideTensorMeans(column, width, radius, widePrefix.get(), mean);
    OrientRow({windowMeans.xx, windowMeans.yy, windowMeans.xy}, width, settings, orientation,
              CoherenceRow(coherences, y));
  };
  StepWindowDown(height, radius, enter, leave, emit);
  return N_OK;
}

// Adds (Leaving false) or removes the tensor of gradient row y to the
// column sums, reading the source rows y - 1 .. y + 1 from the ring. Rows
// on the image border have no gradient.
template <bool Leaving>
void AccumulateRow(const RowRing& source, NULong y, NULong width, NULong height, Tensor* columns) {
  if (!HasGradients(y, width, height)) return;
  const NByte* above = source.Row(y - 1);
  const NByte* row = source.Row(y);
  const NByte* below = source.Row(y + 1);
  for (NULong x = 1; x + 1 < width; ++x) {
    const Gradient g = GradientAt(above, row, below, static_cast<NUInt>(x));
    const Tensor term{NLong{g.gx} * g.gx, NLong{g.gy} * g.gy, NLong{g.gx} * g.gy};
    if constexpr (Leaving) {
      columns[x] -= term;
    } else {
      columns[x] += term;
    }
  }
}

// Taller windows: 64-bit column sums, the rows leaving taken out before the
// next enters, so the ring keeps the source rows y - radius - 2 .. y + radius + 1
// less the oldest, refilled only after the row leaving has used it.
NResult FieldOf64BitColumns(const RowImage& image, const RowImage& orientations, const RowImage& coherences,
                            NULong radius, const OrientationSettings& settings) {
  const NULong width = image.width;
  const NULong height = image.height;
  nfeatures::Scratch<Tensor> columns;
  N_CHECK(nfeatures::AllocateScratch(width, columns, true));
  SourceRows source;
  N_CHECK(source.Allocate(image, 2 * radius + 3));
  const NLong area = static_cast<NLong>((2 * radius + 1) * (2 * radius + 1));
  const auto mean = [&](NLong sum) { return (sum + area / 2) / area; };
  Tensor* sums = columns.get();
  const FingerLookups& lookups = NfeFingerLookups();
  const auto enter = [&](NULong row) {
    source.KeepThrough(row + 1);
    AccumulateRow<false>(source.Ring(), row, width, height, sums);
  };
  const auto leave = [&](NULong row) { AccumulateRow<true>(source.Ring(), row, width, height, sums); };
  const auto emit = [&](NULong y, nfeatures::Span) {
    NByte* coherence = CoherenceRow(coherences, y);
    NByte* orientation = orientations.Row(static_cast<NUInt>(y));
    SlideAlongRow<Tensor>(sums, width, radius, [&](NULong x, const Tensor& sum, nfeatures::Span) {
      const Tensor means{mean(sum.xx), mean(sum.yy), mean(sum.xy)};
      if (coherence == nullptr) {
        orientation[x] = RidgeOrientationOf(means, settings, lookups);
        return;
      }
      const LocalOrientation local = OrientationOf(means, settings, lookups);
      orientation[x] = local.orientation;
      coherence[x] = local.coherence;
    });
  };
  StepWindowDown(height, radius, enter, leave, emit);
  return N_OK;
}

}  // namespace

NResult NfePixelOrientations(const RowImage& image, const RowImage& orientations, const RowImage& coherences,
                             NInt halfWidth, const OrientationSettings& settings) {
  N_CHECK(CheckSameSize(image, orientations));
  if (coherences.rows != nullptr) N_CHECK(CheckSameSize(image, coherences));
  N_CHECK(CheckWindow(halfWidth));
  const auto radius = static_cast<NULong>(halfWidth);
  return 2 * radius + 1 <= kMostTensorColumnRows
             ? FieldOf32BitColumns(image, orientations, coherences, radius, settings)
             : FieldOf64BitColumns(image, orientations, coherences, radius, settings);
}

NResult NfePixelOrientations(const RowImage& image, const RowImage& orientations, NInt halfWidth,
                             const OrientationSettings& settings) {
  return NfePixelOrientations(image, orientations, image, halfWidth, settings);
}

}  // namespace nfe
