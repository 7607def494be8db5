// Huffman codes of the JPEG family (lossless JPEG and WSQ): optimal code
// lengths from symbol statistics, canonical code words, and the tables a
// decoder walks. A table is held as its segment carries it: the number of
// codes of each length and the symbols in code order.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "NDefs.h"
#include "formats/CoderStatus.h"

namespace nraster {

constexpr int kHuffmanMaxCodeLength = 16;
constexpr int kHuffmanMaxSymbols = 256;

struct HuffmanTable {
  // Entry l - 1: the number of codes of length l (BITS).
  std::array<std::uint8_t, kHuffmanMaxCodeLength> counts{};
  // The symbols in the order of their codes (HUFFVAL); ValueCount() of them
  // are used.
  std::array<std::uint8_t, kHuffmanMaxSymbols> values{};

  int ValueCount() const {
    int count = 0;
    for (const std::uint8_t n : counts) count += n;
    return count;
  }
};

// The code word of one symbol, in the low length bits; length 0 for a
// symbol without a code.
struct HuffmanCode {
  std::uint16_t word = 0;
  std::uint8_t length = 0;
};

// Smallest and largest code word and index of the first symbol per code
// length (entries 1 to 16); the largest is -1 for a length without codes.
struct HuffmanDecodingTables {
  std::array<std::int32_t, kHuffmanMaxCodeLength + 1> minCode{};
  std::array<std::int32_t, kHuffmanMaxCodeLength + 1> maxCode{};
  std::array<std::int32_t, kHuffmanMaxCodeLength + 1> firstValue{};
};

// The optimal table, with codes of at most 16 bits, for the frequencies of
// symbols 0 to n - 1 (n at most 256). Symbols of frequency 0 get no code, and
// no code word consists of 1 bits only.
CoderStatus HuffmanTableFromFrequencies(std::span<const NULong> frequencies, HuffmanTable& table);

// The code word of every symbol of the table; kCorruptData when the counts
// ask for more codes than their lengths hold.
CoderStatus HuffmanCodesBySymbol(const HuffmanTable& table,
                                 std::array<HuffmanCode, kHuffmanMaxSymbols>& codes);

// The decoder's view of the table; kCorruptData as above.
CoderStatus HuffmanDecodingTablesOf(const HuffmanTable& table, HuffmanDecodingTables& tables);

}  // namespace nraster
