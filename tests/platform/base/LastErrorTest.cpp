/*
 * Checks that the last error is kept apart for different threads and that errno values translate
 * to the expected Win32 codes.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "platform/WinError.h"

TEST(LastError, IsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  // Starts at 1 rather than ERROR_SUCCESS, so the check below fails unless the other thread really
  // read a zero.
  DWORD seenOnOtherThread = 1;
  std::thread([&] { seenOnOtherThread = GetLastError(); }).join();
  EXPECT_EQ(seenOnOtherThread, ERROR_SUCCESS);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(LastError, ErrnoMapsToWin32Numbers) {
  struct Case {
    int errnoValue;
    DWORD win32;
  } const cases[] = {
      {0, ERROR_SUCCESS},           {ENOENT, ERROR_FILE_NOT_FOUND},
      {ENOTDIR, ERROR_PATH_NOT_FOUND}, {EACCES, ERROR_ACCESS_DENIED},
      {ENOSPC, ERROR_DISK_FULL},    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
      {EEXIST, ERROR_ALREADY_EXISTS}, {EIO, ERROR_GEN_FAILURE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Win32ErrorFromErrno(c.errnoValue), c.win32) << "errno " << c.errnoValue;
  }
}
