/*
 * Tests file streams by calling the library through plain handles and checking result codes, error
 * records and the bytes on disk. A fixture gives each test a temporary folder and one stream
 * handle, which is freed when the test ends. Tests that look at what was written free the stream
 * first and reset the handle to null, so that the file is closed and the handle is not freed
 * twice. Two longer tests run a repeatable random series of calls and compare the stream with a
 * string and a position kept beside it. The last test counts system calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "NFileStream.h"
#include "NMemory.h"
#include "NStrings.h"
#include "support/ErrorTestSupport.h"
#include "support/TempDirectory.h"

namespace {

// TearDown runs before the members are destroyed, so the stream is released while the temporary
// folder object still exists.
class FileStream : public ::testing::Test {
 protected:
  // Frees whatever handle the test leaves behind. The handle is null here after a failed creation,
  // or when the test has already freed the stream and reset the field.
  void TearDown() override { NObjectFree(stream); }

  std::string Path(const std::string& name) const { return folder.Path(name); }

  std::u16string WidePath(const std::string& name) const {
    NWChar* wide = nullptr;
    EXPECT_EQ(NStrU2W(Path(name).c_str(), &wide), 0);
    // The text has to be copied out of the library's block before NFree releases it.
    std::u16string text(wide);
    NFree(wide);
    return text;
  }

  void WriteText(const std::string& name, const std::string& text) const {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the test opens it.
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  std::string ReadText(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    // The empty braces make the end iterator. A file that can't be opened reads as empty text, so
    // a missing file shows up as a mismatch with the expected bytes.
    return {std::istreambuf_iterator<char>(in), {}};
  }

  NLong Position() const {
    // Starts at -1, which is no valid position, so a call that reports success without storing a
    // value is noticed.
    NLong position = -1;
    EXPECT_EQ(NStreamGetPosition(stream, &position), 0);
    return position;
  }

  NLong Length() const {
    NLong length = -1;
    EXPECT_EQ(NStreamGetLength(stream, &length), 0);
    return length;
  }

  testsupport::TempDirectory folder;
  HNStream stream = nullptr;
};

// Its path is in the text as well, which is what callers print.
TEST_F(FileStream, AMissingFileIsNamedInTheRecord) {
  EXPECT_EQ(NFileStreamCreateForReadA(Path("missing.bmp").c_str(), &stream), -21);
  EXPECT_LAST_ERROR(-21, u"File not found: " + WidePath("missing.bmp"), WidePath("missing.bmp"));
  EXPECT_EQ(testsupport::ReadText(NErrorGetLast(), NErrorRecordGetExternalFunctionNameW),
            u"CreateFileA");
  EXPECT_EQ(stream, nullptr);

  const std::u16string wideName = WidePath("missing-\u00E9.bmp");
  // The wide call must carry the accented letter unchanged into both the message and the parameter
  // name.
  EXPECT_EQ(NFileStreamCreateForReadW(wideName.c_str(), &stream), -21);
  EXPECT_LAST_ERROR(-21, u"File not found: " + wideName, wideName);
}

// The folder that is not there is named in the text; the record's
// parameter name stays empty, as for every Win32 error but a missing file.
TEST_F(FileStream, PathFailuresMapToTheirCodes) {
  // Puts a plain file where the first case needs a folder. Both cases give -19, and the message
  // names the parent, not the child that was asked for.
  WriteText("plain", "x");
  const struct {
    std::string path;
    NResult code;
    std::u16string message;
  } cases[] = {
      // Under a file, not a folder.
      {Path("plain/child.bmp"), -19, u"Directory not found: " + WidePath("plain")},
      {Path("no-folder/child.bmp"), -19, u"Directory not found: " + WidePath("no-folder")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NFileStreamCreateForReadA(c.path.c_str(), &stream), c.code);
    EXPECT_LAST_ERROR(c.code, c.message, u"");
    EXPECT_EQ(testsupport::ReadText(NErrorGetLast(), NErrorRecordGetExternalFunctionNameW),
              u"CreateFileA");
  }
}

// Win32 answers a folder opened as a file with access denied; the record
// says the name is a folder and names it, instead of a security error.
TEST_F(FileStream, AFolderIsNamedAsNoFile) {
  const std::string folder = Path("");
  const std::u16string wideFolder = WidePath("");
  EXPECT_EQ(NFileStreamCreateForReadA(folder.c_str(), &stream), -10);
  EXPECT_LAST_ERROR(-10, u"fileName names a folder, not a file", wideFolder);
  // Asking to create gives the same code as asking to read, and no handle is stored.
  EXPECT_EQ(NFileStreamCreateWithModeA(folder.c_str(), N_FILE_STREAM_MODE_CREATE, &stream), -10);
  EXPECT_EQ(stream, nullptr);
}

TEST_F(FileStream, CreationChecksItsArguments) {
  EXPECT_EQ(NFileStreamCreateForReadA(nullptr, &stream), -11);
  EXPECT_LAST_ERROR(-11, u"fileName is NULL", u"fileName");
  EXPECT_EQ(NFileStreamCreateForReadW(u"x", nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"phStream is NULL", u"phStream");
  for (NInt mode : {-1, 2}) {
    EXPECT_EQ(NFileStreamCreateWithModeA(Path("x").c_str(), mode, &stream), -10);
    EXPECT_LAST_ERROR(-10, u"mode is invalid", u"mode");
  }
}

TEST_F(FileStream, ModeOneStartsAnEmptyFile) {
  // Ten bytes are there beforehand, so a file that was not emptied would end as "BM!3456789"
  // instead of "BM!".
  WriteText("image.bmp", "0123456789");
  ASSERT_EQ(NFileStreamCreateWithModeA(Path("image.bmp").c_str(), N_FILE_STREAM_MODE_CREATE,
                                       &stream),
            0);
  NBool value = 0;
  EXPECT_EQ(NStreamCanWrite(stream, &value), 0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(NStreamCanRead(stream, &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(Position(), 0);
  EXPECT_EQ(Length(), 0);
  ASSERT_EQ(NStreamWrite(stream, "BM", 2), 0);
  ASSERT_EQ(NStreamWriteByte(stream, '!'), 0);
  EXPECT_EQ(NStreamFlush(stream), 0);
  // The stream is released before the file is read back, and the handle is reset because TearDown
  // would otherwise free it again.
  NObjectFree(stream);
  stream = nullptr;
  EXPECT_EQ(ReadText("image.bmp"), "BM!");

  const std::u16string wideName = WidePath("new-\u0436.bin");
  ASSERT_EQ(NFileStreamCreateWithModeW(wideName.c_str(), N_FILE_STREAM_MODE_CREATE, &stream), 0);
  ASSERT_EQ(NStreamWrite(stream, "x", 1), 0);
  NObjectFree(stream);
  stream = nullptr;
  // The same name spelled in UTF-8: U+0436 is the two bytes D0 B6. Finding the file this way shows
  // how the wide name reached the disk.
  EXPECT_EQ(ReadText("new-\xD0\xB6.bin"), "x");
}

TEST_F(FileStream, LengthAndPositionFollowTheFile) {
  ASSERT_EQ(NFileStreamCreateWithModeA(Path("data").c_str(), N_FILE_STREAM_MODE_CREATE, &stream),
            0);
  ASSERT_EQ(NStreamWrite(stream, "0123456789", 10), 0);
  EXPECT_EQ(Length(), 10);
  EXPECT_EQ(Position(), 10);
  // Each seek starts where the one before it ended. With 10 bytes in the file the positions run 3,
  // 3 + 2 = 5, 10 - 4 = 6, 6 - 1 = 5 and 10 + 4 = 14, the last one beyond the end.
  const struct {
    NLong offset;
    NInt origin;
    NLong expected;
  } seeks[] = {
      {3, N_SEEK_ORIGIN_BEGIN, 3}, {2, N_SEEK_ORIGIN_CURRENT, 5}, {-4, N_SEEK_ORIGIN_END, 6},
      {-1, 7, 5},  // any other origin moves from the current position
      {4, N_SEEK_ORIGIN_END, 14},
  };
  for (const auto& seek : seeks) {
    ASSERT_EQ(NStreamSeek(stream, seek.offset, seek.origin), 0);
    EXPECT_EQ(Position(), seek.expected);
  }
  ASSERT_EQ(NStreamSetPosition(stream, 1), 0);
  // Setting the length also moves the stream to the new end: the position goes from 1 to 4,
  // although 1 would still lie inside the file.
  ASSERT_EQ(NStreamSetLength(stream, 4), 0);
  EXPECT_EQ(Position(), 4);
  ASSERT_EQ(NStreamSetLength(stream, 1LL << 33), 0);  // sparse
  EXPECT_EQ(Length(), 1LL << 33);
  // Bytes 4 and 5 were cut off by the earlier length of 4, so they come back as zeros and not as
  // the old '4' and '5'.
  ASSERT_EQ(NStreamSetLength(stream, 6), 0);
  NObjectFree(stream);
  stream = nullptr;
  // The explicit count of 6 is needed because a string built from the literal alone would stop at
  // the first zero byte.
  EXPECT_EQ(ReadText("data"), std::string("0123\0\0", 6));
}

TEST_F(FileStream, ReadingStopsAtTheEnd) {
  WriteText("data", "abc");
  ASSERT_EQ(NFileStreamCreateForReadA(Path("data").c_str(), &stream), 0);
  char buffer[8] = {};
  size_t count = 0;
  // Eight bytes are asked for and three exist. That is a success with a short count, not an error.
  ASSERT_EQ(NStreamRead(stream, buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(std::string(buffer, count), "abc");
  NInt byte = 0;
  // The end is reported as -1 with a success code. The value is an NInt, so -1 can't be confused
  // with a byte from 0 to 255.
  EXPECT_EQ(NStreamReadByte(stream, &byte), 0);
  EXPECT_EQ(byte, -1);
  ASSERT_EQ(NStreamSetPosition(stream, 1), 0);
  EXPECT_EQ(NStreamReadByte(stream, &byte), 0);
  EXPECT_EQ(byte, 'b');
}

TEST_F(FileStream, FailedSystemCallsAreRecordedByName) {
  WriteText("data", "abc");
  ASSERT_EQ(NFileStreamCreateForReadA(Path("data").c_str(), &stream), 0);
  EXPECT_EQ(NStreamWrite(stream, "x", 1), -6);

  // Windows refuses to flush a handle opened for reading only.
  EXPECT_EQ(NStreamFlush(stream), -24);
  EXPECT_EQ(testsupport::ReadText(NErrorGetLast(), NErrorRecordGetExternalFunctionNameW),
            u"FlushFileBuffers");

  // A move before the start is a Win32 error of its own.
  EXPECT_EQ(NStreamSeek(stream, -5, N_SEEK_ORIGIN_BEGIN), -91);
  EXPECT_EQ(testsupport::ReadText(NErrorGetLast(), NErrorRecordGetExternalFunctionNameW),
            u"SetFilePointer");
  // The record keeps the system's own error number beside the library's -91. The failed move
  // leaves the position at 0.
  EXPECT_EQ(NErrorRecordGetExternalErrorCode(NErrorGetLast()), 131);
  EXPECT_EQ(Position(), 0);
}

// The same pseudo-random steps on every run.
class Steps {
 public:
  explicit Steps(std::uint32_t seed) : state_(seed) {}
  // Unsigned arithmetic wraps at 32 bits, so the series is the same everywhere. The low eight bits
  // are dropped because they repeat after short periods in a generator of this kind. Seed 7 gives
  // the state 3429651764 and returns 13397077.
  std::uint32_t Next() { return (state_ = state_ * 1'103'515'245u + 12'345u) >> 8; }

 private:
  std::uint32_t state_;
};

// A move by offset from where the stream stands; one before the start fails.
void MoveBy(HNStream stream, NLong offset, NLong& position) {
  const NResult result = NStreamSeek(stream, offset, N_SEEK_ORIGIN_CURRENT);
  // The model position moves only on success. From position 100 an offset of -101 must give -91
  // and leave 100, while -100 lands on 0 and is accepted.
  ASSERT_EQ(result, position + offset < 0 ? -91 : 0);
  if (result == 0) position += offset;
}

// The reads and moves of a decoder, checked against the file's bytes: small
// and large reads, single bytes, and moves from every origin that land
// inside and outside the bytes already read, before the start and beyond the
// end.
TEST_F(FileStream, ReadsAndMovesGiveTheFilesBytesAtEveryPosition) {
  std::string bytes(200'000, '\0');
  Steps steps(7);
  for (char& c : bytes) c = static_cast<char>(steps.Next());
  WriteText("data", bytes);
  ASSERT_EQ(NFileStreamCreateForReadA(Path("data").c_str(), &stream), 0);

  const NLong size = static_cast<NLong>(bytes.size());
  NLong expected = 0;  // where the stream should stand
  std::string buffer(size + 1000, '\0');
  // Sizes lie just below, at and above 65,536 bytes, the amount that the last test expects from
  // one system call, so reads both stay within a block and cross its edge.
  const NSizeType readSizes[] = {1, 3, 100, 4095, 65'535, 65'536, 70'000, 250'000};
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    // One random value drives the whole step: its remainder picks the operation, and its higher
    // bits give the size or the distance.
    const std::uint32_t choice = steps.Next();
    switch (choice % 5) {
      case 0: {
        const NSizeType count = readSizes[(choice >> 3) % std::size(readSizes)];
        size_t countRead = 0;
        ASSERT_EQ(NStreamRead(stream, buffer.data(), count, &countRead), 0);
        // The position may stand beyond the end, where the difference is negative. At 203,000 in a
        // file of 200,000 bytes the expected count is 0.
        const NLong available = std::max<NLong>(0, size - expected);
        ASSERT_EQ(static_cast<NLong>(countRead), std::min<NLong>(count, available));
        // The start is limited to the size because compare throws when it begins beyond the end of
        // the string.
        ASSERT_EQ(buffer.compare(0, countRead, bytes, std::min(expected, size), countRead), 0);
        expected += static_cast<NLong>(countRead);
        break;
      }
      case 1: {
        NInt byte = 0;
        ASSERT_EQ(NStreamReadByte(stream, &byte), 0);
        // The cast to unsigned char keeps bytes from 128 upward positive, so that the byte 0xFF is
        // 255 and not the -1 that marks the end.
        ASSERT_EQ(byte, expected < size ? NInt{static_cast<unsigned char>(bytes[expected])} : -1);
        if (expected < size) ++expected;
        break;
      }
      case 2:
        // Mostly short moves, within what was read ahead.
        MoveBy(stream, static_cast<NLong>((choice >> 3) % 9000) - 6000, expected);
        break;
      case 3: {
        const NLong target = static_cast<NLong>((choice >> 3) % (bytes.size() + 5000));
        ASSERT_EQ(NStreamSetPosition(stream, target), 0);
        expected = target;
        break;
      }
      default: {
        // Reaches up to 9 bytes before the start: an offset of -200,009 would land on -9 and must
        // fail without moving the stream.
        const NLong offset = -static_cast<NLong>((choice >> 3) % (bytes.size() + 10));
        const NResult result = NStreamSeek(stream, offset, N_SEEK_ORIGIN_END);
        ASSERT_EQ(result, size + offset < 0 ? -91 : 0);
        if (result == 0) expected = size + offset;
        break;
      }
    }
    ASSERT_EQ(Position(), expected);
  }
  EXPECT_EQ(Length(), size);
}

TEST_F(FileStream, WritesAndMovesLandWhereTheStreamStands) {
  ASSERT_EQ(NFileStreamCreateWithModeA(Path("data").c_str(), N_FILE_STREAM_MODE_CREATE, &stream),
            0);
  std::string expected;
  NLong position = 0;
  Steps steps(11);
  for (int step = 0; step < 500; ++step) {
    SCOPED_TRACE(step);
    const std::uint32_t choice = steps.Next();
    switch (choice % 4) {
      case 0: {
        const std::string text(1 + (choice >> 3) % 300, static_cast<char>('a' + step % 26));
        ASSERT_EQ(NStreamWrite(stream, text.data(), text.size()), 0);
        // A write beyond the end leaves a gap that reads as zeros. With 10 bytes and position 15,
        // a text of 3 bytes makes the length 18 and bytes 10 to 14 zero, which is what resize
        // adds.
        if (expected.size() < position + text.size()) expected.resize(position + text.size());
        expected.replace(position, text.size(), text);
        position += static_cast<NLong>(text.size());
        break;
      }
      case 1:
        ASSERT_EQ(NStreamWriteByte(stream, '#'), 0);
        if (expected.size() < static_cast<std::size_t>(position) + 1) expected.resize(position + 1);
        expected[position++] = '#';
        break;
      case 2:
        MoveBy(stream, static_cast<NLong>((choice >> 3) % 400) - 200, position);
        break;
      default: {
        // Adding 100 allows growth as well as cutting, and keeps the divisor above zero while the
        // file is empty.
        const NLong length = static_cast<NLong>((choice >> 3) % (expected.size() + 100));
        ASSERT_EQ(NStreamSetLength(stream, length), 0);
        expected.resize(length);
        // The model follows the rule that setting the length leaves the stream at the new end.
        position = length;
        break;
      }
    }
    ASSERT_EQ(Position(), position);
    ASSERT_EQ(Length(), static_cast<NLong>(expected.size()));
  }
  NObjectFree(stream);
  stream = nullptr;
  EXPECT_EQ(ReadText("data"), expected);
}

// The read system calls the process has made, from the kernel's accounting;
// nullopt where the kernel keeps none.
std::optional<long> ReadSystemCalls() {
  std::ifstream accounting("/proc/self/io");
  std::string name;
  long value = 0;
  // Extraction stops at white space, so the name keeps its colon. A file that can't be opened ends
  // the loop at once and leads to nullopt.
  while (accounting >> name >> value) {
    if (name == "syscr:") return value;
  }
  return std::nullopt;
}

TEST_F(FileStream, SmallReadsShareOneSystemCall) {
  // One MiB is 16 blocks of 65,536 bytes, far fewer than the limit checked at the end.
  const std::string bytes(1 << 20, 'x');
  WriteText("data", bytes);
  ASSERT_EQ(NFileStreamCreateForReadA(Path("data").c_str(), &stream), 0);
  // The counter covers the whole process, so it is taken after the file is opened and only the
  // difference is used.
  const std::optional<long> before = ReadSystemCalls();
  if (!before) GTEST_SKIP() << "the kernel keeps no read accounting in /proc/self/io";
  char buffer[100];
  size_t countRead = 0;
  std::size_t total = 0;
  // The loop body runs once more after the last byte, because a count of 0 is what marks the end.
  do {
    ASSERT_EQ(NStreamRead(stream, buffer, sizeof buffer, &countRead), 0);
    total += countRead;
  } while (countRead != 0);
  const long calls = *ReadSystemCalls() - *before;
  EXPECT_EQ(total, bytes.size());
  // 10486 reads of 100 bytes; one system call per 64 KiB, and a few to read
  // the accounting itself.
  EXPECT_LE(calls, 40) << calls;
}

}  // namespace
