// A read-only stream over bytes that cannot seek, so that it does not tell
// its length: what a reader sees of a pipe or a socket.
#pragma once

#include "formats/CodecTestSupport.h"

namespace formatstest {

// A new stream over the bytes, which must outlive it.
HNStream CreateForwardStream(const codectest::Bytes& bytes);

}  // namespace formatstest
