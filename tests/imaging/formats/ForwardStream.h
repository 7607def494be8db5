// A read-only stream over bytes that cannot seek, so that it does not tell
// its length: what a reader sees of a pipe or a socket. Its seekable twin
// counts the bytes read through it, which measures a reader's work.
#pragma once

#include <cstdint>

#include "imaging/formats/CodecTestSupport.h"

namespace formatstest {

// A new stream over the bytes, which must outlive it.
HNStream CreateForwardStream(const codectest::Bytes& bytes);

// A new seekable stream over the bytes that adds every byte read to
// bytesRead; both must outlive it. It is no memory stream, so readers copy
// what they read from it.
HNStream CreateReadCountingStream(const codectest::Bytes& bytes, std::uint64_t& bytesRead);

}  // namespace formatstest
