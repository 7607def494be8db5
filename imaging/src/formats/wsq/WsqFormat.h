// The markers of a WSQ file, the lengths of its fixed segments and the
// limits of its fields. Every segment but the start and end of image
// follows its marker with a 16-bit length that counts itself and not the
// marker.
#pragma once

#include <cstdint>

namespace nraster {

constexpr std::uint16_t kWsqStartOfImage = 0xFFA0;
constexpr std::uint16_t kWsqEndOfImage = 0xFFA1;
constexpr std::uint16_t kWsqStartOfFrame = 0xFFA2;
constexpr std::uint16_t kWsqStartOfBlock = 0xFFA3;
constexpr std::uint16_t kWsqTransformTable = 0xFFA4;
constexpr std::uint16_t kWsqQuantizationTable = 0xFFA5;
constexpr std::uint16_t kWsqHuffmanTable = 0xFFA6;
constexpr std::uint16_t kWsqComment = 0xFFA8;

// The frame header holds each side in 16 bits.
constexpr int kWsqMaxDimension = 0xFFFF;
// The resolution of a file whose comment gives none.
constexpr int kWsqNoResolution = -1;

// The Huffman table slots a file can define.
constexpr int kWsqHuffmanSlotCount = 8;

// Lengths of the segments the encoder writes, marker excluded.
constexpr std::uint16_t kWsqFrameHeaderLength = 17;
constexpr std::uint16_t kWsqBlockHeaderLength = 3;
constexpr std::uint16_t kWsqQuantizationTableLength = 389;

}  // namespace nraster
