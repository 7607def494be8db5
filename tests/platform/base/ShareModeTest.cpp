/*
 * Tests file handles whose sharing modes are enforced both within one process and between
 * processes, along with positioned reads and writes and the standard error handle. The fixture
 * gives a test one path in its own temporary folder; Open makes handles on it, and Content reads
 * the bytes independently of them. HoldInChild and Release work as a pair to keep a handle open in
 * another process for as long as a test needs it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "support/DiagnosticCapture.h"
#include "support/TempDirectory.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class ShareModeTest : public testing::Test {
 protected:
  // OPEN_ALWAYS creates the file at the first open and keeps its content later, so a second handle
  // can be asked for without setup.
  HANDLE Open(DWORD access, DWORD share, DWORD disposition = OPEN_ALWAYS) const {
    return CreateFileA(path_.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  // Reads through a standard stream and not CreateFileA, so it brings no sharing mode of its own
  // into the test.
  std::string Content() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Must stay declared before path_, which is built from it; members are initialised in order of
  // declaration.
  testsupport::TempDirectory folder_;
  const std::string path_ = folder_.Path("shared.log");
};

// Runs `body` in a child process that holds on until the parent writes to
// the returned pipe; the child has run `body` once the call returns.
template <typename Body>
pid_t HoldInChild(int& release, Body body) {
  // `ready` carries the child's result to the parent and `go` carries the parent's signal back.
  int ready[2], go[2];
  if (pipe(ready) != 0 || pipe(go) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    const char status = body() ? 'y' : 'n';
    (void)!write(ready[1], &status, 1);
    // Blocks until Release writes its byte. What `body` opened stays open until then and goes away
    // with the process.
    char ignored;
    (void)!read(go[0], &ignored, 1);
    _exit(0);
  }
  char status = 'n';
  (void)!read(ready[0], &status, 1);
  close(ready[0]);
  close(ready[1]);
  close(go[0]);
  release = go[1];
  return status == 'y' ? child : -1;
}

// The byte is needed, because the child holds its own copy of the write end and closing this one
// would not end its read. Waiting for the exit ensures that the child's handles are gone on
// return.
void Release(pid_t child, int release) {
  (void)!write(release, "x", 1);
  close(release);
  waitpid(child, nullptr, 0);
}

TEST_F(ShareModeTest, SecondOpenMustFitTheFirstHandlesSharing) {
  // The check runs both ways: the first handle must share what the second wants, and the second
  // must share what the first already uses. The fourth row passes the first half and fails the
  // second.
  struct Case {
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool secondOpens;
  } const cases[] = {
      {GENERIC_WRITE, 0, GENERIC_READ, kShareAll, false},             // the first shares nothing
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, kShareAll, true},  // a reader beside a log writer
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_WRITE, kShareAll, false},
      {GENERIC_READ, kShareAll, GENERIC_WRITE, FILE_SHARE_WRITE, false},  // the second would deny the read in use
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
      {0, 0, GENERIC_READ, kShareAll, false},  // no access, but sharing nothing
      {GENERIC_READ, kShareAll, 0, 0, false},
      {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_READ | GENERIC_WRITE,
       FILE_SHARE_READ | FILE_SHARE_WRITE, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    HANDLE first = Open(c.firstAccess, c.firstShare);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = Open(c.secondAccess, c.secondShare);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
    if (second != INVALID_HANDLE_VALUE) {
      CloseHandle(second);
    } else {
      EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    // Closed in each round, since all rows use the same file and a leftover handle would decide
    // the next one.
    CloseHandle(first);
  }
}

TEST_F(ShareModeTest, RefusedOpenLeavesTheFileAloneAndClosingFreesIt) {
  HANDLE log = Open(GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
  ASSERT_NE(log, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(log, "held line\r\n", 11, &written, nullptr));

  // The logger's exclusive test open with CREATE_ALWAYS must not empty the file.
  EXPECT_EQ(Open(GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(Content(), "held line\r\n");

  ASSERT_TRUE(CloseHandle(log));
  HANDLE exclusive = Open(GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
  // The open succeeded; with CREATE_ALWAYS this code reports that an existing file was replaced.
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(Content(), "");
  CloseHandle(exclusive);
}

TEST_F(ShareModeTest, HandleOfAnotherProcessCounts) {
  int release = -1;
  const std::string path = path_;
  const pid_t child = HoldInChild(release, [&] {
    // The handle is left open on purpose, so that the child holds the file without sharing until
    // it exits.
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr) != INVALID_HANDLE_VALUE;
  });
  ASSERT_GT(child, 0);
  EXPECT_EQ(Open(GENERIC_READ, kShareAll), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  Release(child, release);

  // Asks for exclusive access, which can succeed only if the child's handle no longer counts.
  HANDLE after = Open(GENERIC_WRITE, 0);
  EXPECT_NE(after, INVALID_HANDLE_VALUE);
  CloseHandle(after);
}

TEST_F(ShareModeTest, AppendingWritesLandAtTheEndOfTheFile) {
  HANDLE first = Open(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS);
  HANDLE second = Open(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  ASSERT_NE(second, INVALID_HANDLE_VALUE);
  OVERLAPPED atEnd{};
  // All bits set in both halves is the Win32 request to write at the end of the file, wherever the
  // handle's own pointer stands.
  atEnd.Offset = atEnd.OffsetHigh = 0xFFFFFFFF;
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(first, "aaa", 3, &written, nullptr));
  ASSERT_TRUE(WriteFile(second, "bbb", 3, &written, &atEnd));  // its own pointer is still at 0
  // No counter is passed, so the number of bytes is taken from InternalHigh.
  ASSERT_TRUE(WriteFile(first, "ccc", 3, nullptr, &atEnd));
  EXPECT_EQ(atEnd.InternalHigh, 3u);
  // The handle's pointer stood at 3 after "aaa"; the append put "ccc" at 6 to 8 and moved the
  // pointer behind it.
  EXPECT_EQ(SetFilePointer(first, 0, nullptr, FILE_CURRENT), 9u);
  EXPECT_EQ(Content(), "aaabbbccc");

  // Two processes appending lines at once lose none.
  constexpr int kLines = 100;
  auto appendLines = [&](char mark) {
    // Each process opens its own handle. It must share reading and writing, because `first` and
    // `second` are still open on the file.
    HANDLE log = Open(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    const std::string line = std::string(40, mark) + "\r\n";
    for (int i = 0; i < kLines; ++i) {
      OVERLAPPED end{};
      end.Offset = end.OffsetHigh = 0xFFFFFFFF;
      DWORD count = 0;
      if (!WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &count, &end)) return false;
    }
    return CloseHandle(log) != FALSE;
  };
  const pid_t child = fork();
  if (child == 0) _exit(appendLines('x') ? 0 : 1);
  EXPECT_TRUE(appendLines('y'));
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  // Skips the 9 bytes "aaabbbccc" written above.
  const std::string content = Content().substr(9);
  // A line is 40 marks and two line-end characters, 42 bytes, so two processes with 100 lines each
  // leave 8400.
  EXPECT_EQ(content.size(), 2u * kLines * 42);
  for (std::size_t at = 0; at + 42 <= content.size(); at += 42) {
    const char mark = content[at];
    // The order of the two marks is open, but a block must be one whole line; writes that
    // overlapped or split would mix marks within it.
    ASSERT_EQ(content.substr(at, 42), std::string(40, mark) + "\r\n") << at;
  }
  CloseHandle(first);
  CloseHandle(second);
}

TEST_F(ShareModeTest, OverlappedOffsetsReadAndWriteInPlace) {
  std::ofstream(path_, std::ios::binary) << "abcdef";
  HANDLE file = Open(GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  OVERLAPPED at{};
  at.Offset = 2;
  DWORD count = 0;
  ASSERT_TRUE(WriteFile(file, "XY", 2, &count, &at));
  char buffer[8] = {};
  // The write at offset 2 left the pointer at 4, so 2 bytes remain and `count` is 2, although 8
  // were asked for.
  ASSERT_TRUE(ReadFile(file, buffer, sizeof(buffer), &count, nullptr));  // the pointer stands behind "XY"
  EXPECT_EQ(std::string(buffer, count), "ef");
  at.Offset = 1;
  // Offset 1 overrides the pointer, which stands at the end: "abXYef" gives "bXY".
  ASSERT_TRUE(ReadFile(file, buffer, 3, nullptr, &at));
  EXPECT_EQ(std::string(buffer, 3), "bXY");
  EXPECT_EQ(at.InternalHigh, 3u);
  CloseHandle(file);
  EXPECT_EQ(Content(), "abXYef");
}

TEST(StandardError, WritesReachTheDiagnosticSink) {
  testsupport::DiagnosticCapture capture;
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  ASSERT_NE(error, INVALID_HANDLE_VALUE);
  // Asking again must give the same handle, not a new one for each call.
  EXPECT_EQ(GetStdHandle(STD_ERROR_HANDLE), error);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(error, "bail-out line\r\n", 15, &written, nullptr));
  EXPECT_EQ(written, 15u);
  EXPECT_EQ(capture.standardError, "bail-out line\r\n");
  // Standard output has no handle here, so callers must expect this result.
  EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), INVALID_HANDLE_VALUE);
}

}  // namespace
