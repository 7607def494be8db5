// The record by which a client registers with the logon service: its
// process id and the handles, valid in that process, of its message buffer
// and its three events. 36 bytes, little-endian, no header.
#pragma once

#include <cstdint>
#include <span>

#include "platform/WinTypes.h"

namespace zandrel {

inline constexpr std::uint64_t kRegistrationRecordSize = 36;

struct RegistrationRecord {
  DWORD processId;
  HANDLE messageBuffer;
  HANDLE reregistrationEvent;
  HANDLE requestEvent;
  HANDLE answerEvent;
};

// Writes the record at the start of `destination`, which must hold it: each
// handle as a u64 holding its 32-bit value, INVALID_HANDLE_VALUE as eight
// 0xFF bytes.
void WriteRegistrationRecord(const RegistrationRecord& record, std::span<std::uint8_t> destination);

}  // namespace zandrel
