// The run-length and difference code of block-orientation grids, which the
// stored forms of versions 1 and 2 keep. A grid is coded row by row; each
// cell is a direction 0 to 119 (steps of 1.5 degrees) or 255 (none).
//
// Codes, with a current value v that is 126 at the start of every row and
// after a skip:
//   0x00-0x7F  literal: the cell gets the byte (126 stands for 255), v too
//   0x80+k-1   k cells (1 to 32) get v
//   0xA0+k-1   k bytes (1 to 32) follow, each two differences (nibble - 8)
//              added to v modulo 120, one cell each
//   0xC0       the rest of the row is empty
//   0xC0+g     the next g + 1 cells (g 1 to 31) are empty
//   0xE0       the rest of the grid is empty
//   0xE0+g     the rest of the row and the next g rows (1 to 31) are empty
#pragma once

#include <cstdint>

#include "bytes/ByteCursor.h"
#include "NDefs.h"

namespace nrec {

// A stored grid begins with its two sides, each less one.
inline constexpr std::uint64_t kBlockGridSidesSize = 2;

// Packs a grid of width x height cells (each side 1 to 128) as the stored
// forms keep it: (width - 1), (height - 1), then the codes. stored needs room
// for 2 + width x height bytes at most; with stored NULL only counts. Returns
// the number of bytes. A cell of 120 to 254 is coded as 127.
std::uint64_t PackStoredBlockGrid(const NByte* grid, NInt width, NInt height, NByte* stored);

// Decodes codes into a grid of width x height cells (each side 0 to 128),
// filling first every cell with 255; with grid NULL only finds the length of
// the codes. The codes are consumed from the reader. Running out of codes
// gives -15, a code that passes the end of its row or of the grid -13.
NResult UnpackBlockOrientations(nbase::ByteReader& codes, NInt width, NInt height, NByte* grid);

}  // namespace nrec
