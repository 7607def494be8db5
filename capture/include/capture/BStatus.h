// The status codes that every object of the capture library keeps as the
// result of its last operation, and their texts.
#pragma once

#include <cstdint>

namespace capture {

// There is no code 5.
enum BStatus : std::int32_t {
  kStatusTotalFailure = -3,
  kStatusIgnorableFailure = -2,
  kStatusFailure = -1,
  kStatusOk = 0,
  kStatusOutOfMemory = 1,
  kStatusBadParameter = 2,
  kStatusNotImplemented = 3,
  kStatusWrongState = 4,
  kStatusOnlyOnce = 6,
  kStatusTimeout = 7,
  kStatusBadPointer = 8,
  kStatusNoFrames = 1000,
};

// The text of a code; "Unknown error code" for any other.
const char* StatusText(std::int32_t code);

}  // namespace capture
