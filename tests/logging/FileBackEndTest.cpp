/*
 * Runs the file back end against real files in a test folder and compares the bytes written. A
 * context without a file holds its lines in memory; setting a file name writes them out first,
 * unless they are to be discarded, and later entries go straight to the file. Most tests drive a
 * context of their own with the line prefix hidden, while the first goes through the logging core.
 * Contexts are registered by id, so each must be released before its id can be used again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "logging/LoggingTestEnvironment.h"
#include "platform/WinThread.h"
#include "logging/BackEndFlags.h"
#include "logging/FileBackEnd.h"
#include "logging/LogCore.h"
#include "logging/LogStatements.h"
#include "platform/Clock.h"
#include "platform/WinFile.h"

using logging::be_file_Context;
using logging::FileBackEndInitRecord;

namespace {

// With every prefix field hidden, a line in the file is just the entry and CR LF, which keeps the
// expected contents short and free of times and ids.
constexpr std::uint32_t kEntryOnly = logging::kHideProcessId | logging::kHideThreadId |
                                     logging::kHideDateTime | logging::kHideSeverity;

// A back-end context of its own, with the given flags and file.
struct OwnContext {
  // Without a file name the context starts out holding its lines. The outcome is kept in result
  // and not checked here, because some tests expect the start to fail.
  OwnContext(std::int32_t id, std::uint32_t flags, const char* fileName = nullptr) {
    FileBackEndInitRecord record;
    // The defaults must come first: they fill in the whole record, and the flags and name are then
    // set over them.
    logging::FileBackEndInitRecordDefaults(&record);
    record.flags = flags;
    record.fileName = fileName;
    result = logging::FileBackEndInit("0", id, &record, &context);
  }
  // A failed start leaves context null, and then there is nothing to release.
  ~OwnContext() {
    if (context != nullptr) logging::FileBackEndUninit(context);
  }
  // Returns the number of bytes written, 0 while the line is only held, or a negative code.
  std::int32_t Log(const char* entry) {
    return logging::FileBackEndLogEntry(context, logging::kError, entry,
                                        logging::LogPieceLength(entry));
  }

  be_file_Context* context = nullptr;
  std::int32_t result;
};

// A handle on a file that shares nothing but the given rights.
struct HeldFile {
  // OPEN_ALWAYS creates the file when it is absent, so the handle can be taken before the log has
  // ever opened that path.
  HeldFile(const std::string& path, DWORD share)
      : handle(CreateFileA(path.c_str(), GENERIC_WRITE, share, nullptr, OPEN_ALWAYS, 0, nullptr)) {}
  ~HeldFile() { CloseHandle(handle); }
  HANDLE handle;
};

}  // namespace

TEST(FileBackEnd, LinesLoggedBeforeTheFileIsSetAreWrittenFirstInOrder) {
  logging::test::ScopedTestEnvironment environment;
  ASSERT_EQ(logging::StartUp(), 0);
  logging::LogPuts(logging::kError, "first");
  // The clock moves between the entries to show that a held line keeps the time at which it was
  // logged: 07.045 plus 1.5 seconds gives 08.545, not the time of the later write.
  platform::AdvanceClock(std::chrono::milliseconds(1500));
  logging::LogPuts(logging::kError, "second");
  const std::string path = environment.PathOf("app.log");
  // The last argument is a context id, and 0 addresses every registered context, here the one that
  // the core started.
  ASSERT_EQ(logging::FileBackEndSetPath(path.c_str(), 0, 0, 0), 0);
  platform::AdvanceClock(std::chrono::hours(1));
  logging::LogPuts(logging::kError, "third");
  logging::ShutDown();

  // The thread id differs from run to run, so it is read here and not written out.
  const std::string prefix = "[0." + std::to_string(GetCurrentThreadId()) + ", 3/9/2024 ";
  EXPECT_EQ(logging::test::ReadWholeFile(path),
            prefix + "2:03:07.045 PM; Error]: first\r\n" +       //
                prefix + "2:03:08.545 PM; Error]: second\r\n" +  //
                prefix + "3:03:08.545 PM; Error]: third\r\n");
}

TEST(FileBackEnd, HeldLinesCanBeDiscarded) {
  logging::test::ScopedTestEnvironment environment;
  OwnContext own(7, kEntryOnly);
  own.Log("held");
  const std::string path = environment.PathOf("discard.log");
  // Only the context with id 7 is addressed. The discard flag drops "held" before the file
  // receives anything.
  ASSERT_EQ(logging::FileBackEndSetPath(path.c_str(), logging::kDiscardHeldLines,
                                        logging::kDiscardHeldLines, 7),
            0);
  // Seven characters and CR LF.
  EXPECT_EQ(own.Log("written"), 9);
  EXPECT_EQ(logging::test::ReadWholeFile(path), "written\r\n");
}

TEST(FileBackEnd, OpenErrorsAreMappedAndLinesStayHeld) {
  logging::test::ScopedTestEnvironment environment;
  const std::string path = environment.PathOf("locked.log");
  std::filesystem::create_directory(environment.PathOf("folder"));
  // The held handle has write access, so an open that does not share writing fails with -10012
  // whatever that handle itself shares. Only when both sides share writing does the open succeed.
  // The other rows cover a missing folder, a folder in place of a file, and a name of 300
  // characters.
  struct Case {
    std::string fileName;
    DWORD heldShare;  // 0xFFFFFFFF: the file is not held
    std::uint32_t flags;
    std::int32_t expected;
  } const cases[] = {
      {environment.PathOf("missing/app.log"), 0xFFFFFFFF, 0, -10007},
      {environment.PathOf("folder"), 0xFFFFFFFF, 0, -10011},
      {path, 0, 0, -10012},
      {path, FILE_SHARE_READ, 0, -10012},  // held for writing, which the log's open does not share
      {path, FILE_SHARE_READ | FILE_SHARE_WRITE, 0, -10012},
      {path, FILE_SHARE_READ | FILE_SHARE_WRITE, logging::kShareWrite, 0},
      {environment.PathOf(std::string(300, 'n')), 0xFFFFFFFF, 0, -4},
  };
  for (const Case& c : cases) {
    // A new context for each case, released at the end of the pass so that id 3 is free again.
    OwnContext own(3, kEntryOnly);
    own.Log("held");
    std::unique_ptr<HeldFile> held;
    if (c.heldShare != 0xFFFFFFFF) held = std::make_unique<HeldFile>(path, c.heldShare);
    EXPECT_EQ(own.context->SetFileName(c.fileName.c_str(), 0xFFFFFFFF, c.flags), c.expected)
        << c.fileName.substr(c.fileName.size() - 10) << " share " << c.heldShare;
    held.reset();
    // On success the held line has already gone to the file, so there is nothing left to look for.
    if (c.expected == 0) continue;
    // The held line is still there for the next file.
    const std::string next = environment.PathOf("next.log");
    // Files are appended to by default, so a copy left by an earlier case would make the text
    // "held" appear twice.
    std::filesystem::remove(next);
    ASSERT_EQ(own.context->SetFileName(next.c_str(), 0, 0), 0);
    EXPECT_EQ(logging::test::ReadWholeFile(next), "held\r\n");
  }
}

TEST(FileBackEnd, SetPathForEveryContextReportsTheFirstFailure) {
  logging::test::ScopedTestEnvironment environment;
  // No context is registered yet, so even id 0 finds nothing to set and the call returns -1.
  EXPECT_EQ(logging::FileBackEndSetPath(environment.PathOf("none.log").c_str(), 0, 0, 0), -1);
  OwnContext one(1, kEntryOnly);
  // Context 1 exists by now, but an id that is not registered gives the same -1.
  EXPECT_EQ(logging::FileBackEndSetPath(environment.PathOf("none.log").c_str(), 0, 0, 2), -1);
  OwnContext five(5, kEntryOnly);
  const std::string missing = environment.PathOf("missing/app.log");
  // Both contexts are addressed with a name in a missing folder. The caller gets the code of the
  // failure, and the single event names the context it came from, id 1.
  EXPECT_EQ(logging::FileBackEndSetPath(missing.c_str(), 0, 0, 0), -10007);
  ASSERT_EQ(environment.diagnostics().events.size(), 1u);
  EXPECT_EQ(environment.diagnostics().events[0].strings.at(1),
            "failed to set file for back-end: 1");

  const std::string shared = environment.PathOf("shared.log");
  // Both contexts open the same file for writing, so both need kShareWrite. Without it the second
  // open would fail with -10012.
  EXPECT_EQ(
      logging::FileBackEndSetPath(shared.c_str(), logging::kShareWrite, logging::kShareWrite, 0),
      0);
  one.Log("one");
  five.Log("five");
  EXPECT_EQ(logging::test::ReadWholeFile(shared), "one\r\nfive\r\n");
  // A null name closes the file; lines are held again.
  EXPECT_EQ(logging::FileBackEndSetPath(nullptr, 0, 0, 5), 0);
  // Zero bytes written: the line went to memory.
  EXPECT_EQ(five.Log("held"), 0);
}

TEST(FileBackEnd, AppendsOrTruncates) {
  logging::test::ScopedTestEnvironment environment;
  const std::string path = environment.PathOf("append.log");
  {
    // Sharing is needed for the second writer below, which opens the file while the log still has
    // it open.
    OwnContext own(2, kEntryOnly | logging::kShareWrite, path.c_str());
    ASSERT_EQ(own.result, 0);
    own.Log("one");
    // Another writer extends the file; the next line still goes to its end.
    HeldFile other(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
    // A new handle starts at offset 0. Without this move the write would overwrite "one".
    SetFilePointer(other.handle, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(other.handle, "other\r\n", 7, &written, nullptr);
    own.Log("two");
  }
  {
    // Neither truncation nor sharing is asked for; the line goes after the existing contents.
    OwnContext reopened(2, kEntryOnly, path.c_str());
    reopened.Log("three");
  }
  EXPECT_EQ(logging::test::ReadWholeFile(path), "one\r\nother\r\ntwo\r\nthree\r\n");
  OwnContext truncating(2, kEntryOnly | logging::kTruncateFile, path.c_str());
  truncating.Log("four");
  EXPECT_EQ(logging::test::ReadWholeFile(path), "four\r\n");
}

TEST(FileBackEnd, WideContentsAreUtf16) {
  logging::test::ScopedTestEnvironment environment;
  const std::string path = environment.PathOf("wide.log");
  OwnContext own(4, kEntryOnly | logging::kWriteWideContents);
  own.Log("\xC3");  // cut short: cannot be converted, and is lost when the file opens
  own.Log("h\xC3\xA9");
  // Two zeros leave the context's flags as they were, so the contents are still written wide.
  ASSERT_EQ(own.context->SetFileName(path.c_str(), 0, 0), 0);
  // One surrogate pair is 4 bytes, and CR LF in UTF-16 is another 4.
  EXPECT_EQ(own.Log("\xF0\x9F\x98\x80"), 8);
  // Not UTF-8: the line is lost and the guard reports the conversion failure.
  EXPECT_EQ(own.Log("\xFF"), logging::kLogGeneralException);
  // The length is given because the text contains NULs. Two lines of 8 bytes each are expected,
  // low byte first, with no byte order mark and no trace of the two entries that could not be
  // converted.
  EXPECT_EQ(logging::test::ReadWholeFile(path),
            std::string("h\0\xE9\0\r\0\n\0\x3D\xD8\x00\xDE\r\0\n\0", 16));
}

// A long wide line is converted and written whole wherever it falls against
// the back end's two stack buffers: the joined line (2,048 bytes with its
// terminator) and its UTF-16 form (2,048 units). The count returned is the
// number of bytes written, two for every UTF-16 unit.
TEST(FileBackEnd, LongWideLinesAreWrittenWhole) {
  logging::test::ScopedTestEnvironment environment;
  const std::string path = environment.PathOf("long-wide.log");
  struct Case {
    // Both forms of the same character, repeated equally often, so the expected UTF-16 text is
    // built without using the conversion under test.
    std::string_view narrowUnit;  // UTF-8
    std::u16string_view wideUnit;
    std::size_t repeats;
  } const cases[] = {
      // 2,048 bytes and units with CR LF: the joined line is the first on the
      // heap, its UTF-16 form fills the stack exactly.
      {"x", u"x", 2046},
      // 2,049 units: the first UTF-16 line on the heap.
      {"x", u"x", 2047},
      {"x", u"x", 3000},
      // 3,002 bytes joined on the heap, 1,502 units on the stack.
      {"\xC3\xA9", u"\u00E9", 1500},
      // Surrogate pairs: 4,098 bytes, 2,050 units.
      {"\xF0\x9F\x98\x80", u"\U0001F600", 1024},
  };
  for (const Case& c : cases) {
    std::string entry;
    std::u16string expected;
    for (std::size_t i = 0; i < c.repeats; ++i) {
      entry += c.narrowUnit;
      expected += c.wideUnit;
    }
    expected += u"\r\n";
    std::string expectedBytes;
    // The low byte of each unit goes first, as in the file.
    for (const char16_t unit : expected) {
      expectedBytes += static_cast<char>(unit & 0xFF);
      expectedBytes += static_cast<char>(unit >> 8);
    }

    // Every case writes to the same path, so the file has to be emptied each time.
    OwnContext own(4, kEntryOnly | logging::kWriteWideContents | logging::kTruncateFile,
                   path.c_str());
    ASSERT_EQ(own.result, 0);
    // For the surrogate pairs this is 1,024 x 2 + 2 = 2,050 units, or 4,100 bytes.
    EXPECT_EQ(own.Log(entry.c_str()), static_cast<std::int32_t>(expectedBytes.size()))
        << c.repeats << " x " << c.narrowUnit;
    const std::string written = logging::test::ReadWholeFile(path);
    EXPECT_EQ(written.size(), expectedBytes.size()) << c.repeats << " x " << c.narrowUnit;
    // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of bytes.
    EXPECT_TRUE(written == expectedBytes) << c.repeats << " x " << c.narrowUnit;
  }
}

TEST(FileBackEnd, HeldLinesAreCapped) {
  logging::test::ScopedTestEnvironment environment;
  OwnContext own(6, kEntryOnly);
  const std::string line(1022, 'x');  // 1024 bytes with CR LF
  // 1,100 lines of 1,024 bytes come to 1,126,400 bytes, which must stay above kHeldLinesLimit. If
  // the limit is raised past that, this count has to grow with it.
  for (int i = 0; i < 1100; ++i) own.Log(line.c_str());
  const std::string path = environment.PathOf("capped.log");
  ASSERT_EQ(own.context->SetFileName(path.c_str(), 0, 0), 0);
  EXPECT_EQ(std::filesystem::file_size(path), logging::kHeldLinesLimit);
  // Many lines are lost, but they are reported in one event.
  ASSERT_EQ(environment.diagnostics().events.size(), 1u);
  EXPECT_NE(environment.diagnostics().events[0].strings.at(1)->find("dropped"), std::string::npos);
}

TEST(FileBackEnd, InitRecordChecks) {
  logging::test::ScopedTestEnvironment environment;
  FileBackEndInitRecord record;
  logging::FileBackEndInitRecordDefaults(&record);
  be_file_Context* context = nullptr;
  // One below the oldest version accepted; 0x010001C5 further down is already too new.
  record.version = 0x010001B7;
  EXPECT_EQ(logging::FileBackEndInit("0", 1, &record, &context), logging::kLogVersionTooOld);
  record.version = 0x010001C5;
  EXPECT_EQ(logging::FileBackEndInit("0", 1, &record, &context), logging::kLogVersionTooNew);
  // This version is accepted: the start now gets as far as opening the file and fails there, with
  // the code for a missing folder.
  record.version = 0x010001B8;
  record.fileName = "/nonexistent-folder/app.log";
  EXPECT_EQ(logging::FileBackEndInit("0", 1, &record, &context), -10007);
  EXPECT_EQ(context, nullptr);
  // The failed starts above must not have kept id 1, or this context could not take it and the
  // next one would not be the first to be refused.
  OwnContext first(1, 0);
  OwnContext second(1, 0);
  EXPECT_EQ(second.result, logging::kLogResourceInUse);
  EXPECT_EQ(second.context, nullptr);
}

TEST(FileBackEnd, ParseArgs) {
  logging::test::ScopedTestEnvironment environment;
  // Left without defaults on purpose of the test: the parser itself has to set the name and the
  // flags.
  FileBackEndInitRecord record;
  logging::LogPiece arguments[] = {{-1, "showThreadId=no"},
                                   {-1, "fileName=C:\\logs\\app.log"},
                                   {-1, "truncate"},
                                   {-1, "writeWideContents=maybe"},
                                   {-1, "writeMultibyteContents=yes"}};
  EXPECT_EQ(logging::FileBackEndParseArgs(5, arguments, &record), 1);
  EXPECT_STREQ(record.fileName, "C:\\logs\\app.log");
  // The name is copied into the record, so it does not depend on the argument's text. A plain copy
  // of the record would still point into the buffer of the original.
  EXPECT_EQ(record.fileName, record.nameBuffer);
  EXPECT_EQ(record.flags,
            logging::kHideThreadId | logging::kTruncateFile | logging::kWriteMultibyteContents);
  EXPECT_NE(arguments[3].length, 0);  // not a boolean: left for others

  logging::LogPiece none[] = {{-1, "truncate=no"}};
  // The record is used again, and the name and flags of the previous call must be gone.
  EXPECT_EQ(logging::FileBackEndParseArgs(1, none, &record), 0);
  EXPECT_EQ(record.fileName, nullptr);
  EXPECT_EQ(record.flags, 0u);

  // The limit of 1,000 applies to the value alone, without "fileName=".
  const std::string longest = "fileName=" + std::string(1000, 'n');
  logging::LogPiece fits[] = {{-1, longest.c_str()}};
  logging::FileBackEndParseArgs(1, fits, &record);
  EXPECT_EQ(std::string(record.fileName), std::string(1000, 'n'));

  const std::string tooLong = longest + "n";
  logging::LogPiece refused[] = {{-1, tooLong.c_str()}};
  // One character more is refused with -1 and reported, not cut.
  EXPECT_EQ(logging::FileBackEndParseArgs(1, refused, &record), -1);
  ASSERT_EQ(environment.diagnostics().events.size(), 1u);
  EXPECT_EQ(environment.diagnostics().events[0].strings.at(1),
            "be.file initialisation failed: 'fileName' argument value too long; must be <= (1000) "
            "characters");
}
