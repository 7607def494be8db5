// One oriented filtering pass over an image, in place: every pixel the
// caller chooses becomes the weighted mean of the line of pixels through
// it along its orientation, read from the values before the pass. Source
// rows are kept twice over in a ring of 2 reach + 1 rows, with margins of
// zeros, so that the rows around any output row lie one after another at a
// fixed stride and every tap of a kernel is one fixed offset from the
// pixel, near the border too; the pass needs no second image, whatever
// window chose the orientations.
#pragma once

#include <algorithm>
#include <cstddef>

#include "common/ScratchBlock.h"
#include "finger/arithmetic/ExactDivider.h"
#include "finger/filtering/KernelSets.h"
#include "finger/filtering/OrientedRows.h"
#include "finger/filtering/PassRows.h"
#include "finger/rows/RowImage.h"

namespace nfe {

namespace filter_detail {

inline constexpr NULong kBorderColumns = 8;

// The source rows of a pass, widened to 16 bits, with reach zero columns
// on either side: virtual row v is image row v - reach, all zeros outside
// the image, and sits in slots v mod count and v mod count + count, where
// count is 2 reach + 1. Every tap of every pixel then reads a kept word,
// zero where it falls outside the image.
class DoubledRows {
 public:
  NResult Allocate(NUInt width, NULong reach) {
    stride_ = width + 2 * reach;
    count_ = 2 * reach + 1;
    reach_ = reach;
    return nfeatures::AllocateScratch(2 * count_ * stride_, rows_, true);
  }

  // Virtual row v: the image row given, or zeros (row NULL). The margins
  // stay as allocated, zero.
  void Keep(NULong v, const NByte* row, NUInt width) {
    SourceWord* first = rows_.get() + (v % count_) * stride_ + reach_;
    SourceWord* second = first + count_ * stride_;
    if (row != nullptr) {
      WidenTwice(row, width, first, second);
    } else {
      std::fill_n(first, width, SourceWord{0});
      std::fill_n(second, width, SourceWord{0});
    }
  }

  // Pixel 0 of image row y, with the rows y - reach .. y + reach at
  // multiples of the stride around it (all kept).
  const SourceWord* Centre(NULong y) const { return rows_.get() + (y % count_ + reach_) * stride_ + reach_; }

  NULong Stride() const { return stride_; }

 private:
  nfeatures::Scratch<SourceWord> rows_;
  NULong stride_ = 0;
  NULong count_ = 1;
  NULong reach_ = 0;
};

// Where the taps of a pixel near the border lie inside the image: rows of
// the source's stride, 1 over the image's columns and 0 in the margins,
// reach rows of zeros, then as many rows of ones as the image has up to
// 2 reach + 1, then reach rows of zeros. A pixel's rows are chosen so that
// its taps see ones exactly where they see image rows.
class InsideRows {
 public:
  NResult Allocate(NUInt width, NUInt height, NULong reach, NULong stride) {
    reach_ = reach;
    height_ = height;
    ones_ = std::min<NULong>(height, 2 * reach + 1);
    stride_ = stride;
    N_CHECK(nfeatures::AllocateScratch((2 * reach + ones_) * stride, rows_, true));
    for (NULong r = reach; r < reach + ones_; ++r) std::fill_n(rows_.get() + r * stride + reach, width, SourceWord{1});
    return N_OK;
  }

  // Column 0 of the rows seen from image row y.
  const SourceWord* Centre(NULong y) const {
    const NULong below = height_ - 1 - y;
    const NULong row = y < reach_ ? reach_ + y : reach_ + ones_ - 1 - std::min(below, reach_);
    return rows_.get() + row * stride_ + reach_;
  }

 private:
  nfeatures::Scratch<SourceWord> rows_;
  NULong reach_ = 0;
  NULong height_ = 0;
  NULong ones_ = 0;
  NULong stride_ = 0;
};

}  // namespace filter_detail

// choose(y, orientations) fills orientations[x] with 0 .. 127, or
// kNoFilter to leave the pixel, for the whole row y before it is written,
// and answers whether it chose any pixel; it may read image row y, which is
// written after. Pixels whose taps all
// lie inside the image divide by the set's sum; those nearer the border
// count only the taps inside, and divide by the weight that counted, so
// flat areas stay flat up to the edge.
template <typename Row, typename Choose>
NResult FilterRows(const RowImage& image, const OrientedKernelSet<Row>& set, Choose choose) {
  using namespace filter_detail;
  const NULong width = image.width;
  const NULong height = image.height;
  const auto span = static_cast<NULong>(set.reach);
  DoubledRows source;
  InsideRows inside;
  N_CHECK(source.Allocate(image.width, span));
  N_CHECK(inside.Allocate(image.width, image.height, span, source.Stride()));
  nfeatures::Scratch<NInt> chosen;
  nfeatures::Scratch<StrideKernels> kernels;
  N_CHECK(nfeatures::AllocateScratch(width, chosen));
  N_CHECK(nfeatures::AllocateScratch(1, kernels));
  N_CHECK(KernelsOf(set, source.Stride(), kernels[0]));
  NInt* orientations = chosen.get();
  const ExactDivider divider(static_cast<NUInt>(set.sum));
  // Virtual rows (image row + span) kept so far.
  NULong kept = 0;
  for (NULong y = 0; y < height; ++y) {
    for (; kept <= y + 2 * span; ++kept) {
      const bool imageRow = kept >= span && kept - span < height;
      source.Keep(kept, imageRow ? image.Row(static_cast<NUInt>(kept - span)) : nullptr, image.width);
    }
    if (!choose(y, orientations)) continue;
    NByte* out = image.Row(static_cast<NUInt>(y));
    const SourceWord* centre = source.Centre(y);
    const BorderRow border{kernels.get(), orientations, centre, inside.Centre(y), out};
    // Columns span .. width - span - 1 of the rows span .. height - span - 1
    // have every tap inside the image; the border columns either side are
    // taken as a whole group of eight at least, which the vector kernel
    // takes at once.
    const NULong edge = std::max<NULong>(span, kBorderColumns);
    if (y >= span && y + span < height && width >= 2 * edge) {
      FilterBorder(border, 0, edge);
      FilterInterior({kernels.get(), orientations, centre, &divider, out}, edge, width - edge);
      FilterBorder(border, width - edge, width);
    } else {
      FilterBorder(border, 0, width);
    }
  }
  return N_OK;
}

}  // namespace nfe
