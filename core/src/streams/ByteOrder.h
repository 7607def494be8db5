// Fixed-size values to and from their bytes in little- or big-endian order,
// independent of the machine's order. The byte arrays are typed by the
// value's size, so no access can pass their end.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "NDefs.h"

namespace nbase {

template <std::size_t Size>
struct UnsignedOfSize;
template <>
struct UnsignedOfSize<1> { using Type = std::uint8_t; };
template <>
struct UnsignedOfSize<2> { using Type = std::uint16_t; };
template <>
struct UnsignedOfSize<4> { using Type = std::uint32_t; };
template <>
struct UnsignedOfSize<8> { using Type = std::uint64_t; };

template <typename T>
using ValueBytes = std::array<NByte, sizeof(T)>;

// The shift of byte i of a value in the chosen order.
constexpr unsigned ByteShift(std::size_t i, std::size_t size, bool bigEndian) {
  return static_cast<unsigned>(8 * (bigEndian ? size - 1 - i : i));
}

template <typename T>
T DecodeValue(const ValueBytes<T>& bytes, bool bigEndian) {
  using Bits = typename UnsignedOfSize<sizeof(T)>::Type;
  Bits bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    bits |= static_cast<Bits>(static_cast<Bits>(bytes[i]) << ByteShift(i, sizeof(T), bigEndian));
  }
  return std::bit_cast<T>(bits);
}

template <typename T>
ValueBytes<T> EncodeValue(T value, bool bigEndian) {
  using Bits = typename UnsignedOfSize<sizeof(T)>::Type;
  const auto bits = std::bit_cast<Bits>(value);
  ValueBytes<T> bytes{};
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    bytes[i] = static_cast<NByte>(bits >> ByteShift(i, sizeof(T), bigEndian));
  }
  return bytes;
}

}  // namespace nbase
