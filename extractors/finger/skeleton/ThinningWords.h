// Thinning decisions 64 pixels at a time: a row of the skeleton as words
// whose bits are its ridge pixels, and the pixels of a row that a sub-pass
// deletes as such words, found from the words of the rows around it by
// evaluating the thinning table on the neighbours' bits of all 64 pixels
// at once.
#pragma once

#include <cstdint>

#include "NDefs.h"

namespace nfe {

// Bit i of word w of a row is column 64 w + i.
using RidgeWord = std::uint64_t;
inline constexpr NULong kWordPixels = 64;

inline constexpr NULong WordsOf(NULong width) { return (width + kWordPixels - 1) / kWordPixels; }

// The ridge pixels (value 0) of a row of width pixels as WordsOf(width)
// words, the bits past the last column clear.
void PackRidgeRow(const NByte* row, NULong width, RidgeWord* words);

// Sets the pixels of a row of width pixels whose bits are set in erased
// (WordsOf(width) words) to background.
void EraseRidgePixels(const RidgeWord* erased, NULong width, NByte* row);

// The rows around row y as they were before the sub-pass.
struct ThinningWords {
  const RidgeWord* above;
  const RidgeWord* original;
  const RidgeWord* below;
};

// Bits of word w of a row of width pixels that are its inner columns,
// 1 .. width - 2: the ones thinning decides on.
RidgeWord InnerColumns(NULong w, NULong width);

// The pixels among columns 1 .. width - 2 of the row that sub-pass 0 or 1
// deletes (the thinning table, read half a turn round in the second), as
// WordsOf(width) words written to deleted; the answer is whether there is
// any.
bool ThinRowWordsScalar(const ThinningWords& rows, NULong width, int subPass, RidgeWord* deleted);

// Words rounded up to pairs, the SSE2 kernel's steps.
inline constexpr NULong PairedWordsOf(NULong width) { return (WordsOf(width) + 1) / 2 * 2; }

// The same deletions two words at a time. It reads the words -1 ..
// PairedWordsOf(width) of each row, those outside the row of any value
// (its neighbours' in a block of rows), and writes PairedWordsOf(width)
// words to deleted, those past the row 0.
bool ThinRowWordsSse2(const ThinningWords& rows, NULong width, int subPass, RidgeWord* deleted);

// The ridge pixels among columns 1 .. width - 2 of the row that the light
// clean-up looks at: more than three ridge neighbours, and a ridge diagonal
// neighbour whose two 4-neighbours beside it are background. As
// WordsOf(width) words written to corners.
void CornerPixelWords(const ThinningWords& rows, NULong width, RidgeWord* corners);

}  // namespace nfe
