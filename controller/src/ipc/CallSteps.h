// The request and answer steps that the service proxies' calls share.
#pragma once

#include <cstdint>

#include "controller/IPCLogonClient.h"

namespace zandrel::steps {

// The placeholder byte of an operation without arguments.
inline void NoArguments(WireBuffer buffer, std::uint64_t& cursor) {
  WriteNoArguments(buffer, cursor);
}
// The byte of an operation without results, dropped.
inline void NoResults(WireBuffer buffer, std::uint64_t& cursor) { ReadNoResults(buffer, cursor); }

inline WireStep Int32Argument(std::int32_t value) {
  return [value](WireBuffer buffer, std::uint64_t& cursor) { WriteInt32(value, buffer, cursor); };
}
inline WireStep SizeArgument(std::uint32_t value) {
  return [value](WireBuffer buffer, std::uint64_t& cursor) { WriteSize(value, buffer, cursor); };
}
inline WireStep WStringArgument(const std::wstring& value) {
  return [&value](WireBuffer buffer, std::uint64_t& cursor) {
    WriteWString(value, buffer, cursor);
  };
}

inline WireStep BoolResult(bool& value) {
  return [&value](WireBuffer buffer, std::uint64_t& cursor) { ReadBool(buffer, cursor, value); };
}
inline WireStep Int32Result(std::int32_t& value) {
  return [&value](WireBuffer buffer, std::uint64_t& cursor) { ReadInt32(buffer, cursor, value); };
}
inline WireStep SizeResult(std::uint32_t& value) {
  return [&value](WireBuffer buffer, std::uint64_t& cursor) { ReadSize(buffer, cursor, value); };
}
inline WireStep WStringResult(std::wstring& value) {
  return [&value](WireBuffer buffer, std::uint64_t& cursor) { ReadWString(buffer, cursor, value); };
}
// A new vector is made before the call, so a failed call leaves no bytes.
inline WireStep BytesResult(std::vector<std::uint8_t>& value) {
  return [&value](WireBuffer buffer, std::uint64_t& cursor) {
    ReadByteVector(buffer, cursor, value);
  };
}

}  // namespace zandrel::steps
