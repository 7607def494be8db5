// Face records for the tests' scripted capture polls (the face mode writes
// its own, logonservice/FaceQualities.h).
#pragma once

#include <array>
#include <cstdint>

#include "servicedouble/DoubleWire.h"
#include "servicedouble/Recognition.h"

namespace servicedouble {

// A face rectangle, eyes and the three qualities, with the bytes that are
// not read filled with 0xEE.
inline std::array<std::uint8_t, kFaceDataBytes> FaceBytes(std::int32_t first,
                                                          std::int32_t second,
                                                          std::uint8_t faceFound = 1) {
  std::array<std::uint8_t, kFaceDataBytes> bytes{};
  bytes.fill(0xEE);
  Encoder out(bytes);
  out.Byte(faceFound);
  out.Byte(0xEE);
  out.Byte(0xEE);
  out.Byte(0xEE);
  for (const std::int32_t field : {10, 20, 30, 40}) out.Int32(field);
  out.Byte(1);
  out.Byte(0xEE);
  out.Byte(0xEE);
  out.Byte(0xEE);
  for (const std::int32_t field : {15, 25, 35, -25, first, second, 9}) out.Int32(field);
  return bytes;
}

}  // namespace servicedouble
