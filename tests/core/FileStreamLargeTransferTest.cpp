// Transfers at the edge of what a stream takes: counts up to the unsigned
// 32-bit range, at file positions past 4 GiB. The case keeps the process
// small: the buffer is reserved address space whose untouched pages cost
// nothing, and the read meets the end of a sparse file a page after it
// starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "NFileStream.h"
#include "support/TempDirectory.h"

namespace {

constexpr std::size_t kLargestCount = UINT32_MAX;

// Anonymous address space that the kernel backs only where it is touched.
class ReservedBuffer {
 public:
  explicit ReservedBuffer(std::size_t size)
      : size_(size),
        bytes_(::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
  ~ReservedBuffer() {
    if (bytes_ != MAP_FAILED) ::munmap(bytes_, size_);
  }
  ReservedBuffer(const ReservedBuffer&) = delete;
  ReservedBuffer& operator=(const ReservedBuffer&) = delete;

  bool Reserved() const { return bytes_ != MAP_FAILED; }
  NByte* Bytes() const { return static_cast<NByte*>(bytes_); }

 private:
  std::size_t size_;
  void* bytes_;
};

// The largest count reaches ReadFile whole, and the stream hands out every
// byte up to the end of a file longer than 4 GiB; one byte more is refused
// before anything moves.
TEST(FileStreamLargeTransfer, TheLargestCountReadsToTheEndOfASparseFile) {
  constexpr std::size_t kTail = 4096;
  const NLong fileLength = (NLong{1} << 32) + 5;
  testsupport::TempDirectory folder;
  const std::string path = folder.Path("sparse");
  {
    const int descriptor = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::ftruncate(descriptor, fileLength), 0);
    const NByte first = 0xA5, last = 0x5A;
    ASSERT_EQ(::pwrite(descriptor, &first, 1, fileLength - kTail), 1);
    ASSERT_EQ(::pwrite(descriptor, &last, 1, fileLength - 1), 1);
    ::close(descriptor);
  }
  ReservedBuffer buffer(kLargestCount + 1);
  ASSERT_TRUE(buffer.Reserved());
  HNStream stream = nullptr;
  ASSERT_EQ(NFileStreamCreateForReadA(path.c_str(), &stream), 0);
  ASSERT_EQ(NStreamSetPosition(stream, fileLength - kTail), 0);

  std::size_t countRead = 1;
  EXPECT_EQ(NStreamRead(stream, buffer.Bytes(), kLargestCount + 1, &countRead), -12);
  NLong position = -1;
  EXPECT_EQ(NStreamGetPosition(stream, &position), 0);
  EXPECT_EQ(position, fileLength - kTail);

  ASSERT_EQ(NStreamRead(stream, buffer.Bytes(), kLargestCount, &countRead), 0);
  EXPECT_EQ(countRead, kTail);
  EXPECT_EQ(buffer.Bytes()[0], 0xA5);
  EXPECT_EQ(buffer.Bytes()[1], 0);
  EXPECT_EQ(buffer.Bytes()[kTail - 1], 0x5A);
  EXPECT_EQ(NStreamGetPosition(stream, &position), 0);
  EXPECT_EQ(position, fileLength);
  NObjectFree(stream);
}

}  // namespace
