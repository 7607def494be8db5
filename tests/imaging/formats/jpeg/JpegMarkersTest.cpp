// Comment and Huffman table segments: exact bytes, write/read round trips,
// and bytes that end early or break the segment's bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/jpeg/JpegMarkers.h"

namespace {

using nbase::ByteOrder;
using nbase::ByteReader;
using nbase::ByteWriter;
using nraster::CoderStatus;
using nraster::HuffmanTable;

using Bytes = std::vector<NByte>;

// Checks the writers and readers of comment and Huffman table segments against literal big-endian
// bytes. A write puts down the marker, a two-byte length and the content; a read starts at the
// length, so the round trips skip the two marker bytes first. The length counts itself but not the
// marker, and the expected sizes follow from that. ReaderOf hands over just a pointer and a size,
// so the vector has to stay alive and unchanged while its reader is in use.
ByteReader ReaderOf(const Bytes& bytes) {
  return ByteReader(bytes.data(), bytes.size(), ByteOrder::kBigEndian);
}

TEST(JpegComment, WritesMarkerLengthAndTextAndReadsItBack) {
  // One byte more than the segment's 2 + 2 + 7 = 11, so the position shows the segment's size
  // rather than the buffer's. The 0xEE fill makes a zero high length byte that was not written
  // show up.
  Bytes bytes(12, 0xEE);
  ByteWriter writer(bytes.data(), bytes.size(), ByteOrder::kBigEndian);
  ASSERT_EQ(nraster::CommentWrite(nraster::kJpegComment, "PPI 500", writer), CoderStatus::kOk);
  EXPECT_EQ(writer.Position(), 11u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 11),
            (Bytes{0xFF, 0xFE, 0x00, 0x09, 'P', 'P', 'I', ' ', '5', '0', '0'}));

  ByteReader reader = ReaderOf(bytes);
  ASSERT_TRUE(reader.Skip(2));
  std::string_view text;
  ASSERT_EQ(nraster::CommentRead(reader, text), CoderStatus::kOk);
  EXPECT_EQ(text, "PPI 500");
  // The reader stops right behind the text and leaves the twelfth byte, which is not part of the
  // segment.
  EXPECT_EQ(reader.Position(), 11u);
}

TEST(JpegComment, TextEndsAtAZeroByte) {
  // Length 7 covers itself and the five bytes from 'a' to 'd'; the 'x' already lies outside the
  // segment.
  const Bytes bytes = {0x00, 0x07, 'a', 'b', 0x00, 'c', 'd', 'x'};
  ByteReader reader = ReaderOf(bytes);
  std::string_view text;
  ASSERT_EQ(nraster::CommentRead(reader, text), CoderStatus::kOk);
  EXPECT_EQ(text, "ab");
  // The text ends after two characters, yet the reader moves to the end of the declared segment,
  // where the next marker would be.
  EXPECT_EQ(reader.Position(), 7u);
}

TEST(JpegComment, RefusesWhatDoesNotFit) {
  // The segment for seven characters needs 11 bytes, one more than there is.
  Bytes bytes(10);
  ByteWriter writer(bytes.data(), bytes.size(), ByteOrder::kBigEndian);
  EXPECT_EQ(nraster::CommentWrite(nraster::kJpegComment, "seven!!", writer),
            CoderStatus::kOutputFull);
  // A refused write leaves the position where it was, so no half segment counts as output.
  EXPECT_EQ(writer.Position(), 0u);
  // With the two length bytes this makes 65536, one more than a 16-bit length can say. The
  // 70000-byte buffer has room for it, so the status can be about the length alone.
  const std::string tooLong(65534, 'x');
  Bytes large(70000);
  ByteWriter largeWriter(large.data(), large.size(), ByteOrder::kBigEndian);
  EXPECT_EQ(nraster::CommentWrite(nraster::kJpegComment, tooLong, largeWriter),
            CoderStatus::kInvalidArgument);

  // In turn: half a length field, a length smaller than the field itself, and a length of 6 that
  // promises four characters where three follow.
  for (const Bytes& broken : {Bytes{0x00}, Bytes{0x00, 0x01}, Bytes{0x00, 0x06, 'a', 'b', 'c'}}) {
    ByteReader reader = ReaderOf(broken);
    std::string_view text;
    EXPECT_EQ(nraster::CommentRead(reader, text), CoderStatus::kCorruptData);
  }
}

// One code of 1 bit and two of 3 bits, as counts[i] holds the number of codes of i + 1 bits. The
// counts add up to 3, which is how many entries of values belong to the table.
HuffmanTable SampleTable() {
  HuffmanTable table;
  table.counts[0] = 1;
  table.counts[2] = 2;
  table.values[0] = 7;
  table.values[1] = 0;
  table.values[2] = 200;
  return table;
}

TEST(JpegHuffmanTable, WritesTheSegmentAndReadsItBack) {
  Bytes bytes(40);
  ByteWriter writer(bytes.data(), bytes.size(), ByteOrder::kBigEndian);
  ASSERT_EQ(nraster::HuffmanTableWrite(nraster::kJpegHuffmanTable, 0x01, SampleTable(), writer),
            CoderStatus::kOk);
  // 2 marker bytes, 2 of length, 1 identifier, 16 counts and 3 symbols; the length field therefore
  // says 22.
  ASSERT_EQ(writer.Position(), 24u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 5), (Bytes{0xFF, 0xC4, 0x00, 22, 0x01}));
  EXPECT_EQ(Bytes(bytes.begin() + 5, bytes.begin() + 8), (Bytes{1, 0, 2}));
  EXPECT_EQ(Bytes(bytes.begin() + 21, bytes.begin() + 24), (Bytes{7, 0, 200}));

  ByteReader reader = ReaderOf(bytes);
  ASSERT_TRUE(reader.Skip(2));
  NULong remaining = 0;
  std::uint8_t identifier = 0;
  HuffmanTable read;
  // With true the call reads the segment's length first and sets remaining to what is left after
  // this table: 22 - 2 - 20 = 0.
  ASSERT_EQ(nraster::HuffmanTableRead(reader, true, remaining, identifier, read), CoderStatus::kOk);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(identifier, 0x01);
  EXPECT_EQ(read.counts, SampleTable().counts);
  EXPECT_EQ(read.ValueCount(), 3);
  EXPECT_TRUE(
      std::equal(read.values.begin(), read.values.begin() + 3, SampleTable().values.begin()));
}

TEST(JpegHuffmanTable, ReadsSeveralTablesOfOneSegment) {
  // Length 2 + 2 x 20, then identifiers 0 and 1 of the same table.
  Bytes bytes = {0x00, 42};
  for (const NByte identifier : {0, 1}) {
    bytes.push_back(identifier);
    const HuffmanTable table = SampleTable();
    bytes.insert(bytes.end(), table.counts.begin(), table.counts.end());
    bytes.insert(bytes.end(), table.values.begin(), table.values.begin() + 3);
  }
  ByteReader reader = ReaderOf(bytes);
  NULong remaining = 0;
  std::uint8_t identifier = 0;
  HuffmanTable read;
  // One table takes 1 + 16 + 3 = 20 bytes, so 42 - 2 - 20 leaves 20 for the second.
  ASSERT_EQ(nraster::HuffmanTableRead(reader, true, remaining, identifier, read), CoderStatus::kOk);
  EXPECT_EQ(remaining, 20u);
  // With false no length is read: the call goes on from the reader's position and the remaining
  // count of the call before, so both must be passed on untouched.
  ASSERT_EQ(nraster::HuffmanTableRead(reader, false, remaining, identifier, read),
            CoderStatus::kOk);
  EXPECT_EQ(identifier, 1);
  EXPECT_EQ(remaining, 0u);
}

TEST(JpegHuffmanTable, RefusesBrokenSegments) {
  // The declared length is independent of the bytes that really follow, so a case can make the two
  // disagree. Missing counts are filled up with zeros to the 16 a table has.
  const auto segment = [](int length, std::vector<NByte> counts, int valueBytes) {
    Bytes bytes = {static_cast<NByte>(length >> 8), static_cast<NByte>(length), 0x00};
    counts.resize(16);
    bytes.insert(bytes.end(), counts.begin(), counts.end());
    bytes.insert(bytes.end(), static_cast<std::size_t>(valueBytes), 0);
    return bytes;
  };
  // 22 is the right length for three symbols, 21 leaves room for two, and 10 is below the 19 bytes
  // of a table without symbols. 276 = 2 + 17 + 257 agrees with its bytes, so there the symbol
  // count itself must be refused.
  const Bytes cases[] = {
      segment(22, {1, 0, 2}, 2),                            // symbols cut off by the end
      segment(21, {1, 0, 2}, 3),                            // symbols beyond the segment
      segment(10, {}, 0),                                   // segment shorter than a table
      segment(276, {0, 0, 0, 0, 0, 0, 0, 0, 255, 2}, 257),  // 257 symbols
      {0x00},                                               // no length
  };
  for (const Bytes& bytes : cases) {
    ByteReader reader = ReaderOf(bytes);
    NULong remaining = 0;
    std::uint8_t identifier = 0;
    HuffmanTable read;
    EXPECT_EQ(nraster::HuffmanTableRead(reader, true, remaining, identifier, read),
              CoderStatus::kCorruptData);
  }
}

TEST(JpegHuffmanTable, RefusesATableThatDoesNotFit) {
  // One byte less than the 24 that the sample table's segment takes.
  Bytes bytes(23);
  ByteWriter writer(bytes.data(), bytes.size(), ByteOrder::kBigEndian);
  EXPECT_EQ(nraster::HuffmanTableWrite(nraster::kJpegHuffmanTable, 0, SampleTable(), writer),
            CoderStatus::kOutputFull);
  EXPECT_EQ(writer.Position(), 0u);
}

}  // namespace
