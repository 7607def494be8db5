/*
 * Calls a table of Win32 functions while the heap fails and checks that they report
 * ERROR_NOT_ENOUGH_MEMORY instead of letting an exception out. What the test itself needs, such as
 * the event source and the table of closures, is made before the failing scope opens. Inside that
 * scope the results go into a fixed array. The expectations, which may build messages, run after
 * the heap works again.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "platform/WinDiagnostics.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinFileSystem.h"
#include "platform/WinFind.h"
#include "platform/WinLocale.h"
#include "platform/WinModule.h"
#include "platform/WinRegistry.h"
#include "platform/WinShellFolders.h"
#include "support/DiagnosticCapture.h"
#include "support/FailingHeap.h"
#include "support/ScopedPlatformRoot.h"

namespace {

// The Win32 error of a call made while the heap fails: the last error when
// the call returned its failure value, ERROR_SUCCESS when it did not.
template <typename Result>
DWORD ErrorIfFailed(Result result, Result failure) {
  // The last error is read only after a failure, since a successful call may leave an older value
  // there. An unexpected success therefore shows as ERROR_SUCCESS and fails the later check.
  return result == failure ? GetLastError() : ERROR_SUCCESS;
}

}  // namespace

TEST(ShortMemory, Win32FunctionsFailWithNotEnoughMemoryInsteadOfThrowing) {
  const testsupport::ScopedPlatformRoot root;
  testsupport::DiagnosticCapture capture;
  // Opened while the heap still works, so that the ReportEventA case has a valid handle and can
  // fail only in the report itself.
  const HANDLE source = RegisterEventSourceA(nullptr, "source");
  ASSERT_NE(source, nullptr);
  LPCSTR strings[] = {"message"};
  char text[64];
  WCHAR path[MAX_PATH];
  WIN32_FIND_DATAW found;
  HKEY key = nullptr;

  struct Case {
    const char* name;
    std::function<DWORD()> call;
  };
  const Case cases[] = {
      {"CreateFileA",
       [] {
         return ErrorIfFailed(CreateFileA("C:\\file.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          0, nullptr),
                              INVALID_HANDLE_VALUE);
       }},
      {"CreateFileW",
       [] {
         return ErrorIfFailed(CreateFileW(L"C:\\file.txt", GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, 0, nullptr),
                              INVALID_HANDLE_VALUE);
       }},
      {"GetFileAttributesW",
       [] { return ErrorIfFailed(GetFileAttributesW(L"C:\\file.txt"), INVALID_FILE_ATTRIBUTES); }},
      {"FindFirstFileW",
       [&] { return ErrorIfFailed(FindFirstFileW(L"C:\\*", &found), INVALID_HANDLE_VALUE); }},
      {"RegisterEventSourceA",
       [] { return ErrorIfFailed(RegisterEventSourceA(nullptr, "other"), HANDLE{nullptr}); }},
      {"ReportEventA",
       [&] {
         return ErrorIfFailed(ReportEventA(source, EVENTLOG_ERROR_TYPE, 0, 1000, nullptr, 1, 0,
                                           strings, nullptr),
                              FALSE);
       }},
      {"GetDateFormatA",
       [&] {
         return ErrorIfFailed(
             GetDateFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, text, sizeof text), 0);
       }},
      {"LoadLibraryW", [] { return ErrorIfFailed(LoadLibraryW(L"missing"), HMODULE{nullptr}); }},
      {"SHGetFolderPathW",
       [&] {
         // This function returns its error as an HRESULT. With the out-of-memory HRESULT as the
         // failure value, the case passes only if the result and the last error both say so.
         return ErrorIfFailed(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path),
                              HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY));
       }},
      {"RegOpenKeyExW",
       [&] {
         // Registry functions return the error code itself, so the last error plays no part here.
         return static_cast<DWORD>(
             RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel", 0, KEY_READ, &key));
       }},
  };
  std::array<DWORD, std::size(cases)> errors{};
  {
    const testsupport::ScopedFailingHeap failing;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      try {
        errors[i] = cases[i].call();
      } catch (...) {
        // All bits set marks a call that threw. It differs from the expected error, so the case
        // fails by name below while the remaining cases still run.
        errors[i] = ~DWORD{0};
      }
    }
    // Captured debug output needs the heap: the line is lost, not thrown.
    OutputDebugStringA("lost");
  }
  DeregisterEventSource(source);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(errors[i], ERROR_NOT_ENOUGH_MEMORY) << cases[i].name;
  }
  EXPECT_TRUE(capture.debugOutput.empty());
}
