// Builds wire bytes for tests: hex fixtures, values written with the wire
// primitives after a sizing pass, and the exception records that the logon
// service sends.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "unmanaged/wire/WireFormat.h"

namespace testsupport {

// "03 00 61" as bytes.
inline std::vector<std::uint8_t> Hex(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  std::istringstream in{std::string(text)};
  std::string pair;
  while (in >> pair) bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
  return bytes;
}

// Runs write(buffer, cursor) once to size and once to fill the buffer.
template <typename Write>
std::vector<std::uint8_t> WireBytesOf(Write write) {
  std::uint64_t size = 0;
  write(zandrel::WireBuffer::SizingPass(), size);
  std::vector<std::uint8_t> bytes(size);
  std::uint64_t cursor = 0;
  write(bytes, cursor);
  if (cursor != size) throw std::logic_error("the sizing pass and the write differ");
  return bytes;
}

// One data node of a transmitted exception, its value names as sent.
struct SentNode {
  std::wstring name;
  zandrel::ValueMap values;
  std::vector<std::wstring> valueNames;
};

inline void WriteExceptionRecord(std::string_view className, std::string_view messageId,
                                 std::span<const SentNode> nodes, zandrel::WireBuffer buffer,
                                 std::uint64_t& cursor) {
  zandrel::WriteString(className, buffer, cursor);
  zandrel::WriteString(messageId, buffer, cursor);
  for (const SentNode& node : nodes) {
    zandrel::WriteByte(1, buffer, cursor);
    zandrel::WriteWString(node.name, buffer, cursor);
    zandrel::WriteWStringMap(node.values, buffer, cursor);
    zandrel::WriteWStringList(node.valueNames, buffer, cursor);
  }
  zandrel::WriteByte(0, buffer, cursor);
}

inline std::vector<std::uint8_t> ExceptionRecordBytes(std::string_view className,
                                                      std::string_view messageId,
                                                      std::span<const SentNode> nodes = {}) {
  return WireBytesOf([&](zandrel::WireBuffer buffer, std::uint64_t& cursor) {
    WriteExceptionRecord(className, messageId, nodes, buffer, cursor);
  });
}

}  // namespace testsupport
