// Stored face records built byte by byte, in each version's layout.
#pragma once

#include "records/RecordTestSupport.h"

namespace recordtest {

struct FaceForm {
  std::uint8_t minor = 2;
  std::uint32_t storedCount = 2;
  std::uint32_t subrecordSize = 4;
  // 0 takes the version's own header size: 15, 16 or 18.
  std::uint32_t headerSize = 0;
  std::uint8_t quality = 70;
  std::uint8_t tag = 1;
  std::uint16_t productType = 0x1234;
  // Blocks written into the body, each filled with its index plus one;
  // -1 writes as many as storedCount says.
  std::int64_t bodyCount = -1;
};

inline std::uint32_t OwnHeaderSize(std::uint8_t minor) {
  return minor == 0 ? 15 : minor == 1 ? 16 : 18;
}

inline std::vector<std::uint8_t> StoredFace(const FaceForm& form) {
  const std::uint32_t headerSize =
      form.headerSize != 0 ? form.headerSize : OwnHeaderSize(form.minor);
  const std::uint64_t bodyCount = form.bodyCount < 0 ? form.storedCount : form.bodyCount;
  const auto total = static_cast<std::uint32_t>(headerSize + bodyCount * form.subrecordSize);
  Bytes bytes;
  bytes.Text("NLR").U8(0x30 | form.minor).U32(total).U8(headerSize);
  if (form.minor == 0) {
    bytes.U32(form.subrecordSize).U8(form.storedCount).U8(form.tag);
  } else {
    bytes.U8(form.quality).U8(form.storedCount).U8(form.tag).U32(form.subrecordSize);
    if (form.minor >= 2) bytes.U16(form.productType);
  }
  std::vector<std::uint8_t> data = bytes.Data();
  if (data.size() < headerSize) data.resize(headerSize, 0xEE);  // a longer header, skipped
  for (std::uint64_t i = 0; i < bodyCount; ++i) {
    data.insert(data.end(), form.subrecordSize, static_cast<std::uint8_t>(i + 1));
  }
  return data;
}

}  // namespace recordtest
