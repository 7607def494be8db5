/*
 * Finds the English text for a Win32 error number or a COM result in two constant tables.
 * SystemMessageText picks the table from the upper bits of the code and Find scans it. The
 * returned views point at string literals, so they stay valid for the life of the program and
 * nothing is allocated.
 */
#include "errors/SystemMessages.h"

#include "platform/WinError.h"

namespace platform {

namespace {

// One table row. FormatMessageW widens the text byte by byte and adds the line break itself, so a
// text must be plain ASCII without a line break. A percent sign marks an insert: the text of 193
// is refused there unless inserts are to be ignored.
struct Message {
  DWORD code;
  std::string_view text;
};

// Win32 error numbers, in ascending order.
constexpr Message kWin32Messages[] = {
    {0, "The operation completed successfully."},
    {1, "Incorrect function."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {4, "The system cannot open the file."},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {8, "Not enough storage is available to process this command."},
    {14, "Not enough storage is available to complete this operation."},
    {17, "The system cannot move the file to a different disk drive."},
    {18, "There are no more files."},
    {32, "The process cannot access the file because it is being used by another process."},
    {33, "The process cannot access the file because another process has locked a portion of the "
         "file."},
    {80, "The file exists."},
    {87, "The parameter is incorrect."},
    {112, "There is not enough space on the disk."},
    {122, "The data area passed to a system call is too small."},
    {123, "The filename, directory name, or volume label syntax is incorrect."},
    {124, "The system call level is not correct."},
    {126, "The specified module could not be found."},
    {127, "The specified procedure could not be found."},
    {145, "The directory is not empty."},
    {161, "The specified path is invalid."},
    {183, "Cannot create a file when that file already exists."},
    {193, "%1 is not a valid Win32 application."},
    {206, "The filename or extension is too long."},
    {234, "More data is available."},
    {259, "No more data is available."},
    {288, "Attempt to release mutex not owned by caller."},
    {487, "Attempt to access invalid address."},
    {995, "The I/O operation has been aborted because of either a thread exit or an application request."},
    {1004, "Invalid flags."},
    {1008, "An attempt was made to reference a token that does not exist."},
    {1009, "The configuration registry database is corrupt."},
    {1018, "Illegal operation attempted on a registry key that has been marked for deletion."},
    {1132, "The base address or the file offset specified does not have the proper alignment."},
    {1305, "The revision level is unknown."},
    {1332, "No mapping between account names and security IDs was done."},
    {1337, "The security ID structure is invalid."},
    {1338, "The security descriptor structure is invalid."},
    {1358, "Unable to complete the requested operation because of either a catastrophic media "
           "failure or a data structure corruption on the disk."},
    {1450, "Insufficient system resources exist to complete the requested service."},
    {1460, "This operation returned because the timeout period expired."},
    {1722, "The RPC server is unavailable."},
    {2221, "The user name could not be found."},
};

// COM results outside facility 7.
constexpr Message kComMessages[] = {
    {0x80004001, "Not implemented"},
    {0x80004002, "No such interface supported"},
    {0x80004003, "Invalid pointer"},
    {0x80004004, "Operation aborted"},
    {0x80004005, "Unspecified error"},
    {0x8000FFFF, "Catastrophic failure"},
    {0x80010106, "Cannot change thread mode after it is set."},
    {0x80010119, "Security must be initialized before any interfaces are marshalled or "
                 "unmarshalled. It cannot be changed once initialized."},
    {0x80040110, "Class does not support aggregation (or class object is remote)"},
    {0x80040111, "ClassFactory cannot supply requested class"},
    {0x80040154, "Class not registered"},
    {0x800401F0, "CoInitialize has not been called."},
};

// Takes the table by reference so that its length N is deduced and new rows need no count kept in
// step. The scan is linear and does not depend on the order of the rows; with a duplicate code the
// first row would win.
template <std::size_t N>
std::string_view Find(const Message (&table)[N], DWORD code) {
  for (const Message& message : table) {
    if (message.code == code) return message.text;
  }
  // An empty view means that there is no such code, so no row may have an empty text.
  // FormatMessageW turns it into ERROR_MR_MID_NOT_FOUND.
  return {};
}

}  // namespace

std::string_view SystemMessageText(DWORD code) {
  // The failure bit together with facility 7 in bits 16 and up gives 0x80070000.
  constexpr DWORD kWin32Facility = 0x80000000u | (FACILITY_WIN32 << 16);
  // 0x80070005 matches in its upper half and is looked up as 5, "Access is denied." This test must
  // come before the next one, because these codes have the top bit set too and kComMessages has no
  // rows for them.
  if ((code & 0xFFFF0000u) == kWin32Facility) return Find(kWin32Messages, code & 0xFFFF);
  // Other failure results are looked up whole: 0x80004005 gives "Unspecified error".
  if ((code & 0x80000000u) != 0) return Find(kComMessages, code);
  // With the top bit clear the whole code counts as a Win32 number, so 0x00070005 is not cut down
  // to 5 and finds nothing.
  return Find(kWin32Messages, code);
}

}  // namespace platform
