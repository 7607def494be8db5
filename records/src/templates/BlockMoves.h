// Moving stored forms into their places inside a buffer that may already
// hold them: the packers take records and parts from anywhere, the output
// buffer included, where a caller saved them before packing.
#pragma once

#include <cstdint>
#include <span>

namespace nrec {

struct Block {
  const void* data;
  std::uint64_t size;
};

// Writes the blocks back to back from target and returns the bytes written.
// Each block moves as by memmove, and a block already at its place stays.
// Blocks that move towards the start go first, in order, and blocks that move
// towards the end last, in reverse order: when the blocks lie in the order of
// their places, none is overwritten before it has moved. The caller makes
// sure that target holds the sum of the sizes.
std::uint64_t MoveBlocks(std::uint8_t* target, std::span<const Block> blocks);

}  // namespace nrec
