// The access list of a self-relative security descriptor as SDDL-like text,
// read from its bytes, so that tests can see what a descriptor admits:
// "D:(A;;0x1f0003;;;S-1-1-0)", SIDs in full and masks in hexadecimal; ""
// for a descriptor without access list, "(invalid)" for bytes that are none.
#pragma once

#include <cstdint>
#include <cwchar>
#include <string>

#include "bytes/ByteCursor.h"
#include "platform/WinMemory.h"
#include "platform/WinSecurity.h"

namespace testsupport {

inline std::wstring DescriptorText(PSECURITY_DESCRIPTOR descriptor) {
  const auto* bytes = static_cast<const std::uint8_t*>(descriptor);
  nbase::ByteReader header(bytes, 20);
  std::uint16_t control = 0;
  std::uint32_t aclOffset = 0;
  header.Skip(2);
  header.ReadU16(control);
  header.Skip(12);
  header.ReadU32(aclOffset);
  if ((control & 0x0004) == 0) return L"";

  nbase::ByteReader aclHeader(bytes + aclOffset, 8);
  std::uint16_t aclSize = 0;
  std::uint16_t count = 0;
  aclHeader.Skip(2);
  aclHeader.ReadU16(aclSize);
  aclHeader.ReadU16(count);
  nbase::ByteReader entries(bytes + aclOffset, aclSize);
  entries.Skip(8);

  std::wstring text = L"D:";
  for (std::uint16_t i = 0; i < count; ++i) {
    std::uint8_t type = 0;
    std::uint16_t size = 0;
    std::uint32_t mask = 0;
    const std::uint8_t* sid = nullptr;
    LPWSTR sidText = nullptr;
    if (!entries.ReadU8(type) || !entries.Skip(1) || !entries.ReadU16(size) ||
        !entries.ReadU32(mask) || size < 8 || !entries.ReadBytes(size - 8, sid) ||
        !ConvertSidToStringSidW(const_cast<std::uint8_t*>(sid), &sidText)) {
      return L"(invalid)";
    }
    wchar_t rights[16];
    std::swprintf(rights, 16, L"0x%x", mask);
    text += std::wstring(type == 0 ? L"(A;;" : L"(?;;") + rights + L";;;" + sidText + L")";
    LocalFree(sidText);
  }
  return text;
}

}  // namespace testsupport
