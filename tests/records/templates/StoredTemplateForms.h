// Stored templates and multi-modal templates built byte by byte around
// records or parts given as bytes, and finger record headers for the
// template readers, which read a record's signature, version, size and kind
// only.
#pragma once

#include <string_view>

#include "records/RecordTestSupport.h"

namespace recordtest {

inline constexpr std::string_view kMultiSignature{"NT\0", 3};

// A 10-byte header (signature, version, total size, header size, count)
// followed by the items.
inline std::vector<std::uint8_t> StoredContainer(
    std::string_view signature, const std::vector<std::vector<std::uint8_t>>& items,
    std::uint8_t version = 0x10) {
  std::uint32_t total = 10;
  for (const auto& item : items) total += static_cast<std::uint32_t>(item.size());
  Bytes bytes;
  bytes.Text(signature).U8(version).U32(total).U8(10).U8(static_cast<std::uint32_t>(items.size()));
  for (const auto& item : items) bytes.Append(item);
  return bytes.Data();
}

// A finger record's header, padded with zeros to size bytes: version 2.3
// with the impression type in the high nibble of byte 16, or version 3.0
// with it in byte 10.
inline std::vector<std::uint8_t> FingerRecordHeader(int major, std::uint8_t impressionType,
                                                    std::uint32_t size) {
  Bytes bytes;
  if (major == 2) {
    bytes.Text("NFR").U8(0x23).U16(size).U8(22).Fill(9, 0).U8(impressionType << 4);
  } else {
    bytes.Text("NFR").U8(0x30).U32(size).U16(32).U8(impressionType);
  }
  std::vector<std::uint8_t> data = bytes.Data();
  data.resize(size, 0);
  return data;
}

}  // namespace recordtest
