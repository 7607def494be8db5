// The row kernel of the frame conversion: one row of 24-bit pixels from B, G,
// R order to R, G, B (the exchange is its own inverse), written to another
// row. Every complete three-byte group of the row is exchanged; the one or
// two bytes after the last group are copied as they are. The SSE2 kernel
// gives the same bytes as its scalar twin.
#pragma once

#include <cstddef>
#include <cstdint>

namespace capture {

void SwapRedBlueRowScalar(const std::uint8_t* source, std::uint8_t* destination, std::size_t bytes);
void SwapRedBlueRowSse2(const std::uint8_t* source, std::uint8_t* destination, std::size_t bytes);

}  // namespace capture
