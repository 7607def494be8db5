/*
 * Serialises a client's process id and four handles into the fixed registration layout, widening
 * each handle to 64 bits on the way.
 */
#include "ipc/RegistrationRecord.h"

#include <stdexcept>

#include "bytes/ByteCursor.h"

namespace zandrel {

namespace {

// Handles are 32-bit values; only the all-ones value fills all 64 bits.
std::uint64_t HandleWireValue(HANDLE handle) {
  // Dropping the upper half undoes sign extension: 0x1A4 stays 0x1A4, while 0xFFFFFFFE is written
  // zero-extended, not as a negative 64-bit value.
  const auto value = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
  return value == 0xFFFFFFFFu ? ~std::uint64_t{0} : value;
}

}  // namespace

void WriteRegistrationRecord(const RegistrationRecord& record,
                             std::span<std::uint8_t> destination) {
  nbase::ByteWriter writer(destination.data(), destination.size());
  // The chain stops at the first field that does not fit; all five take 4 + 4 * 8 = 36 bytes. On
  // failure the destination may hold part of a record.
  const bool written = writer.PutU32(record.processId) &&
                       writer.PutU64(HandleWireValue(record.messageBuffer)) &&
                       writer.PutU64(HandleWireValue(record.reregistrationEvent)) &&
                       writer.PutU64(HandleWireValue(record.requestEvent)) &&
                       writer.PutU64(HandleWireValue(record.answerEvent));
  if (!written) throw std::length_error("the registration record does not fit");
}

}  // namespace zandrel
