/*
 * Checks a Win32-style file API, from opening and reading to seeking and cutting, on a POSIX host.
 * Test data is put in place and results are checked with plain C++ streams and stat, so what a
 * call did to the disk is seen without the API itself. Most steps make one call and compare its
 * result and then GetLastError, which has to be read before another API call can replace it.
 * googletest builds the fixture anew for each test, and the tests work on names below its
 * temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "support/TempDirectory.h"

namespace {

class FileFunctions : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder.Path(name); }

  // The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
  // the text is on disk before a test opens the file by handle. An existing file is truncated
  // first.
  void WriteText(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  // A file that can't be opened reads as an empty string, the same as an empty file. A test that
  // must tell the two apart has to check for the file separately.
  std::string ReadText(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Sharing both reading and writing lets a test hold two handles on one file, as the access and
  // append tests do. The caller closes the handle.
  HANDLE Open(const std::string& name, DWORD access, DWORD disposition) const {
    return CreateFileA(Path(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  testsupport::TempDirectory folder;
};

TEST_F(FileFunctions, WrittenBytesReadBack) {
  HANDLE file = Open("data.bin", GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &written, nullptr));
  EXPECT_EQ(written, 11u);
  EXPECT_TRUE(FlushFileBuffers(file));

  // Offset 6 skips "hello ", which leaves the 5 bytes of "world" for a read that asks for 16.
  EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
  char buffer[16] = {};
  // A start value that the read can't produce shows that the call itself sets the count.
  DWORD read = 99;
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(read, 5u);
  EXPECT_EQ(std::string(buffer, read), "world");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(read, 0u);  // the end of the file is no failure
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(ReadText("data.bin"), "hello world");
}

TEST_F(FileFunctions, DispositionsDecideBetweenMakingAndOpening) {
  // Each disposition meets a file that is absent and one that holds "old". An empty contentAfter
  // means that the file is there with no bytes in it: CREATE_ALWAYS on an existing file empties
  // it, while OPEN_ALWAYS keeps "old", though both report ERROR_ALREADY_EXISTS as they succeed.
  struct Case {
    DWORD disposition;
    bool exists;
    DWORD lastError;        // after the call
    bool opened;
    const char* contentAfter;  // nullptr: no file
  } const cases[] = {
      {CREATE_NEW, false, ERROR_SUCCESS, true, ""},
      {CREATE_NEW, true, ERROR_FILE_EXISTS, false, "old"},
      {CREATE_ALWAYS, false, ERROR_SUCCESS, true, ""},
      {CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, true, ""},
      {OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, false, nullptr},
      {OPEN_EXISTING, true, ERROR_SUCCESS, true, "old"},
      {OPEN_ALWAYS, false, ERROR_SUCCESS, true, ""},
      {OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, true, "old"},
      {TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, false, nullptr},
      {TRUNCATE_EXISTING, true, ERROR_SUCCESS, true, ""},
      {0, true, ERROR_INVALID_PARAMETER, false, "old"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    // A name of its own keeps a case from finding the file that an earlier one made.
    const std::string name = "case" + std::to_string(i);
    if (c.exists) WriteText(name, "old");
    // The marker proves that a successful open also sets the last error: a call that left it alone
    // would show 12345 instead of ERROR_SUCCESS.
    SetLastError(12345);
    HANDLE file = Open(name, GENERIC_WRITE, c.disposition);
    EXPECT_EQ(GetLastError(), c.lastError);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opened);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // Presence is asked of the host, since ReadText gives "" for an absent file as well as for an
    // empty one.
    struct stat status {};
    const bool present = ::stat(Path(name).c_str(), &status) == 0;
    EXPECT_EQ(present, c.contentAfter != nullptr);
    if (present && c.contentAfter != nullptr) {
      EXPECT_EQ(ReadText(name), c.contentAfter);
    }
  }
}

TEST_F(FileFunctions, OpenFailuresUseTheWindowsErrors) {
  // A regular file, so that "plain/child" names something below a parent that exists but is no
  // folder. That counts as a path not found, not as a file not found.
  WriteText("plain", "x");
  struct Case {
    std::string path;
    DWORD access;
    DWORD lastError;
  } const cases[] = {
      {Path("missing"), GENERIC_READ, ERROR_FILE_NOT_FOUND},
      {Path("no-folder/file"), GENERIC_READ, ERROR_PATH_NOT_FOUND},
      {Path("plain/child"), GENERIC_READ, ERROR_PATH_NOT_FOUND},
      {Path(""), GENERIC_READ, ERROR_ACCESS_DENIED},  // the folder itself
      {Path(""), GENERIC_WRITE, ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CreateFileA(c.path.c_str(), c.access, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.lastError);
  }
  // A null path has its own check because the table keeps its paths in std::string, which can't
  // hold one.
  EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(FileFunctions, WideNamesAreOpenedAsUtf8) {
  const std::string folderPath = Path("");
  // Widening char by char is right only for an ASCII folder path. The sum must also equal the
  // Path() of the whole name, as the stat below looks there.
  const std::wstring name = std::wstring(folderPath.begin(), folderPath.end()) +
                            L"t\u00EBst-\u0436-\U0001F600.bin";
  HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  struct stat status {};
  // The same name in UTF-8: U+00EB becomes C3 AB, U+0436 becomes D0 B6, and U+1F600, beyond the
  // 16-bit range, becomes the four bytes F0 9F 98 80.
  EXPECT_EQ(::stat(Path("t\xC3\xABst-\xD0\xB6-\xF0\x9F\x98\x80.bin").c_str(), &status), 0);
}

TEST_F(FileFunctions, AccessIsCheckedPerHandle) {
  WriteText("data", "abc");
  HANDLE reader = Open("data", GENERIC_READ, OPEN_EXISTING);
  HANDLE writer = Open("data", GENERIC_WRITE, OPEN_EXISTING);
  char byte = 0;
  // Starts at 7 so that the check for 0 shows that a refused write still resets the count.
  DWORD count = 7;
  EXPECT_FALSE(WriteFile(reader, "z", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(SetEndOfFile(reader));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(FlushFileBuffers(reader));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(ReadFile(writer, &byte, 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // This handle may read, so the refusal comes from the parameters: without an OVERLAPPED the
  // count pointer is required.
  EXPECT_FALSE(ReadFile(reader, &byte, 1, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  CloseHandle(reader);
  CloseHandle(writer);
}

TEST_F(FileFunctions, FilePointerMovesInSixtyFourBits) {
  HANDLE file = Open("sparse", GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // 5 GiB + 3 from the start, as high and low parts: a sparse end of file.
  LONG high = 1;
  EXPECT_EQ(SetFilePointer(file, 0x40000003, &high, FILE_BEGIN), 0x40000003u);
  // A low part can have the same bits as INVALID_SET_FILE_POINTER, so with a high part only the
  // last error tells success from failure.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(high, 1);
  // The file grows to the pointer without a byte being written, which keeps a 5 GiB file cheap
  // where the host stores it sparsely.
  ASSERT_TRUE(SetEndOfFile(file));
  DWORD sizeHigh = 0;
  EXPECT_EQ(GetFileSize(file, &sizeHigh), 0x40000003u);
  EXPECT_EQ(sizeHigh, 1u);
  LARGE_INTEGER size{};
  ASSERT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 0x140000003LL);

  // Without a high part the new position must fit in 32 bits.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  LARGE_INTEGER distance{};
  LARGE_INTEGER position{};
  distance.QuadPart = -3;
  // Three back from the end at 0x140000003 gives 0x140000000.
  ASSERT_TRUE(SetFilePointerEx(file, distance, &position, FILE_END));
  EXPECT_EQ(position.QuadPart, 0x140000000LL);
  // One more than the current position, so the move would end at -1. It is refused, and position
  // keeps the value of the last good move.
  distance.QuadPart = -0x140000001LL;
  EXPECT_FALSE(SetFilePointerEx(file, distance, &position, FILE_CURRENT));
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(position.QuadPart, 0x140000000LL);
  distance.QuadPart = 2;
  // The move methods are 0, 1 and 2, so 3 is refused, although the distance is now a valid one.
  EXPECT_FALSE(SetFilePointerEx(file, distance, &position, 3));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // A backward move of the current position by a negative low part.
  EXPECT_EQ(SetFilePointer(file, 10, nullptr, FILE_BEGIN), 10u);
  // With no high part the low part counts as signed: 10 - 4 = 6, and not a move of nearly 4 GiB
  // forward.
  EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_CURRENT), 6u);
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 6u);
  CloseHandle(file);
}

TEST_F(FileFunctions, WritesAtTheEndLeaveThePointerBehindThem) {
  WriteText("log", "0123456789");
  HANDLE file = Open("log", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  HANDLE other = Open("log", GENERIC_WRITE, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  // An offset with all bits set in both halves asks for a write at the current end of the file,
  // wherever the handle's pointer is. The structure is built again before each write because the
  // call gets it through a non-const pointer.
  const auto atEnd = [] {
    OVERLAPPED overlapped{};
    overlapped.Offset = 0xFFFFFFFF;
    overlapped.OffsetHigh = 0xFFFFFFFF;
    return overlapped;
  };
  DWORD done = 0;
  OVERLAPPED end = atEnd();
  ASSERT_TRUE(WriteFile(file, "AB", 2, &done, &end));
  end = atEnd();
  // The file has 10 bytes, "AB" takes it to 12 and "CD" through the other handle to 14. The first
  // handle's pointer has to stay at 12.
  ASSERT_TRUE(WriteFile(other, "CD", 2, &done, &end));
  // Behind this handle's own write, not at the end that the other made.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 12u);

  // Each use of the pointer after such a write finds it there: a read, a
  // write, a cut, and a move that the write must not undo.
  end = atEnd();
  ASSERT_TRUE(WriteFile(file, "EF", 2, &done, &end));
  char byte = 0;
  // "EF" ends at 16, which is also the end of the file, so the read succeeds with no bytes. A
  // pointer left at 12 would return 'C'.
  ASSERT_TRUE(ReadFile(file, &byte, 1, &done, nullptr));
  EXPECT_EQ(byte, '\0') << "read past the end";
  EXPECT_EQ(done, 0u);
  end = atEnd();
  ASSERT_TRUE(WriteFile(file, "GH", 2, &done, &end));
  ASSERT_TRUE(WriteFile(file, "x", 1, &done, nullptr));
  end = atEnd();
  ASSERT_TRUE(WriteFile(file, "IJ", 2, &done, &end));
  // An explicit move after the append wins: "y" replaces the digit at offset 3 instead of landing
  // behind "IJ".
  EXPECT_EQ(SetFilePointer(file, 3, nullptr, FILE_BEGIN), 3u);
  ASSERT_TRUE(WriteFile(file, "y", 1, &done, nullptr));
  end = atEnd();
  ASSERT_TRUE(WriteFile(file, "KL", 2, &done, &end));
  // The pointer is at 23, behind "KL", so the cut removes nothing. Had it stayed at 4, behind "y",
  // only "012y" would be left.
  ASSERT_TRUE(SetEndOfFile(file));
  CloseHandle(other);
  CloseHandle(file);
  EXPECT_EQ(ReadText("log"), "012y456789ABCDEFGHxIJKL");
}

TEST_F(FileFunctions, ClosedAndUnknownHandlesAreInvalid) {
  HANDLE file = Open("data", GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_TRUE(CloseHandle(file));
  DWORD count = 0;
  char byte = 0;
  int local = 0;
  // Four kinds of bad handle: one already closed, null, the invalid marker, and the address of a
  // local variable that no open call returned. Each must be refused with an error and not be
  // followed as a pointer.
  for (HANDLE handle : {file, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE,
                        static_cast<HANDLE>(&local)}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(CloseHandle(handle));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ReadFile(handle, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetFileSize(handle, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
}

}  // namespace
