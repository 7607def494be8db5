/*
 * Lays blocks end to end in one buffer: a forward pass adds up their places, a reverse pass counts
 * back down, and each pass moves just the blocks that travel its way.
 */
#include "templates/BlockMoves.h"

#include <cstring>
#include <functional>

namespace nrec {

std::uint64_t MoveBlocks(std::uint8_t* target, std::span<const Block> blocks) {
  // std::less orders pointers into different buffers too, where a plain < is unspecified.
  const std::less<const void*> before;
  std::uint64_t place = 0;
  for (const Block& block : blocks) {
    const std::uint8_t* to = target + place;
    if (block.size != 0 && before(to, block.data)) {
      std::memmove(target + place, block.data, block.size);
    }
    place += block.size;
  }
  const std::uint64_t written = place;
  for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
    place -= block->size;
    const std::uint8_t* to = target + place;
    if (block->size != 0 && before(block->data, to)) {
      std::memmove(target + place, block->data, block->size);
    }
  }
  return written;
}

}  // namespace nrec
