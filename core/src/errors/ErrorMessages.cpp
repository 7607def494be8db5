// Default texts of the result codes, verbatim as callers and stored logs know
// them.
#include <cstring>

#include "NErrors.h"
#include "NStrings.h"

namespace {

// Pairs a result code with static text, so nothing found through the table is ever freed.
struct CodeText {
  NResult code;
  const NWChar* text;
};

// Searched from the top, so if a code stood here twice the first row would win. A new code needs a
// row here, or it is reported with kUnknownMessage.
constexpr CodeText kDefaultMessages[] = {
    {N_E_FAILED, u"Operation failed"},
    {N_E_CORE, u"Core error occured"},
    {N_E_NULL_REFERENCE, u"Attemted to reference a NULL object"},
    {N_E_OUT_OF_MEMORY, u"Out of memory"},
    {N_E_NOT_IMPLEMENTED, u"Operation is not implemented"},
    {N_E_NOT_SUPPORTED, u"Operation is not supported"},
    {N_E_INVALID_OPERATION, u"Attempted to execute operation that is not valid for the object"},
    {N_E_OVERFLOW, u"Overflow occured"},
    {N_E_INDEX_OUT_OF_RANGE, u"Access with index was out of range"},
    {N_E_ARGUMENT, u"Invalid argument"},
    {N_E_ARGUMENT_NULL, u"Argument is NULL"},
    {N_E_ARGUMENT_OUT_OF_RANGE, u"Argument is out of range"},
    {N_E_FORMAT, u"Argument is of invalid format"},
    {N_E_IO, u"IO error occured"},
    {N_E_END_OF_STREAM, u"Unexpected end of stream"},
    {N_E_INVALID_ENUM_ARGUMENT, u"Argument is an invalid enum value"},
    {N_E_ARITHMETIC, u"Arithmetic error occured"},
    {N_E_INVALID_CAST, u"The cast is invalid"},
    {N_E_DIRECTORY_NOT_FOUND, u"Directory not found"},
    {N_E_DRIVE_NOT_FOUND, u"Drive not found"},
    {N_E_FILE_NOT_FOUND, u"File not found"},
    {N_E_FILE_LOAD, u"Error loading module from file"},
    {N_E_PATH_TOO_LONG, u"Path is too long"},
    {N_E_SECURITY, u"Security error occured"},
    {N_E_EXTERNAL, u"External error occured"},
    {N_E_WIN32, u"Win32 error occured"},
    {N_E_COM, u"COM error occured"},
    {N_E_CLR, u"CLR error occured"},
    {N_E_SYS, u"Sys error occured"},
    {N_E_PARAMETER, u"Invalid parameter Id"},
    {N_E_PARAMETER_READ_ONLY, u"Attempted to set read-only parameter"},
};

// Answer for a negative code that has no row in the table.
constexpr const NWChar* kUnknownMessage = u"Unknown error occured";
constexpr const NWChar* kNoMessage = u"";

}  // namespace

// Errors are the negative codes; zero and above count as success and get kNoMessage without a
// search. The result is never null and points to static storage, which is why the error record
// clones it before keeping it.
const NWChar* NErrorGetDefaultMessage(NResult code) {
  if (code >= 0) return kNoMessage;
  for (const CodeText& entry : kDefaultMessages) {
    if (entry.code == code) return entry.text;
  }
  return kUnknownMessage;
}

// Differs from NErrorGetDefaultMessage for a code that is not an error: it returns -1 and leaves
// the buffer untouched. Otherwise the result is whatever NStrCopyW returns.
NInt NErrorCopyDefaultMessageW(NResult code, NWChar* buffer) {
  if (code >= 0) return -1;
  return NStrCopyW(NErrorGetDefaultMessage(code), buffer);
}
