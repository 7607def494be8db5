// Bytes a decoder must not read past, fenced by the memory manager: a test
// that runs a decoder over them in a child process (a death test) sees the
// child killed when the decoder goes past the fence.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/EmptyScanJpeg.h"
#include "platform/WinTypes.h"

namespace testsupport {

// Memory of which only the first `readable` bytes can be touched: the pages
// after them are mapped without access, so that a decoder that reads or
// writes there faults.
class FencedBytes {
 public:
  // `size` bytes, none of them within reach.
  explicit FencedBytes(std::size_t size) : FencedBytes(0, size) {}
  // The bytes of `content`, the first `readable` within reach.
  FencedBytes(const std::vector<std::uint8_t>& content, std::size_t readable) : FencedBytes(readable, content.size()) {
    std::memcpy(data_, content.data(), readable);
  }
  ~FencedBytes() { munmap(base_, mapped_); }
  FencedBytes(const FencedBytes&) = delete;
  FencedBytes& operator=(const FencedBytes&) = delete;

  BYTE* data() const { return data_; }

 private:
  FencedBytes(std::size_t readable, std::size_t size) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t head = (readable + page - 1) / page * page;
    mapped_ = head + (size - readable + page - 1) / page * page;
    base_ = static_cast<BYTE*>(
        mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    if (base_ == MAP_FAILED) std::abort();
    if (mapped_ > head && mprotect(base_ + head, mapped_ - head, PROT_NONE) != 0) std::abort();
    data_ = base_ + head - readable;
  }

  BYTE* base_;
  std::size_t mapped_;
  BYTE* data_;
};

// Where the entropy-coded data of a JPEG's scan (from 0) begins, after its
// header.
inline std::size_t ScanDataOffset(const std::vector<std::uint8_t>& jpeg, std::size_t scan) {
  const std::size_t header = imaging::ScanOffsets(jpeg).at(scan);
  return header + 2 + (std::size_t{jpeg[header + 2]} << 8 | jpeg[header + 3]);
}

}  // namespace testsupport
