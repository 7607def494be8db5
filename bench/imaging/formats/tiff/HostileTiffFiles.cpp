#include "formats/tiff/HostileTiffFiles.h"

#include <algorithm>

namespace tiffbench {
namespace {

// Little-endian TIFF written field by field.
class Writer {
 public:
  explicit Writer(Bytes& out) : out_(out) {}
  void U16(std::uint32_t value) { Put(value, 2); }
  void U32(std::uint32_t value) { Put(value, 4); }
  // A directory entry of one SHORT or LONG value, or of `count` LONG values
  // at an offset.
  void Entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    U16(tag);
    U16(type);
    U32(count);
    if (type == kShort && count == 1) {
      U16(value);
      U16(0);
    } else {
      U32(value);
    }
  }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(out_.size()); }

  static constexpr std::uint16_t kShort = 3;
  static constexpr std::uint16_t kLong = 4;

 private:
  void Put(std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<unsigned char>(value >> (8 * i)));
  }
  Bytes& out_;
};

constexpr std::uint16_t kEntries = 8;
constexpr std::uint32_t kDirectorySize = 2 + 12 * kEntries + 4;

// The entries of a gray 8-bit image of one-row strips (or one strip), its
// offsets and counts either in place (one strip) or at the offsets given.
void GrayDirectory(Writer& file, std::uint32_t width, std::uint32_t height,
                   std::uint16_t compression, std::uint32_t strips, std::uint32_t offsets,
                   std::uint32_t counts, std::uint32_t next) {
  file.U16(kEntries);
  file.Entry(256, Writer::kLong, 1, width);
  file.Entry(257, Writer::kLong, 1, height);
  file.Entry(258, Writer::kShort, 1, 8);
  file.Entry(259, Writer::kShort, 1, compression);
  file.Entry(262, Writer::kShort, 1, 1);
  file.Entry(273, Writer::kLong, strips, offsets);
  file.Entry(278, Writer::kLong, 1, strips == 1 ? height : 1);
  file.Entry(279, Writer::kLong, strips, counts);
  file.U32(next);
}

void Header(Writer& file) {
  file.U16('I' | 'I' << 8);
  file.U16(42);
  file.U32(8);
}

}  // namespace

Bytes SharedStripsFile(std::uint16_t compression, std::uint32_t rows) {
  const std::uint32_t blockSize = 4 * rows;
  const std::uint32_t offsetsAt = 8 + kDirectorySize;
  const std::uint32_t countsAt = offsetsAt + 4 * rows;
  const std::uint32_t blockAt = countsAt + 4 * rows;
  Bytes out;
  Writer file(out);
  Header(file);
  GrayDirectory(file, 1, rows, compression, rows, offsetsAt, countsAt, 0);
  for (std::uint32_t i = 0; i < rows; ++i) file.U32(blockAt);
  for (std::uint32_t i = 0; i < rows; ++i) file.U32(blockSize);
  if (compression == 5) {
    // 9-bit Clear codes, 256 each: a one followed by eight zeros.
    std::uint64_t bits = 0;
    int count = 0;
    while (out.size() < blockAt + blockSize) {
      bits = bits << 9 | 256;
      count += 9;
      while (count >= 8) {
        count -= 8;
        out.push_back(static_cast<unsigned char>(bits >> count));
      }
    }
    out.resize(blockAt + blockSize);
  } else {
    out.resize(blockAt + blockSize, 0x80);
  }
  return out;
}

Bytes ChainedDirectoriesFile(std::uint32_t directories, std::uint32_t width,
                             std::uint32_t height, std::uint32_t length) {
  const std::uint32_t stripAt = 8 + directories * kDirectorySize;
  Bytes out;
  Writer file(out);
  Header(file);
  for (std::uint32_t i = 0; i < directories; ++i) {
    const std::uint32_t next = i + 1 < directories ? file.Size() + kDirectorySize : 0;
    GrayDirectory(file, width, height, 5, 1, stripAt, 3, next);
  }
  // A Clear code and a zero: the strip decodes to one byte.
  for (const unsigned char byte : {0x80, 0x00, 0x00}) out.push_back(byte);
  out.resize(std::max<std::size_t>(out.size(), length));
  return out;
}

}  // namespace tiffbench
