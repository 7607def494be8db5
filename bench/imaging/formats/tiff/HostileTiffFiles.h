// Small TIFF files shaped to make a reader's work grow out of proportion to
// their bytes, for the cases that show it stays in proportion: strips that
// all name the same bytes that code nothing, and chained directories that
// each claim the largest image the whole file could code.
#pragma once

#include <cstdint>
#include <vector>

namespace tiffbench {

using Bytes = std::vector<unsigned char>;

// A 1 x rows gray image of one-row strips that all name the same block of
// 4 bytes per row: LZW Clear codes (compression 5) or PackBits no-op bytes
// (32773). 16 bytes per row in all.
Bytes SharedStripsFile(std::uint16_t compression, std::uint32_t rows);

// `directories` chained directories, each a width x height gray LZW image
// whose one strip is the same 3 bytes, padded to `length` bytes.
Bytes ChainedDirectoriesFile(std::uint32_t directories, std::uint32_t width,
                             std::uint32_t height, std::uint32_t length);

}  // namespace tiffbench
