// Reporting helpers for library code: every failure goes through the error
// record in the same way. Header-only over the exported error functions, so
// every library of the toolkit can use it.
#pragma once

#include "NErrors.h"

namespace nbase {

// A failure found here: replaces the thread's record and returns the code.
inline NResult Fail(NResult code, const NWChar* message = nullptr,
                    const NWChar* paramName = nullptr) {
  NErrorSet(code, message, paramName, nullptr, nullptr, 0, NFalse);
  return code;
}

// A callee's failure passed up unchanged: the record stays as the callee set
// it, so the caller sees the innermost cause.
inline NResult PassUp(NResult code) { return code; }

// A failed system call, described by its Win32 error number and its name.
inline NResult FailWin32(unsigned int win32Error, const NAChar* functionName,
                         const NWChar* fileName = nullptr) {
  const NWChar* recordedName = nullptr;
  const NResult code = NErrorWin32ToNResultW(win32Error, fileName, &recordedName);
  NErrorSetWin32W(code, win32Error, recordedName, functionName);
  return code;
}

}  // namespace nbase

// Refuses a NULL argument with -11 "<name> is NULL" and the name as the
// record's parameter name.
#define N_CHECK_NOT_NULL(arg)                                                        \
  do {                                                                               \
    if ((arg) == nullptr)                                                            \
      return ::nbase::Fail(N_E_ARGUMENT_NULL, u"" #arg " is NULL", u"" #arg);        \
  } while (0)

// Passes a callee's failure up.
#define N_CHECK(expression)                                                          \
  do {                                                                               \
    const NResult nCheckResult_ = (expression);                                      \
    if (NFailed(nCheckResult_)) return ::nbase::PassUp(nCheckResult_);               \
  } while (0)
