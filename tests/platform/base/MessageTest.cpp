/*
 * Checks how system error codes turn into message texts: the exact wording, codes that have no
 * text, and requests that are refused. Codes are passed both as plain Win32 numbers and as
 * HRESULTs. A result of 0 means failure, with the reason in the last error; otherwise the result
 * is the length of the text without its terminator.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/WinError.h"
#include "platform/WinMessage.h"

namespace {

constexpr DWORD kSystemFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

// The returned length sets the size of the string, so a failed call gives an empty one and the
// buffer's content does not matter.
std::wstring SystemText(DWORD code) {
  wchar_t buffer[1023];
  const DWORD length = FormatMessageW(kSystemFlags, nullptr, code, 0, buffer, 1023, nullptr);
  return std::wstring(buffer, length);
}

}  // namespace

// E_ACCESSDENIED and E_INVALIDARG carry the Win32 codes 5 and 87 in their low 16 bits, so they
// must give the same texts as those numbers. The text of 193 keeps its %1 because inserts are
// ignored.
TEST(FormatMessage, SystemTextsEndInCarriageReturnLineFeed) {
  struct Case {
    DWORD code;
    const wchar_t* text;
  } const cases[] = {
      {2, L"The system cannot find the file specified.\r\n"},
      {3, L"The system cannot find the path specified.\r\n"},
      {5, L"Access is denied.\r\n"},
      {32, L"The process cannot access the file because it is being used by another process.\r\n"},
      {87, L"The parameter is incorrect.\r\n"},
      {122, L"The data area passed to a system call is too small.\r\n"},
      {126, L"The specified module could not be found.\r\n"},
      {127, L"The specified procedure could not be found.\r\n"},
      {183, L"Cannot create a file when that file already exists.\r\n"},
      {193, L"%1 is not a valid Win32 application.\r\n"},
      {1332, L"No mapping between account names and security IDs was done.\r\n"},
      {1450, L"Insufficient system resources exist to complete the requested service.\r\n"},
      {static_cast<DWORD>(E_ACCESSDENIED), L"Access is denied.\r\n"},
      {static_cast<DWORD>(E_INVALIDARG), L"The parameter is incorrect.\r\n"},
      {static_cast<DWORD>(E_FAIL), L"Unspecified error\r\n"},
      {static_cast<DWORD>(E_NOTIMPL), L"Not implemented\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemText(c.code), c.text) << c.code;
}

TEST(FormatMessage, UnknownCodesGiveZero) {
  // The third code is the first one wrapped as an HRESULT, so unwrapping must not invent a text;
  // the last belongs to a facility other than Win32.
  for (DWORD code : {DWORD{12002}, DWORD{0x20000000}, DWORD{0x80070000 | 12002}, DWORD{0x80041234}}) {
    wchar_t buffer[64] = L"untouched";
    EXPECT_EQ(FormatMessageW(kSystemFlags, nullptr, code, 0, buffer, 64, nullptr), 0u) << code;
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    EXPECT_STREQ(buffer, L"untouched");
  }
}

TEST(FormatMessage, RefusesWhatItCannotDo) {
  wchar_t buffer[64];
  struct Case {
    DWORD flags;
    DWORD language;
    DWORD size;
    DWORD error;
  } const cases[] = {
      {kSystemFlags, 0, 19, ERROR_INSUFFICIENT_BUFFER},  // "Access is denied.\r\n" needs 20 with its terminator
      {FORMAT_MESSAGE_FROM_SYSTEM, 0, 64, ERROR_SUCCESS},
      {kSystemFlags, 0x0407, 64, ERROR_RESOURCE_LANG_NOT_FOUND},
      {kSystemFlags | FORMAT_MESSAGE_ALLOCATE_BUFFER, 0, 64, ERROR_INVALID_PARAMETER},
      {FORMAT_MESSAGE_IGNORE_INSERTS, 0, 64, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // One row succeeds and expects the last error to stay ERROR_SUCCESS, which only works if it is
    // cleared first.
    SetLastError(ERROR_SUCCESS);
    const DWORD length = FormatMessageW(c.flags, nullptr, 5, c.language, buffer, c.size, nullptr);
    EXPECT_EQ(length == 0, c.error != ERROR_SUCCESS) << c.flags << " " << c.size;
    EXPECT_EQ(GetLastError(), c.error) << c.flags << " " << c.size;
  }
  // The exact fit: 20 is enough where 19 failed in the table, and the result leaves out the
  // terminator.
  EXPECT_EQ(FormatMessageW(kSystemFlags, nullptr, 5, 0, buffer, 20, nullptr), 19u);
  // A text with inserts needs FORMAT_MESSAGE_IGNORE_INSERTS.
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 193, 0, buffer, 64, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
