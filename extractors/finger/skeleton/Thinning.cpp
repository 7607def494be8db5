#include "finger/skeleton/Thinning.h"

#include <algorithm>
#include <bit>

#include "finger/rows/ImageChecks.h"
#include "finger/rows/RowRing.h"
#include "finger/skeleton/SkeletonPixels.h"
#include "finger/skeleton/ThinningWords.h"

namespace nfe {

namespace {

// Per sub-pass and row, whether the last visit of that sub-pass deleted
// nothing and no pixel of the row or its two neighbours has changed since:
// the row's decisions would be the same again, so the sub-pass skips it.
class SettledRows {
 public:
  NResult Allocate(NUInt height) { return nfeatures::AllocateScratch(2 * NULong{height}, settled_, true); }

  bool IsSettled(int subPass, NUInt y) const { return settled_[Slot(subPass, y)]; }
  void Settle(int subPass, NUInt y) { settled_[Slot(subPass, y)] = true; }

  // A deletion in row y changes what rows y - 1 .. y + 1 see.
  void Unsettle(NUInt y) {
    for (NUInt row = y - 1; row <= y + 1; ++row) {
      settled_[Slot(0, row)] = false;
      settled_[Slot(1, row)] = false;
    }
  }

 private:
  std::size_t Slot(int subPass, NUInt y) const { return 2 * std::size_t{y} + static_cast<std::size_t>(subPass); }

  nfeatures::Scratch<bool> settled_;
};

// Words of kRowsLead + count + kRowsTrail, all zero: the SSE2 decisions
// read a word before a row and up to two past it.
constexpr NULong kRowsLead = 1;
constexpr NULong kRowsTrail = 2;

NResult AllocateRowWords(NULong count, nfeatures::Scratch<RidgeWord>& block) {
  return nfeatures::AllocateScratch(kRowsLead + count + kRowsTrail, block, true);
}

// The skeleton's ridge pixels as words, row after row.
class RidgeRows {
 public:
  NResult Allocate(NUInt width, NUInt height) {
    count_ = WordsOf(width);
    height_ = height;
    return AllocateRowWords(count_ * height, block_);
  }

  void Pack(const RowImage& image) {
    for (NUInt y = 0; y < image.height; ++y) PackRidgeRow(image.Row(y), image.width, Row(y));
  }

  // Of rows of the same size.
  void CopyOf(const RidgeRows& rows) { std::copy_n(rows.Row(0), count_ * height_, Row(0)); }

  RidgeWord* Row(NUInt y) { return block_.get() + kRowsLead + std::size_t{y} * count_; }
  const RidgeWord* Row(NUInt y) const { return block_.get() + kRowsLead + std::size_t{y} * count_; }
  NULong Count() const { return count_; }

 private:
  nfeatures::Scratch<RidgeWord> block_;
  NULong count_ = 0;
  NUInt height_ = 0;
};

// The storage of the sub-passes: the copy of the last row that lost
// pixels, as it was before, and the pixels a row loses.
class SubPassRows {
 public:
  NResult Allocate(NUInt width) {
    N_CHECK(AllocateRowWords(WordsOf(width), before_));
    return nfeatures::AllocateScratch(PairedWordsOf(width), deleted_);
  }

  RidgeWord* Before() { return before_.get() + kRowsLead; }
  RidgeWord* Deleted() { return deleted_.get(); }

 private:
  nfeatures::Scratch<RidgeWord> before_;
  nfeatures::Scratch<RidgeWord> deleted_;
};

bool ThinRowWords(const ThinningWords& rows, NULong width, int subPass, RidgeWord* deleted) {
#if defined(__SSE2__)
  return ThinRowWordsSse2(rows, width, subPass, deleted);
#else
  return ThinRowWordsScalar(rows, width, subPass, deleted);
#endif
}

// Takes the deleted pixels out of a row's words.
void DeleteBits(const RidgeWord* deleted, NULong count, RidgeWord* words) {
  for (NULong w = 0; w < count; ++w) words[w] &= ~deleted[w];
}

// One sub-pass; the answer is whether it deleted anything. Decisions read
// the rows as they were before the sub-pass: the row above is the words'
// own unless it lost pixels (then its copy from before), the row below is
// untouched yet, and a row loses its pixels once all of them are decided.
// Only the words lose them: the image's pixels follow once thinning ends.
bool ThinningSubPass(const RowImage& image, RidgeRows& ridges, int subPass, SubPassRows& work,
                     SettledRows& settled) {
  bool deleted = false;
  const NULong count = ridges.Count();
  const RidgeWord* above = ridges.Row(0);
  for (NUInt y = 1; y + 1 < image.height; ++y) {
    RidgeWord* row = ridges.Row(y);
    if (settled.IsSettled(subPass, y)) {
      above = row;
      continue;
    }
    if (!ThinRowWords({above, row, ridges.Row(y + 1)}, image.width, subPass, work.Deleted())) {
      settled.Settle(subPass, y);
      above = row;
      continue;
    }
    std::copy_n(row, count, work.Before());
    DeleteBits(work.Deleted(), count, row);
    above = work.Before();
    settled.Unsettle(y);
    deleted = true;
  }
  return deleted;
}

// A corner case: the diagonal neighbour D with its ring bit, and the ring
// bits of the two 4-neighbours on either side of it.
struct Corner {
  PixelOffset diagonal;
  NUInt diagonalBit;
  NUInt sideBits;
};

// The cases in the order they are examined: aL, aR, bR, bL.
constexpr Corner kCorners[] = {{{-1, -1}, 128, 64 | 1},
                               {{1, -1}, 2, 1 | 4},
                               {{1, 1}, 8, 4 | 16},
                               {{-1, 1}, 32, 16 | 64}};

// Pattern index of the neighbours that are background in the three rows.
NUInt BackgroundPattern(const NByte* above, const NByte* row, const NByte* below, NUInt x) {
  return ~PatternOfRows(above, row, below, x) & 255;
}

// Whether a pattern holds exactly one ridge neighbour, without the
// population count that the x86-64 baseline lacks (a library call).
bool OneRidgeNeighbour(NUInt pattern) { return pattern != 0 && (pattern & (pattern - 1)) == 0; }

}  // namespace

NResult NfeThin(const RowImage& image, NInt maxIterations) {
  N_CHECK(CheckImage(image));
  if (image.width < 3 || image.height < 3) return N_OK;
  RidgeRows ridges;
  N_CHECK(ridges.Allocate(image.width, image.height));
  ridges.Pack(image);
  RidgeRows unthinned;
  N_CHECK(unthinned.Allocate(image.width, image.height));
  unthinned.CopyOf(ridges);
  SubPassRows work;
  N_CHECK(work.Allocate(image.width));
  SettledRows settled;
  N_CHECK(settled.Allocate(image.height));
  for (NInt iteration = 0; iteration < maxIterations; ++iteration) {
    const bool first = ThinningSubPass(image, ridges, 0, work, settled);
    const bool second = ThinningSubPass(image, ridges, 1, work, settled);
    if (!first && !second) break;
  }
  // The image loses the pixels its words lost, each row once.
  RidgeWord* erased = work.Deleted();
  for (NUInt y = 1; y + 1 < image.height; ++y) {
    const RidgeWord* before = unthinned.Row(y);
    const RidgeWord* after = ridges.Row(y);
    for (NULong w = 0; w < ridges.Count(); ++w) erased[w] = before[w] & ~after[w];
    EraseRidgePixels(erased, image.width, image.Row(y));
  }
  return N_OK;
}

NResult NfeLightCleanup(const RowImage& image) {
  N_CHECK(CheckImage(image));
  if (image.width < 3 || image.height < 3) return N_OK;
  const NInt width = static_cast<NInt>(image.width);
  const NInt height = static_cast<NInt>(image.height);
  // The words of the image as it was find the few pixels whose ridge
  // neighbours and corners the clean-up would look at; the rules then read
  // the bytes as below.
  RidgeRows ridges;
  N_CHECK(ridges.Allocate(image.width, image.height));
  ridges.Pack(image);
  nfeatures::Scratch<RidgeWord> corners;
  N_CHECK(nfeatures::AllocateScratch(ridges.Count(), corners));
  RowRing before;
  N_CHECK(before.Allocate(image.width, 2));
  before.Keep(0, image.Row(0));
  for (NInt y = 1; y + 1 < height; ++y) {
    NByte* row = image.Row(static_cast<NUInt>(y));
    before.Keep(static_cast<NULong>(y), row);
    const NByte* above = before.Row(static_cast<NULong>(y - 1));
    const NByte* original = before.Row(static_cast<NULong>(y));
    const NByte* below = image.Row(static_cast<NUInt>(y + 1));
    const auto wordRow = static_cast<NUInt>(y);
    CornerPixelWords({ridges.Row(wordRow - 1), ridges.Row(wordRow), ridges.Row(wordRow + 1)}, image.width,
                     corners.get());
    for (NULong w = 0; w < ridges.Count(); ++w) {
      for (RidgeWord bits = corners[w]; bits != 0; bits &= bits - 1) {
        const auto ux = static_cast<NUInt>(w * kWordPixels + static_cast<NULong>(std::countr_zero(bits)));
        const auto x = static_cast<NInt>(ux);
        const NUInt pattern = PatternOfRows(above, original, below, ux);
        const Corner* match = std::find_if(std::begin(kCorners), std::end(kCorners), [&](const Corner& c) {
          return (pattern & c.diagonalBit) != 0 && (pattern & c.sideBits) == 0;
        });
        if (match == std::end(kCorners)) continue;
        const NInt dx = x + match->diagonal.dx;
        const NInt dy = y + match->diagonal.dy;
        // The diagonal's own neighbours must lie inside the image.
        if (dx < 1 || dy < 1 || dx + 1 >= width || dy + 1 >= height) continue;
        const NUInt background = BackgroundPattern(above, original, below, ux) | match->diagonalBit | match->sideBits;
        if (!kThinningTable[background]) continue;
        row[ux] = kBackgroundPixel;
        const NUInt diagonalPattern = PatternAt(image, dx, dy);
        if (!kThinningTable[diagonalPattern] && OneRidgeNeighbour(diagonalPattern))
          row[ux] = kRidgePixel;
      }
    }
  }
  return N_OK;
}

}  // namespace nfe
