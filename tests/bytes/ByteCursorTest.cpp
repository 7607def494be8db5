// The byte cursor: both byte orders, and reads and writes past the end
// refused without moving.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bytes/ByteCursor.h"

namespace {

using nbase::ByteAppender;
using nbase::ByteOrder;
using nbase::ByteReader;
using nbase::ByteWriter;

// The reader is given the expected bytes, not the written ones, so that matching mistakes in the
// writer and the reader cannot cancel out.
TEST(ByteCursor, ReadsAndWritesInEitherOrder) {
  struct Case {
    ByteOrder order;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {ByteOrder::kBigEndian, {0xAB, 0x12, 0x34, 0x01, 0x02, 0x03, 0x04}},
      {ByteOrder::kLittleEndian, {0xAB, 0x34, 0x12, 0x04, 0x03, 0x02, 0x01}},
  };
  for (const Case& c : cases) {
    // Exactly 1 + 2 + 4 bytes, so the last write also shows that filling the buffer to its end is
    // allowed.
    std::vector<std::uint8_t> written(7);
    ByteWriter writer(written.data(), written.size(), c.order);
    ASSERT_TRUE(writer.PutU8(0xAB));
    ASSERT_TRUE(writer.PutU16(0x1234));
    ASSERT_TRUE(writer.PutU32(0x01020304));
    EXPECT_EQ(written, c.bytes);

    ByteReader reader(c.bytes.data(), c.bytes.size(), c.order);
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    ASSERT_TRUE(reader.ReadU8(u8) && reader.ReadU16(u16) && reader.ReadU32(u32));
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(reader.Remaining(), 0u);
  }
}

TEST(ByteCursor, RefusesToPassTheEndWithoutMoving) {
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  ByteReader reader(bytes.data(), bytes.size(), ByteOrder::kBigEndian);
  // Starting from 1 tells a cursor that stayed put from one that was reset to 0. Two bytes are
  // left, so each request below is too long.
  ASSERT_TRUE(reader.Skip(1));
  // A marker value: a refused read must leave its output alone.
  std::uint32_t u32 = 7;
  const std::uint8_t* view = nullptr;
  EXPECT_FALSE(reader.ReadU32(u32));
  EXPECT_FALSE(reader.ReadBytes(3, view));
  EXPECT_FALSE(reader.Skip(3));
  EXPECT_FALSE(reader.Seek(4));
  EXPECT_EQ(u32, 7u);
  EXPECT_EQ(reader.Position(), 1u);
  // An exact fit still succeeds after the refusals, and the view points into the source buffer
  // rather than at a copy.
  ASSERT_TRUE(reader.ReadBytes(2, view));
  EXPECT_EQ(view, bytes.data() + 1);

  // The 0xEE filler would reveal a partial write: after the first value one byte is left, and
  // 0x0304 needs two.
  std::vector<std::uint8_t> out(3, 0xEE);
  ByteWriter writer(out.data(), out.size(), ByteOrder::kBigEndian);
  ASSERT_TRUE(writer.PutU16(0x0102));
  EXPECT_FALSE(writer.PutU16(0x0304));
  EXPECT_FALSE(writer.PutBytes("ab", 2));
  EXPECT_EQ(writer.Position(), 2u);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 0xEE}));
}

TEST(ByteCursor, AppendsAndReads64BitValuesInEitherOrder) {
  struct Case {
    ByteOrder order;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {ByteOrder::kBigEndian, {0xAB, 1, 2, 3, 4, 5, 6, 7, 8}},
      {ByteOrder::kLittleEndian, {0xAB, 8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    // Starts empty, since the appender grows the vector itself: 1 + 8 bytes make the nine
    // expected.
    std::vector<std::uint8_t> appended;
    ByteAppender appender(appended, c.order);
    appender.PutU8(0xAB);
    appender.PutU64(0x0102030405060708u);
    EXPECT_EQ(appended, c.bytes);

    ByteReader reader(c.bytes.data(), c.bytes.size(), c.order);
    std::uint8_t u8 = 0;
    std::uint64_t u64 = 0;
    ASSERT_TRUE(reader.ReadU8(u8) && reader.ReadU64(u64));
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(u64, 0x0102030405060708u);
    EXPECT_FALSE(reader.ReadU8(u8));
  }
}

}  // namespace
