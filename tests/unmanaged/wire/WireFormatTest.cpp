/*
 * Pins the byte layout of the values exchanged with the service and the refusal of malformed
 * input. A table of golden cases drives writing, sizing and reading from the same expected bytes,
 * and a second table feeds impossible counts to the readers. Writers and readers share one
 * pattern: a buffer and a cursor that advances past each value, so calls can be chained. A sizing
 * pass runs the same writer without storing bytes, which tells how large the real buffer must be.
 * Writing beyond the buffer and reading beyond it are reported by different exceptions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/WireBytes.h"
#include "unmanaged/exceptions/Exceptions.h"
#include "unmanaged/wire/WireFormat.h"

namespace {

using namespace zandrel;
using testsupport::Hex;
using WString = std::wstring;

constexpr std::uint64_t kMessageBufferSize = 4096000;

// One value: how it is written, whether reading its bytes gives it back,
// and its bytes.
struct GoldenCase {
  std::string name;
  std::function<void(WireBuffer, std::uint64_t&)> write;
  std::function<bool(WireView, std::uint64_t&)> readsBack;
  std::string hex;
};

// Binds one value to its writer and reader. The lambdas capture by copy, because they run long
// after the arguments of this call are gone. The reader fills a fresh value, which must then equal
// the original.
template <typename Value, typename Writer, typename Reader>
GoldenCase Golden(std::string name, Value value, Writer writer, Reader reader, std::string hex) {
  return {std::move(name),
          [=](WireBuffer buffer, std::uint64_t& cursor) { writer(value, buffer, cursor); },
          [=](WireView buffer, std::uint64_t& cursor) {
            Value back{};
            reader(buffer, cursor, back);
            return back == value;
          },
          std::move(hex)};
}

// ReadWString is a template over the allocator, so one instantiation has to be named before it can
// be passed as a function.
const auto ReadWide = &ReadWString<std::allocator<wchar_t>>;

// Numbers are little-endian, and strings and containers begin with a count of eight bytes. For
// wide strings the count is in 16-bit units, not characters: U+1F600 takes two units and U+00E9
// one, which gives 3. A 32-bit size of all ones is widened to eight bytes of FF, not padded with
// zeros. Maps are written sorted by key whatever the order of insertion, while lists keep their
// order.
std::vector<GoldenCase> GoldenCases() {
  return {
      Golden("u64", std::uint64_t{0x0102030405060708}, WriteU64, ReadU64,
             "08 07 06 05 04 03 02 01"),
      Golden("size value", std::uint32_t{5}, WriteSize, ReadSize, "05 00 00 00 00 00 00 00"),
      Golden("all-ones size value", std::uint32_t{0xFFFFFFFF}, WriteSize, ReadSize,
             "FF FF FF FF FF FF FF FF"),
      Golden("int32", std::int32_t{-2}, WriteInt32, ReadInt32, "FE FF FF FF"),
      Golden("byte", std::uint8_t{0xAB}, WriteByte, ReadByte, "AB"),
      Golden("true", true, WriteBool, ReadBool, "01"),
      Golden("false", false, WriteBool, ReadBool, "00"),
      Golden("narrow string", std::string("ab"), WriteString, ReadString,
             "02 00 00 00 00 00 00 00 61 62"),
      Golden("empty narrow string", std::string(), WriteString, ReadString,
             "00 00 00 00 00 00 00 00"),
      Golden("wide string", WString(L"abc"), WriteWString, ReadWide,
             "03 00 00 00 00 00 00 00 61 00 62 00 63 00"),
      Golden("empty wide string", WString(), WriteWString, ReadWide, "00 00 00 00 00 00 00 00"),
      Golden("wide string beyond the BMP", WString(L"\U0001F600\u00E9"), WriteWString, ReadWide,
             "03 00 00 00 00 00 00 00 3D D8 00 DE E9 00"),
      Golden("byte vector", std::vector<std::uint8_t>{1, 2, 3}, WriteByteVector, ReadByteVector,
             "03 00 00 00 00 00 00 00 01 02 03"),
      Golden("empty byte vector", std::vector<std::uint8_t>{}, WriteByteVector, ReadByteVector,
             "00 00 00 00 00 00 00 00"),
      Golden("int32 vector", std::vector<std::int32_t>{1, -1}, WriteInt32Vector,
             ReadInt32Vector, "02 00 00 00 00 00 00 00 01 00 00 00 FF FF FF FF"),
      Golden("map in key order", ValueMap{{L"b", L"2"}, {L"a", L"1"}}, WriteWStringMap,
             ReadWStringMap,
             "02 00 00 00 00 00 00 00"
             " 01 00 00 00 00 00 00 00 61 00  01 00 00 00 00 00 00 00 31 00"
             " 01 00 00 00 00 00 00 00 62 00  01 00 00 00 00 00 00 00 32 00"),
      // In code-unit order a character beyond the BMP, which begins with a
      // surrogate, comes before U+FFFD.
      Golden("map in code-unit order", ValueMap{{L"\uFFFD", L""}, {L"\U0001F600", L""}},
             WriteWStringMap, ReadWStringMap,
             "02 00 00 00 00 00 00 00"
             " 02 00 00 00 00 00 00 00 3D D8 00 DE  00 00 00 00 00 00 00 00"
             " 01 00 00 00 00 00 00 00 FD FF  00 00 00 00 00 00 00 00"),
      Golden("list of wide strings", std::vector<WString>{L"y", L"x"}, WriteWStringList,
             ReadWStringList,
             "02 00 00 00 00 00 00 00"
             " 01 00 00 00 00 00 00 00 79 00  01 00 00 00 00 00 00 00 78 00"),
  };
}

TEST(WireFormatTest, EveryPrimitiveWritesItsBytesAndReadsThemBack) {
  for (const GoldenCase& c : GoldenCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> expected = Hex(c.hex);

    std::uint64_t sized = 0;
    // The sizing pass must advance the cursor just as the real write does, or a buffer allocated
    // from it would not fit.
    c.write(WireBuffer::SizingPass(), sized);
    EXPECT_EQ(sized, expected.size()) << "the sizing pass";

    // The buffer has exactly the expected size, so a writer that needs even one byte more is
    // refused.
    std::vector<std::uint8_t> bytes(expected.size());
    std::uint64_t written = 0;
    c.write(bytes, written);
    EXPECT_EQ(written, expected.size());
    EXPECT_EQ(bytes, expected);

    std::uint64_t read = 0;
    EXPECT_TRUE(c.readsBack(expected, read));
    EXPECT_EQ(read, expected.size());
  }
}

TEST(WireFormatTest, AValueThatDoesNotFitTheBufferIsRefusedWithReasonOne) {
  for (const GoldenCase& c : GoldenCases()) {
    SCOPED_TRACE(c.name);
    // One byte short of what the value needs. The smallest case takes one byte, so the subtraction
    // gives an empty buffer at worst and cannot wrap.
    std::vector<std::uint8_t> bytes(Hex(c.hex).size() - 1);
    std::uint64_t cursor = 0;
    try {
      c.write(bytes, cursor);
      ADD_FAILURE() << "the write went through";
    } catch (const IPCException& refused) {
      // The name pins the exact class, as the catch clause would also accept a derived one.
      EXPECT_STREQ(refused.TypeName(), "IPCException");
      EXPECT_EQ(refused.GetReason(), 1);
    }
  }
}

TEST(WireFormatTest, ValuesFollowEachOtherAndTheSizingPassCoversThemAll) {
  // The parts take 11, 4, 12 and 3 bytes, 30 in all. The integer starts at offset 11, so nothing
  // is padded for alignment.
  const auto writeAll = [](WireBuffer buffer, std::uint64_t& cursor) {
    WriteString("tag", buffer, cursor);
    WriteInt32(7, buffer, cursor);
    WriteWString(L"\U0001F600", buffer, cursor);
    const std::uint8_t raw[3] = {9, 8, 7};
    WriteRaw(raw, buffer, cursor);
  };
  EXPECT_EQ(testsupport::WireBytesOf(writeAll),
            Hex("03 00 00 00 00 00 00 00 74 61 67  07 00 00 00"
                "  02 00 00 00 00 00 00 00 3D D8 00 DE  09 08 07"));
}

TEST(WireFormatTest, RawBlocksAreCopiedWithoutCount) {
  const std::vector<std::uint8_t> bytes = Hex("01 02 03 04");
  std::uint8_t block[3] = {};
  // Starting at 1 skips the first byte; the three bytes of the block then bring the cursor to 4.
  // The length comes from the destination, not from the wire.
  std::uint64_t cursor = 1;
  ReadRaw(bytes, cursor, block);
  EXPECT_EQ(std::vector<std::uint8_t>(block, block + 3), Hex("02 03 04"));
  EXPECT_EQ(cursor, 4u);
}

TEST(WireFormatTest, ASizeValueKeepsItsLowHalf) {
  std::uint32_t value = 0;
  std::uint64_t cursor = 0;
  // The eight bytes hold 0x0000000100000002; the upper half is dropped and 2 remains. All eight
  // bytes still belong to the value.
  ReadSize(Hex("02 00 00 00 01 00 00 00"), cursor, value);
  EXPECT_EQ(value, 2u);
}

TEST(WireFormatTest, AnyByteButZeroIsTrue) {
  bool value = false;
  std::uint64_t cursor = 0;
  ReadBool(Hex("05"), cursor, value);
  EXPECT_TRUE(value);
}

// Unpaired surrogates stay the code units they were, so that a text goes
// back to the service exactly as it came.
TEST(WireFormatTest, UnpairedSurrogatesSurviveTheRoundTrip) {
  const char* const forms[] = {
      "02 00 00 00 00 00 00 00 00 D8 41 00",  // lead before a letter
      "01 00 00 00 00 00 00 00 00 D8",        // lead at the end
      "02 00 00 00 00 00 00 00 00 DC 00 D8",  // trail before lead
  };
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    const std::vector<std::uint8_t> bytes = Hex(form);
    std::wstring text;
    std::uint64_t cursor = 0;
    ReadWString(bytes, cursor, text);
    // Eight bytes are the count and each unit takes two, so the first form of 12 bytes gives 2
    // characters. A pair wrongly joined or a unit dropped would change this.
    EXPECT_EQ(text.size(), (bytes.size() - 8) / 2);
    EXPECT_EQ(testsupport::WireBytesOf([&](WireBuffer buffer, std::uint64_t& at) {
                WriteWString(text, buffer, at);
              }),
              bytes);
  }
}

TEST(WireFormatTest, ACharacterBeyondUnicodeIsWrittenAsTheReplacementCharacter) {
  // 0x110000 is one past the last code point, U+10FFFF, so it has no surrogate pair. It becomes
  // the single unit U+FFFD, and the count is 1.
  const std::wstring text(1, static_cast<wchar_t>(0x110000));
  EXPECT_EQ(testsupport::WireBytesOf([&](WireBuffer buffer, std::uint64_t& cursor) {
              WriteWString(text, buffer, cursor);
            }),
            Hex("01 00 00 00 00 00 00 00 FD FF"));
}

TEST(WireFormatTest, ACountOfZeroEmptiesEveryDestination) {
  const std::vector<std::uint8_t> zero = Hex("00 00 00 00 00 00 00 00");
  // Each destination starts with content, so a reader that returned early on a zero count without
  // clearing it would be noticed.
  std::string narrow = "old";
  std::wstring wide = L"old";
  std::vector<std::uint8_t> bytes{1};
  std::vector<std::int32_t> ints{1};
  ValueMap map{{L"k", L"v"}};
  std::vector<std::wstring> list{L"old"};
  std::uint64_t cursor = 0;
  // The assignment in the argument resets the cursor and passes the variable itself by reference,
  // so every reader starts at the same count.
  ReadString(zero, cursor = 0, narrow);
  ReadWString(zero, cursor = 0, wide);
  ReadByteVector(zero, cursor = 0, bytes);
  ReadInt32Vector(zero, cursor = 0, ints);
  ReadWStringMap(zero, cursor = 0, map);
  ReadWStringList(zero, cursor = 0, list);
  EXPECT_TRUE(narrow.empty());
  EXPECT_TRUE(wide.empty());
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(ints.empty());
  EXPECT_TRUE(map.empty());
  EXPECT_TRUE(list.empty());
}

TEST(WireFormatTest, MapsAndListsAreReplacedAndAKeySentTwiceKeepsTheLaterValue) {
  // Both pairs have the key "k", with the values "1" and "2"; the later one wins. The entry "old"
  // has to vanish, since reading replaces the map instead of merging into it.
  const std::vector<std::uint8_t> pairs = Hex(
      "02 00 00 00 00 00 00 00"
      " 01 00 00 00 00 00 00 00 6B 00  01 00 00 00 00 00 00 00 31 00"
      " 01 00 00 00 00 00 00 00 6B 00  01 00 00 00 00 00 00 00 32 00");
  ValueMap map{{L"old", L"x"}};
  std::uint64_t cursor = 0;
  ReadWStringMap(pairs, cursor, map);
  EXPECT_EQ(map, (ValueMap{{L"k", L"2"}}));

  std::vector<std::wstring> list{L"old"};
  cursor = 0;
  ReadWStringList(Hex("01 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 6E 00"), cursor, list);
  EXPECT_EQ(list, std::vector<std::wstring>{L"n"});
}

// Each reader given a count that cannot be right: all ones, or one element
// more than the bytes behind it hold. The destination keeps its content.
struct HostileCase {
  std::string name;
  // The fewest bytes one element can take on the wire. A list entry needs 8 for the count of an
  // empty string, and a map entry needs 16 for two of them.
  std::uint64_t elementSize;
  std::function<void(WireView, std::uint64_t&)> read;
};

std::vector<HostileCase> HostileCases() {
  return {
      {"narrow string", 1, [](WireView b, std::uint64_t& c) { std::string v; ReadString(b, c, v); }},
      {"wide string", 2, [](WireView b, std::uint64_t& c) { std::wstring v; ReadWString(b, c, v); }},
      {"byte vector", 1,
       [](WireView b, std::uint64_t& c) { std::vector<std::uint8_t> v; ReadByteVector(b, c, v); }},
      {"int32 vector", 4,
       [](WireView b, std::uint64_t& c) { std::vector<std::int32_t> v; ReadInt32Vector(b, c, v); }},
      {"map", 16, [](WireView b, std::uint64_t& c) { ValueMap v; ReadWStringMap(b, c, v); }},
      {"list", 8,
       [](WireView b, std::uint64_t& c) { std::vector<std::wstring> v; ReadWStringList(b, c, v); }},
  };
}

// The cursor is taken by value, so a caller's position is untouched and each check starts where it
// says. Reason 3 is expected here, unlike the reason 1 of a write that does not fit.
void ExpectRefused(const std::function<void(WireView, std::uint64_t&)>& read,
                   const std::vector<std::uint8_t>& bytes, std::uint64_t cursor = 0) {
  try {
    read(bytes, cursor);
    ADD_FAILURE() << "the count was taken";
  } catch (const IPCUnexpectedDataException& refused) {
    EXPECT_EQ(refused.GetReason(), 3);
  }
}

TEST(WireFormatTest, CountsThatRunPastTheEndAreRefused) {
  // A bound computed as count times element size would wrap for this value: all ones times 4 gives
  // a number just below 2^64 again, and adding the cursor can wrap it to a small one.
  const std::vector<std::uint8_t> allOnes = Hex("FF FF FF FF FF FF FF FF 00 00 00 00");
  for (const HostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    ExpectRefused(c.read, allOnes);
    // Room for exactly 3 elements of the smallest size, but 4 announced.
    std::vector<std::uint8_t> oneTooMany = Hex("04 00 00 00 00 00 00 00");
    // The added bytes are zeros, which read as valid empty strings. For the map that is 8 + 3 * 16
    // = 56 bytes, three complete pairs, so only the announced fourth is wrong.
    oneTooMany.resize(8 + 3 * c.elementSize);
    ExpectRefused(c.read, oneTooMany);
  }
}

TEST(WireFormatTest, TheMessageBufferEndsEveryCount) {
  std::vector<std::uint8_t> buffer(kMessageBufferSize);
  // The count occupies the first 8 of the last 16 bytes, which leaves 8 for the content. A count
  // of 9 therefore runs one byte over, while 8 ends exactly at the end of the buffer and is
  // accepted.
  const std::uint64_t countAt = kMessageBufferSize - 16;
  // The buffer is zeroed and the count little-endian, so setting its first byte sets the whole
  // number.
  buffer[countAt] = 9;
  const auto readBytes = [](WireView b, std::uint64_t& c) {
    std::vector<std::uint8_t> v;
    ReadByteVector(b, c, v);
  };
  ExpectRefused(readBytes, buffer, countAt);

  buffer[countAt] = 8;
  std::uint64_t cursor = countAt;
  readBytes(buffer, cursor);
  EXPECT_EQ(cursor, kMessageBufferSize);
}

TEST(WireFormatTest, ReadsAtOrPastTheEndAreRefused) {
  const auto readU64 = [](WireView b, std::uint64_t& c) {
    std::uint64_t v = 0;
    ReadU64(b, c, v);
  };
  ExpectRefused(readU64, Hex("01 02 03 04 05 06 07"));
  // The cursor already lies past the end. Computing the bytes left as 8 - 9 in unsigned arithmetic
  // would give a huge number and let the read through.
  ExpectRefused(readU64, Hex("01 02 03 04 05 06 07 08"), 9);
  const auto readRaw = [](WireView b, std::uint64_t& c) {
    std::uint8_t block[4] = {};
    ReadRaw(b, c, block);
  };
  ExpectRefused(readRaw, Hex("01 02 03"));
}

TEST(WireFormatTest, ARefusedCountLeavesTheDestinationAlone) {
  std::string narrow = "kept";
  ValueMap map{{L"k", L"v"}};
  std::uint64_t cursor = 0;
  // Five characters are announced but one byte follows. The count has to be checked before the
  // destination is cleared or resized, or "kept" would be lost.
  EXPECT_THROW(ReadString(Hex("05 00 00 00 00 00 00 00 61"), cursor, narrow),
               IPCUnexpectedDataException);
  cursor = 0;
  EXPECT_THROW(ReadWStringMap(Hex("FF FF FF FF FF FF FF FF"), cursor, map),
               IPCUnexpectedDataException);
  EXPECT_EQ(narrow, "kept");
  EXPECT_EQ(map, (ValueMap{{L"k", L"v"}}));
}

}  // namespace
